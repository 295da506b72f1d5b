// The simulator's HTTP(S) server: panel endpoint under each base, faults, the /_sim/ control API.
#include "panel_sim.h"

#include "sim_state.h"
#include "sim_tls.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <chrono>
#include <thread>

namespace tirvex::sim {

namespace {
constexpr const char* kPanelPath = "/api/app.php";
constexpr const char* kControlPrefix = "/_sim/";
// Cap on the request log; record drops the oldest entries beyond it.
constexpr std::size_t kMaxRecorded = 500;
// Body size of an "oversized" fault when its bytes field is zero or negative (8 MiB).
constexpr std::int64_t kDefaultOversize = 8LL * 1024 * 1024;

const char* kHtml404 =
    "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
    "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n";

// The failure envelope the panel endpoint and its faults send: success false plus a code and a
// message.
std::string envelopeError(const std::string& code, const std::string& message) {
    return json{{"success", false}, {"code", code}, {"message", message}}.dump();
}

// Every array becomes text, every nested object a one-element list, numbers and flags their text
// form: records built from such data must refuse it.
json mangle(const json& v) {
    // Example: {"a":1,"b":[1],"c":{"d":true},"e":"x"} becomes
    // {"a":"1","b":"[1]","c":[{"d":"true"}],"e":"x"}; strings and nulls are left as they are.
    json out = json::object();
    for (auto& [k, x] : v.items()) {
        if (x.is_object())
            out[k] = json::array({mangle(x)});
        else if (x.is_array())
            out[k] = x.dump();
        else if (x.is_number() || x.is_boolean())
            out[k] = x.dump();
        else
            out[k] = x;
    }
    return out;
}

// The accepted socket that carries this request (the server side of the loopback pair).
int requestSocket(const httplib::Request& req) {
    if (req.ssl)
        return SSL_get_fd(req.ssl);
    // Without TLS httplib gives no descriptor, so every open descriptor of the process is checked
    // for one whose ports match the request.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int found = -1;
    while (dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        // Skips stdin, stdout and stderr, and also "." and "..", which atoi turns into 0.
        if (fd <= 2)
            continue;
        sockaddr_in local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // getsockname fails on descriptors that are not sockets; the listening socket passes it
        // but fails getpeername below.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.sin_family != AF_INET)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0)
            continue;
        if (ntohs(local.sin_port) == req.local_port && ntohs(peer.sin_port) == req.remote_port) {
            found = fd;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Resets the connection at once: linger 0 and the descriptor replaced by an unconnected socket,
// which closes the original with an RST; the server's later write fails and it moves on.
void resetConnection(const httplib::Request& req) {
    const int fd = requestSocket(req);
    if (fd < 0)
        return;
    // Linger on with a zero timeout makes the final close send RST instead of a normal FIN
    // shutdown.
    linger lg{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    const int spare = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (spare >= 0) {
        // dup2 closes the original socket under the same descriptor number, so the server still
        // holds a valid descriptor that it later closes itself.
        dup2(spare, fd);
        close(spare);
    }
}
} // namespace

// kind and times are always written; zero or empty fields are left out, so the result round-trips
// through fromJson to the same fault.
json Fault::toJson() const {
    json j = {{"kind", kind}, {"times", times}};
    if (delayMs) j["delay_ms"] = delayMs;
    if (status) j["status"] = status;
    if (!code.empty()) j["code"] = code;
    if (!message.empty()) j["message"] = message;
    if (!body.empty()) j["body"] = body;
    if (bytes) j["bytes"] = bytes;
    return j;
}

// Missing fields take defaults. times defaults to -1, and takeFault counts down only positive
// values, so a fault with times of zero or less stays until it is cleared.
Fault Fault::fromJson(const json& j) {
    static const std::vector<std::string> kinds = {"delay", "hang", "reset", "html", "not_object",
                                                   "error500", "oversized", "wrong_types"};
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string() ||
        std::find(kinds.begin(), kinds.end(), j["kind"].get<std::string>()) == kinds.end())
        throw SimError("bad_request", "fault needs a kind: delay, hang, reset, html, not_object, error500, "
                                      "oversized or wrong_types", 400);
    Fault f;
    try {
        f.kind = j["kind"];
        f.delayMs = j.value("delay_ms", 0);
        f.status = j.value("status", 0);
        f.code = j.value("code", "");
        f.message = j.value("message", "");
        f.body = j.value("body", "");
        f.bytes = j.value("bytes", std::int64_t(0));
        f.times = j.value("times", -1);
    } catch (const json::exception& e) {
        throw SimError("bad_request", std::string("ill-typed fault: ") + e.what(), 400);
    }
    return f;
}

json RecordedRequest::toJson() const {
    json p = json::array();
    // Parameters go out as [key, value] pairs, not as an object, so their order and any repeated
    // keys survive.
    for (const auto& [k, v] : params)
        p.push_back({k, v});
    return {{"seq", seq}, {"at", at}, {"method", method}, {"path", path}, {"query", query}, {"params", p},
            {"content_type", contentType}, {"body", body}, {"action", action}, {"outcome", outcome}};
}

struct PanelSim::Impl {
    Options opt;
    State state;
    std::unique_ptr<TlsIdentity> tls;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    // Set by stop while mu is held and read by hold's predicate, so a waiter cannot miss it
    // between its check and its wait.
    std::atomic<bool> stopping{false};

    // Faults and the request log live beside the state (not persisted); guarded by `mu`.
    std::mutex mu;
    std::condition_variable held;
    // Bumped by each "release"; hold compares it with the value it saw on entry, so a release
    // wakes only the requests already waiting.
    std::uint64_t releaseGen = 0;
    // Keyed by action name, with "*" matching any action that has no entry of its own.
    std::map<std::string, Fault> faults;
    std::deque<RecordedRequest> recorded;
    std::int64_t recordSeq = 0;

    explicit Impl(Options o) : opt(std::move(o)) {}

    // An entry for the exact action takes precedence over "*". With times 2, the first call
    // returns the fault and leaves 1, and the second returns it and erases it. The copy is taken
    // before the count-down, so the caller sees the count as it was.
    std::optional<Fault> takeFault(const std::string& action) {
        std::lock_guard lock(mu);
        auto it = faults.find(action);
        if (it == faults.end())
            it = faults.find("*");
        if (it == faults.end())
            return std::nullopt;
        Fault f = it->second;
        if (it->second.times > 0 && --it->second.times == 0)
            faults.erase(it);
        return f;
    }

    // Waits up to ms (0 = until released); false when the server stops meanwhile.
    void hold(int ms) {
        // Returns on release, on stop or, when ms is above 0, on timeout. Callers check stopping
        // themselves to tell these apart.
        std::unique_lock lock(mu);
        const auto gen = releaseGen;
        auto done = [&] { return stopping.load() || releaseGen != gen; };
        if (ms > 0)
            held.wait_for(lock, std::chrono::milliseconds(ms), done);
        else
            held.wait(lock, done);
    }

    // Callers hold state.mutex. Writing to a ".tmp" file and then renaming replaces the state file
    // whole, so a reader never sees a half-written file. If the write fails, the old file stays in
    // place.
    void persist() {
        if (opt.stateFile.empty())
            return;
        const auto tmp = opt.stateFile + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << state.save().dump(1);
            if (!out)
                return;
        }
        std::rename(tmp.c_str(), opt.stateFile.c_str());
    }

    // seq keeps rising even after old entries are dropped, so it identifies one request for
    // setOutcome.
    std::int64_t record(RecordedRequest r) {
        std::lock_guard lock(mu);
        r.seq = ++recordSeq;
        recorded.push_back(std::move(r));
        while (recorded.size() > kMaxRecorded)
            recorded.pop_front();
        return recordSeq;
    }

    // Searches from the newest entry, where the request just recorded is. If the entry has already
    // been pushed out of the log, nothing changes.
    void setOutcome(std::int64_t seq, const std::string& outcome) {
        std::lock_guard lock(mu);
        for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
            if (it->seq == seq) {
                it->outcome = outcome;
                return;
            }
    }

    // Records the request first, then applies any fault for its action, and only then lets the
    // state answer. A fault therefore applies even to a malformed request, whose action is empty
    // and so matches only "*" or an entry keyed "".
    void panel(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.contentType = req.get_header_value("Content-Type");
        r.body = req.body;
        json body = json::object();
        bool bodyOk = true;
        // Example: "action=x&a=1&a=2" gives params (action,x),(a,1),(a,2) and a body with a of
        // "1", because the first occurrence of a key wins.
        if (req.method == "GET") {
            const auto q = req.target.find('?');
            r.query = q == std::string::npos ? "" : req.target.substr(q + 1);
            // Parameters in the order they were sent (httplib's map would sort them).
            std::size_t pos = 0;
            while (pos < r.query.size()) {
                auto amp = r.query.find('&', pos);
                if (amp == std::string::npos)
                    amp = r.query.size();
                const auto part = r.query.substr(pos, amp - pos);
                const auto eq = part.find('=');
                // The true flag turns '+' into a space as in form encoding. A part without '='
                // yields its key with an empty value.
                const auto key = httplib::detail::decode_url(part.substr(0, eq), true);
                const auto val = eq == std::string::npos ? "" : httplib::detail::decode_url(part.substr(eq + 1), true);
                r.params.emplace_back(key, val);
                if (!body.contains(key))
                    body[key] = val;
                pos = amp + 1;
            }
        } else {
            try {
                body = json::parse(req.body);
            } catch (const json::exception&) {
                bodyOk = false;
            }
            // A body that parses to anything other than an object, for example [1], is also
            // rejected. The rejection is reported only after faults had their chance.
            if (!body.is_object())
                bodyOk = false;
        }
        if (bodyOk && body.contains("action") && body["action"].is_string())
            r.action = body["action"].get<std::string>();
        {
            std::lock_guard lock(state.mutex);
            // The timestamp comes from the simulated clock, which is read under the state lock.
            r.at = state.now();
        }
        const std::int64_t mySeq = record(r);
        if (opt.verbose)
            std::fprintf(stderr, "[panel-sim] %s %s action=%s\n", req.method.c_str(), req.path.c_str(),
                         r.action.c_str());

        std::optional<Fault> fault = takeFault(r.action);
        if (fault) {
            // The outcome is set before acting, so a held or reset request already shows its fault
            // in the log.
            setOutcome(mySeq, "fault:" + fault->kind);
            const auto& f = *fault;
            if (f.kind == "delay") {
                // A "delay" falls through to normal handling once the wait ends, unless the server
                // is stopping.
                hold(f.delayMs);
                if (stopping)
                    return resetConnection(req);
            } else if (f.kind == "hang") {
                // delay_ms of 0 holds the request until a "release" or a stop, then drops the
                // connection without any reply.
                hold(f.delayMs);
                return resetConnection(req);
            } else if (f.kind == "reset") {
                return resetConnection(req);
            } else if (f.kind == "html") {
                res.status = f.status ? f.status : 404;
                res.set_content(f.body.empty() ? kHtml404 : f.body, "text/html; charset=utf-8");
                return;
            } else if (f.kind == "not_object") {
                res.status = f.status ? f.status : 200;
                res.set_content(f.body.empty() ? "[1,2,3]" : f.body, "application/json");
                return;
            } else if (f.kind == "error500") {
                res.status = f.status ? f.status : 500;
                if (!f.body.empty()) { // a hand-made envelope, e.g. {"success":false} alone
                    res.set_content(f.body, "application/json; charset=utf-8");
                    return;
                }
                res.set_content(envelopeError(f.code.empty() ? "error" : f.code,
                                              f.message.empty() ? msg::panelDown : f.message),
                                "application/json; charset=utf-8");
                return;
            } else if (f.kind == "oversized") {
                // The padding makes the whole body exactly size bytes. The head is 33 characters,
                // so with size 100 the body has 65 'x' plus the 2-character close. Sizes below 35
                // clamp the padding to 0, which gives a longer body.
                const std::int64_t size = f.bytes > 0 ? f.bytes : kDefaultOversize;
                std::string head = R"({"success":true,"data":{},"pad":")";
                std::string out = head;
                out.append(static_cast<std::size_t>(std::max<std::int64_t>(0, size - std::int64_t(head.size()) - 2)), 'x');
                out += "\"}";
                res.status = 200;
                res.set_content(out, "application/json");
                return;
            }
        }

        int status = 200;
        std::string out;
        std::string outcome = "ok";
        try {
            if (req.method != "GET" && req.method != "POST")
                throw SimError("bad_method", msg::badMethod, 405);
            if (!bodyOk)
                throw SimError("bad_request", msg::badRequest, 400);
            if (r.action.empty())
                throw SimError("bad_request", msg::badRequest, 400);
            json data;
            {
                std::lock_guard lock(state.mutex);
                // The last argument tells the state whether the request came as GET. The result is
                // saved while the lock is still held, so the saved state matches the answer.
                data = state.handle(r.action, body, req.method == "GET");
                persist();
            }
            if (fault && fault->kind == "wrong_types")
                data = mangle(data);
            out = json{{"success", true}, {"data", data}}.dump();
        } catch (const SimError& e) {
            status = e.status;
            outcome = e.code;
            out = envelopeError(e.code, e.what());
        } catch (const std::exception& e) {
            status = 500;
            outcome = "internal";
            std::fprintf(stderr, "[panel-sim] internal error in %s: %s\n", r.action.c_str(), e.what());
            out = envelopeError("error", msg::unknownError);
        }
        // Requests with a fault keep the "fault:" outcome set earlier, even when they reached
        // normal handling.
        if (!fault)
            setOutcome(mySeq, outcome);
        res.status = status;
        res.set_content(out, "application/json; charset=utf-8");
    }

    void controlApi(const httplib::Request& req, httplib::Response& res) {
        // Example: "/_sim/faults.clear" gives op "faults.clear". route only calls this for paths
        // with that prefix.
        const auto op = req.path.substr(std::strlen(kControlPrefix));
        json args = json::object();
        int status = 200;
        json out;
        try {
            if (!req.body.empty()) {
                try {
                    args = json::parse(req.body);
                } catch (const json::exception&) {
                    throw SimError("bad_request", "body is not JSON", 400);
                }
            }
            // Query parameters fill only the keys the body lacks, so body values win. A non-object
            // body takes no query parameters at all.
            for (const auto& [k, v] : req.params)
                if (args.is_object() && !args.contains(k))
                    args[k] = v;
            out = localControl(op, args);
        } catch (const SimError& e) {
            // A SimError that carries status 200 is still reported as a failure, with 400.
            status = e.status == 200 ? 400 : e.status;
            out = {{"error", e.code}, {"message", e.what()}};
        } catch (const json::exception& e) {
            status = 400;
            out = {{"error", "bad_request"}, {"message", e.what()}};
        }
        res.status = status;
        res.set_content(out.dump(), "application/json; charset=utf-8");
    }

    // Control operations of the server layer; the rest belong to the state.
    json localControl(const std::string& op, const json& args) {
        if (op == "fault") {
            // The target defaults to "*". A missing or empty kind, or "none", removes the entry
            // instead of setting one.
            const auto action = args.value("action", std::string("*"));
            std::lock_guard lock(mu);
            if (args.value("kind", std::string()).empty() || args.value("kind", std::string()) == "none")
                faults.erase(action);
            else
                faults[action] = Fault::fromJson(args);
            return faultsJson();
        }
        if (op == "faults") {
            std::lock_guard lock(mu);
            return faultsJson();
        }
        if (op == "faults.clear") {
            std::lock_guard lock(mu);
            faults.clear();
            return faultsJson();
        }
        if (op == "release") {
            std::lock_guard lock(mu);
            ++releaseGen;
            held.notify_all();
            return {{"ok", true}};
        }
        if (op == "requests") {
            const auto action = args.value("action", std::string());
            json list = json::array();
            std::lock_guard lock(mu);
            for (const auto& r : recorded)
                if (action.empty() || r.action == action)
                    list.push_back(r.toJson());
            return {{"requests", list}};
        }
        if (op == "requests.clear") {
            std::lock_guard lock(mu);
            recorded.clear();
            return {{"ok", true}};
        }
        if (op == "cert")
            return {{"pem", tls ? tls->pem : std::string()}};
        if (op == "info")
            return {{"base_url", baseUrl()}, {"panel_url", baseUrl() + kPanelPath}, {"tls", opt.tls}};
        // Every other op goes to the state and is saved afterwards, whether or not it changed
        // anything.
        std::lock_guard lock(state.mutex);
        json out = state.control(op, args);
        persist();
        return out;
    }

    json faultsJson() const {
        json j = json::object();
        for (const auto& [k, f] : faults)
            j[k] = f.toJson();
        return {{"faults", j}};
    }

    std::string baseUrl() const {
        // port is 0 until start binds, so the URL is only meaningful after a successful start.
        return std::string(opt.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
    }

    void route(const httplib::Request& req, httplib::Response& res) {
        const std::string& path = req.path;
        if (path.rfind(kControlPrefix, 0) == 0) {
            // The control API answers only requests from loopback addresses; any other client gets
            // 403.
            if (req.remote_addr != "127.0.0.1" && req.remote_addr != "::1") {
                res.status = 403;
                res.set_content(R"({"error":"forbidden"})", "application/json");
                return;
            }
            return controlApi(req, res);
        }
        const std::string suffix = kPanelPath;
        // Example: "/b1/api/app.php" gives prefix "/b1" and plain "/api/app.php" gives "". A mode
        // other than "ok" falls through to the HTML 404 below.
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const auto prefix = path.substr(0, path.size() - suffix.size());
            std::string mode;
            {
                std::lock_guard lock(state.mutex);
                mode = state.baseMode(prefix);
            }
            if (mode == "ok")
                return panel(req, res);
        } else if (path.rfind("/downloads/", 0) == 0 && req.method == "GET") {
            std::int64_t size;
            {
                std::lock_guard lock(state.mutex);
                // Any GET under /downloads/ returns a file of the integer setting
                // "update_file_size" in bytes, or 65536 when the setting is missing or not an
                // integer. The text line is repeated and then cut to the exact size.
                size = state.setting("update_file_size").is_number_integer()
                           ? state.setting("update_file_size").get<std::int64_t>() : 65536;
            }
            std::string bytes;
            const std::string unit = "TIRVEX-UPDATE-DEMO\n";
            while (static_cast<std::int64_t>(bytes.size()) < size)
                bytes += unit;
            bytes.resize(static_cast<std::size_t>(size));
            res.set_content(bytes, "application/octet-stream");
            return;
        }
        res.status = 404;
        res.set_content(kHtml404, "text/html; charset=utf-8");
    }
};

PanelSim::PanelSim(Options options) : d(std::make_unique<Impl>(std::move(options))) {}

PanelSim::~PanelSim() { stop(); }

bool PanelSim::start(std::string* error) {
    // Drops the server on failure, so stop has nothing to do and a later start can try again.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        d->server.reset();
        return false;
    };
    if (d->server)
        return fail("already started");
    {
        std::lock_guard lock(d->state.mutex);
        bool loaded = false;
        // A state file that cannot be opened, for example because it does not exist yet, falls
        // back to seeding. A file that exists but fails to parse or load makes start fail.
        if (!d->opt.stateFile.empty()) {
            std::ifstream in(d->opt.stateFile, std::ios::binary);
            if (in) {
                try {
                    d->state.load(json::parse(in));
                    loaded = true;
                } catch (const std::exception& e) {
                    return fail("cannot read state file " + d->opt.stateFile + ": " + e.what());
                }
            }
        }
        if (!loaded)
            d->state.seed(d->opt.demo, d->opt.peerBasePort);
        // Autopilot timings are applied after loading too, so they override the ones saved in the
        // file.
        if (d->opt.autopilot)
            d->state.control("settings", {{"auto_pay_seconds", 20}, {"auto_review_seconds", 30},
                                          {"auto_staff_reply_seconds", 15}});
        if (d->opt.verbose)
            d->state.onCode = [](const SentCode& c) {
                std::fprintf(stderr, "[panel-sim] code for %s %s: %s\n", c.channel.c_str(), c.to.c_str(), c.code.c_str());
            };
    }
    if (d->opt.tls) {
        d->tls = makeSelfSigned();
        if (!d->tls)
            return fail("cannot make a TLS certificate");
        d->server = std::make_unique<httplib::SSLServer>(d->tls->cert, d->tls->key);
    } else {
        d->server = std::make_unique<httplib::Server>();
    }
    if (!d->server->is_valid())
        return fail("cannot set up the server");
    auto* impl = d.get();
    // Up to 32 requests are served at once; each request held by a fault occupies one worker until
    // it ends.
    d->server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    d->server->set_payload_max_length(32 * 1024 * 1024);
    d->server->set_keep_alive_timeout(2);
    // The raw Impl pointer stays valid because d owns Impl for the simulator's lifetime and stop
    // joins the server thread.
    const auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->route(req, res); };
    d->server->Get(".*", handler);
    d->server->Post(".*", handler);
    d->server->Put(".*", handler);
    d->server->Delete(".*", handler);
    if (d->opt.port > 0) {
        if (!d->server->bind_to_port("127.0.0.1", d->opt.port))
            return fail("cannot listen on 127.0.0.1:" + std::to_string(d->opt.port));
        d->port = d->opt.port;
    } else {
        // bind_to_any_port returns the chosen port, or a value of 0 or less when it fails.
        d->port = d->server->bind_to_any_port("127.0.0.1");
        if (d->port <= 0)
            return fail("cannot listen on 127.0.0.1");
    }
    d->stopping = false;
    d->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // Until the loop runs, a stop() would be lost and the join would wait for ever.
    for (int i = 0; i < 2000 && !d->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // After at most about 2000 one-millisecond checks this returns true, whether or not the loop
    // was seen running.
    return true;
}

// The stop flag is set and the waiters are woken first, so held requests end and server->stop can
// finish its workers. Resetting the server makes a later call return at once.
void PanelSim::stop() {
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->mu);
        d->stopping = true;
        d->held.notify_all();
    }
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
}

int PanelSim::port() const { return d->port; }
std::string PanelSim::baseUrl() const { return d->baseUrl(); }
std::string PanelSim::panelUrl() const { return d->baseUrl() + kPanelPath; }
std::string PanelSim::certificatePem() const { return d->tls ? d->tls->pem : std::string(); }

// Calls the control layer directly, bypassing HTTP, so SimError and JSON exceptions reach the
// caller instead of becoming a status code.
json PanelSim::control(const std::string& op, const json& args) { return d->localControl(op, args); }

std::int64_t PanelSim::now() { return control("clock")["now"].get<std::int64_t>(); }
void PanelSim::advanceClock(std::int64_t seconds) { control("clock.advance", {{"seconds", seconds}}); }
void PanelSim::setVerdict(const std::string& key, const std::string& code) {
    control("verdict", {{"key", key}, {"code", code}});
}
void PanelSim::clearVerdicts() { control("verdicts.clear"); }
void PanelSim::setFault(const std::string& action, const Fault& fault) {
    json j = fault.toJson();
    j["action"] = action;
    control("fault", j);
}
// Kind "none" tells the "fault" op to remove the entry for that action.
void PanelSim::clearFault(const std::string& action) { control("fault", {{"action", action}, {"kind", "none"}}); }
void PanelSim::clearFaults() { control("faults.clear"); }
void PanelSim::releaseHeld() { control("release"); }
json PanelSim::approveReceipt(const std::string& code) { return control("order.approve", {{"code", code}}); }
json PanelSim::rejectReceipt(const std::string& code, const std::string& reason) {
    return control("order.reject", {{"code", code}, {"reason", reason}});
}
json PanelSim::settleOrder(const std::string& code, std::optional<std::int64_t> amount) {
    json a = {{"code", code}};
    if (amount)
        a["amount"] = *amount;
    return control("order.settle", a);
}
json PanelSim::failOrder(const std::string& code, const std::string& reason) {
    return control("order.fail", {{"code", code}, {"reason", reason}});
}
json PanelSim::expireOrder(const std::string& code) { return control("order.expire", {{"code", code}}); }
json PanelSim::pushMessage(const std::string& credential, const std::string& title, const std::string& body) {
    return control("message.push", {{"credential", credential}, {"title", title}, {"body", body}});
}
json PanelSim::setUsage(const std::string& credential, std::int64_t usedBytes) {
    return control("usage.set", {{"credential", credential}, {"used_bytes", usedBytes}});
}
json PanelSim::staffReply(std::int64_t id, const std::string& body, const std::string& by, const std::string& image) {
    return control("ticket.reply", {{"id", id}, {"body", body}, {"by", by}, {"image", image}});
}
void PanelSim::setBaseMode(const std::string& prefix, const std::string& mode) {
    // An empty mode is sent as null to the "bases" op.
    control("bases", {{prefix, mode.empty() ? json(nullptr) : json(mode)}});
}
json PanelSim::patchSettings(const json& patch) { return control("settings", patch); }
std::string PanelSim::createAccount(const json& fields) {
    return control("account.create", fields)["credential"].get<std::string>();
}
json PanelSim::account(const std::string& credential) {
    return control("account.get", {{"credential", credential}})["account"];
}

std::vector<SentCode> PanelSim::sentCodes() {
    std::lock_guard lock(d->state.mutex);
    return d->state.sentCodes();
}

// Returns the newest code that matches; an empty channel or address matches any value.
std::optional<SentCode> PanelSim::lastCode(const std::string& channel, const std::string& to) {
    const auto all = sentCodes();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((channel.empty() || it->channel == channel) && (to.empty() || it->to == to))
            return *it;
    return std::nullopt;
}

std::vector<RecordedRequest> PanelSim::requests() {
    std::lock_guard lock(d->mu);
    // A copy, so the caller can read it without holding mu.
    return {d->recorded.begin(), d->recorded.end()};
}

// Returns the newest recorded request for the action; an empty action matches any request.
std::optional<RecordedRequest> PanelSim::lastRequest(const std::string& action) {
    std::lock_guard lock(d->mu);
    for (auto it = d->recorded.rbegin(); it != d->recorded.rend(); ++it)
        if (action.empty() || it->action == action)
            return *it;
    return std::nullopt;
}

void PanelSim::clearRequests() { control("requests.clear"); }

} // namespace tirvex::sim
