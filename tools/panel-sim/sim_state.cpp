// Core of the simulated panel: action table, request readers, clock, accounts, stamps and wallets.
#include "sim_state.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace tirvex::sim {

namespace {
constexpr std::int64_t kDay = 86400;
constexpr std::size_t kMaxMessages = 50;

// Every malformed field ends in the same 400 bad_request error, and the field's key is not part of
// the reply.
void badField(const char* key) {
    (void)key;
    throw SimError("bad_request", msg::badRequest, 400);
}
} // namespace

// ---------------------------------------------------------------- request readers

std::string Ctx::deviceId() const {
    // A missing or non-string device_id gives an empty string instead of an error, so callers must
    // check for emptiness themselves.
    auto it = body.find("device_id");
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A key set to JSON null counts the same as a missing key.
bool Ctx::has(const char* key) const {
    auto it = body.find(key);
    return it != body.end() && !it->is_null();
}

// Required string: a field that is missing, null, not a string or empty throws bad_request.
std::string Ctx::text(const char* key) const {
    auto v = optText(key);
    if (!v || v->empty())
        badField(key);
    return *v;
}

// Missing or null gives nullopt, but a value of the wrong type throws rather than being ignored.
std::optional<std::string> Ctx::optText(const char* key) const {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        badField(key);
    return it->get<std::string>();
}

// Required integer built on optInteger, so a missing field and a wrongly typed field fail the same
// way.
std::int64_t Ctx::integer(const char* key) const {
    auto v = optInteger(key);
    if (!v)
        badField(key);
    return *v;
}

// Only JSON integers pass. A numeric string such as "5" or a float such as 5.0 throws bad_request.
std::optional<std::int64_t> Ctx::optInteger(const char* key) const {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        badField(key);
    return it->get<std::int64_t>();
}

// A missing or null key gives the fallback. A non-boolean value such as 1 or "true" throws.
bool Ctx::flag(const char* key, bool fallback) const {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        badField(key);
    return it->get<bool>();
}

// ---------------------------------------------------------------- small helpers

std::string latinDigits(const std::string& s) {
    // Persian (U+06F0..U+06F9, UTF-8 DB B0..DB B9) and Arabic-Indic (U+0660..U+0669, D9 A0..D9 A9) digits.
    std::string out;
    // Each matching two-byte digit sequence becomes one ASCII digit and the second byte is
    // skipped. For example, DB B3 becomes '3'. All other bytes, including other multibyte
    // characters, are copied unchanged.
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(s[i]);
        // A lead byte in the last position has no partner byte, so it is copied as-is without
        // reading past the end.
        if (i + 1 < s.size()) {
            unsigned char b = static_cast<unsigned char>(s[i + 1]);
            if (a == 0xDB && b >= 0xB0 && b <= 0xB9) { out += char('0' + (b - 0xB0)); ++i; continue; }
            if (a == 0xD9 && b >= 0xA0 && b <= 0xA9) { out += char('0' + (b - 0xA0)); ++i; continue; }
        }
        out += s[i];
    }
    return out;
}

// Writes the decimal form and swaps each ASCII digit for its Persian glyph. A minus sign passes
// through unchanged, so -12 becomes "-" followed by the glyphs for 1 and 2.
std::string faDigits(std::int64_t n) {
    static const char* d[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string s = std::to_string(n), out;
    for (char ch : s)
        out += (ch >= '0' && ch <= '9') ? d[ch - '0'] : std::string(1, ch);
    return out;
}

static const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Works as a bit buffer. Each input byte adds 8 bits to val, and every complete 6-bit group is
// emitted from the top. bits holds the number of pending bits minus 6.
std::string base64Encode(const std::string& in) {
    std::string out;
    int val = 0, bits = -6;
    for (unsigned char c : in) {
        val = (val << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(kB64[(val >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    // Leftover 2 or 4 bits are padded with zeros into one last symbol, then '=' fills to a
    // multiple of 4. One input byte gives 2 symbols plus "==", and two bytes give 3 symbols plus
    // "=".
    if (bits > -6)
        out.push_back(kB64[((val << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4)
        out.push_back('=');
    return out;
}

// Checks shape only, without decoding: the length must be a multiple of 4, every character must be
// in the alphabet, '=' may appear only at the end, and there may be at most two of them.
bool isBase64(const std::string& s) {
    if (s.size() % 4 != 0)
        return false;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '=') {
            ++pad;
            continue;
        }
        // Once padding has started, any later non-'=' character rejects the string, so an '=' in
        // the middle fails.
        if (pad || !(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'))
            return false;
    }
    return pad <= 2;
}

// Adds 6 bits per symbol and emits a byte whenever 8 bits are available. It stops at the first '='
// or the first character outside the alphabet, so anything after that is dropped without an error.
std::string base64Decode(const std::string& in) {
    std::string out;
    int val = 0, bits = -8;
    for (unsigned char c : in) {
        const char* p = std::strchr(kB64, c);
        // strchr also finds the terminating NUL, so a zero byte is tested on its own; otherwise it
        // would be read as symbol index 64.
        if (c == '=' || !p || !c)
            break;
        val = (val << 6) + int(p - kB64);
        bits += 6;
        if (bits >= 0) {
            out.push_back(char((val >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

// ---------------------------------------------------------------- state

State::State() : rng(std::random_device{}()) {
    // Maps action names to member handlers. handle dispatches through this table, and knowsAction
    // only tests whether a name is in it.
    actions = {
        {"info", &State::aInfo},
        {"service", &State::aService},
        {"live", &State::aLive},
        {"stamp", &State::aStamp},
        {"report", &State::aReport},
        {"trial", &State::aTrial},
        {"restore", &State::aRestore},
        {"bypass", &State::aBypass},
        {"devices", &State::aDevices},
        {"device.kick", &State::aDeviceKick},
        {"usage", &State::aUsage},
        {"legal", &State::aLegal},
        {"review", &State::aReview},
        {"forget", &State::aForget},
        {"plans", &State::aPlans},
        {"promo.check", &State::aPromoCheck},
        {"order.create", &State::aOrderCreate},
        {"order.status", &State::aOrderStatus},
        {"order.cancel", &State::aOrderCancel},
        {"order.receipt", &State::aOrderReceipt},
        {"wallet", &State::aWallet},
        {"sms.status", &State::aSmsStatus},
        {"sms.code", &State::aSmsCode},
        {"sms.verify", &State::aSmsVerify},
        {"sms.toggle", &State::aSmsToggle},
        {"sms.remove", &State::aSmsRemove},
        {"recover.request", &State::aRecoverRequest},
        {"recover.verify", &State::aRecoverVerify},
        {"recover.phone.request", &State::aRecoverPhoneRequest},
        {"recover.phone.verify", &State::aRecoverPhoneVerify},
        {"email.request", &State::aEmailRequest},
        {"email.confirm", &State::aEmailConfirm},
        {"ticket.list", &State::aTicketList},
        {"ticket.get", &State::aTicketGet},
        {"ticket.image", &State::aTicketImage},
        {"ticket.create", &State::aTicketCreate},
        {"ticket.reply", &State::aTicketReply},
        {"ticket.rate", &State::aTicketRate},
        {"ticket.close", &State::aTicketClose},
        {"ref.info", &State::aRefInfo},
        {"ref.apply", &State::aRefApply},
    };
    seed(false, 20001);
}

// Simulated clock: wall-clock seconds plus db.clock_offset. Changing the offset shifts every
// expiry, code lifetime and deadline check at once.
std::int64_t State::now() const {
    const auto real = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    return real + db.value("clock_offset", std::int64_t(0));
}

bool State::knowsAction(const std::string& action) const { return actions.count(action) > 0; }

// Gives an empty string when bases has no entry for the prefix or the entry is not a string.
std::string State::baseMode(const std::string& prefix) const {
    const auto& bases = nz(db, "bases");
    auto it = bases.find(prefix);
    return it != bases.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Checks run in a fixed order. An unknown action fails with 400 before the method check fails with
// 405, and only "info" may arrive via GET. tick runs before checkVerdict so time-driven changes
// land first. Ctx takes now() once, so the whole request sees one timestamp.
json State::handle(const std::string& action, const json& body, bool viaGet) {
    auto it = actions.find(action);
    if (it == actions.end())
        throw SimError("unknown_action", msg::unknownAction, 400);
    if (viaGet && action != "info")
        throw SimError("bad_method", msg::badMethod, 405);
    tick();
    checkVerdict(action, body);
    Ctx c(body, now());
    // The device record is refreshed only when the body carries a device id. Actions without one
    // still run.
    if (!c.deviceId().empty())
        device(c); // keeps model, system and version of the device current
    return (this->*(it->second))(c);
}

// Each position is a uniform decimal digit and leading zeros are kept, so the result always has
// exactly `digits` characters.
std::string State::randomCode(int digits) {
    std::uniform_int_distribution<int> d(0, 9);
    std::string s;
    for (int i = 0; i < digits; ++i)
        s += char('0' + d(rng));
    return s;
}

// The 31-character alphabet leaves out i, l, o, 0 and 1. The distribution range 0..30 covers every
// index.
std::string State::randomToken(int len) {
    static const char* abc = "abcdefghjkmnpqrstuvwxyz23456789";
    std::uniform_int_distribution<int> d(0, 30);
    std::string s;
    for (int i = 0; i < len; ++i)
        s += abc[d(rng)];
    return s;
}

// Counters are stored per name under db.seq. A missing or non-integer counter restarts from 0, so
// the first call for a name returns 1.
std::int64_t State::nextSeq(const char* name) {
    auto& v = db["seq"][name];
    if (!v.is_number_integer())
        v = 0;
    v = v.get<std::int64_t>() + 1;
    return v.get<std::int64_t>();
}

// Defaults to 1, so the first bump stores 2. Every account's stamp and rev strings include this
// value.
void State::bumpGlobal() { db["global_rev"] = db.value("global_rev", 1) + 1; }

// stamp rises on every change, while rev rises only when the payload content changes. stampOf and
// revOf turn these counters into strings.
void State::touch(json& acc, bool payloadChanged) {
    acc["stamp"] = acc.value("stamp", 1) + 1;
    if (payloadChanged)
        acc["rev"] = acc.value("rev", 1) + 1;
}

// Looks up the account code first. With allowAlias, it then matches password or name depending on
// settings.login_mode and returns the first match in iteration order. An empty key always gives
// null.
json* State::findAccount(const std::string& key, bool allowAlias) {
    if (key.empty())
        return nullptr;
    auto& accounts = db["accounts"];
    if (auto it = accounts.find(key); it != accounts.end())
        return &*it;
    if (!allowAlias)
        return nullptr;
    const bool password = db["settings"].value("login_mode", "") == "password";
    for (auto& [code, acc] : accounts.items()) {
        if (password ? acc.value("password", "") == key : acc.value("name", "") == key)
            return &acc;
    }
    return nullptr;
}

// On first sight a device gets a record with defaults; the request must carry a device id, or this
// throws 400. Later calls copy only string-typed metadata fields from the body and refresh
// last_seen.
json& State::device(Ctx& c) {
    const auto id = c.deviceId();
    if (id.empty())
        throw SimError("bad_request", msg::badRequest, 400);
    auto& d = db["devices"][id];
    if (!d.is_object())
        d = json{{"id", id}, {"account", nullptr}, {"trial_used", false}, {"wallet", 0},
                 {"wallet_history", json::array()}, {"first_seen", c.now}};
    for (const char* k : {"device_model", "device_os", "app_version", "app_id"}) {
        if (auto v = c.body.find(k); v != c.body.end() && v->is_string())
            d[k] = *v;
    }
    d["last_seen"] = c.now;
    return d;
}

// Does not create a device record. It returns an account only when the device exists and is linked
// to an account code, and the lookup uses the code alone, with no alias matching.
json* State::deviceAccount(Ctx& c) {
    const auto id = c.deviceId();
    if (id.empty())
        return nullptr;
    auto& devs = db["devices"];
    auto it = devs.find(id);
    if (it == devs.end() || !(*it)["account"].is_string())
        return nullptr;
    return findAccount((*it)["account"].get<std::string>(), false);
}

// The account a credential names; refuses unknown credentials and devices signed out remotely.
json& State::accountFor(Ctx& c, bool required) {
    auto cred = c.optText("credential");
    json* acc = nullptr;
    // A credential takes priority over the device link. With required set, a request without a
    // credential is refused instead of falling back to the device.
    if (cred && !cred->empty()) {
        acc = findAccount(*cred, true);
        if (!acc)
            throw SimError("invalid_credential", msg::invalidCredential);
    } else if (required) {
        throw SimError("bad_request", msg::badRequest, 400);
    } else {
        acc = deviceAccount(c);
        if (!acc)
            throw SimError("no_account", msg::signInFirst);
    }
    const auto dev = c.deviceId();
    if (!dev.empty()) {
        // The kicked check comes before the blocked check, so a kicked device reports kicked even
        // on a blocked account. The message depends on whether kicked_by_app lists the device.
        for (const auto& k : (*acc)["kicked"])
            if (k == dev)
                throw SimError("kicked", (*acc)["kicked_by_app"].contains(dev) ? msg::kickedByApp : msg::kicked);
        // Refreshing last_seen in the account's device list matters, because linkDevice evicts the
        // device with the smallest last_seen.
        for (auto& d : (*acc)["devices"])
            if (d["id"] == dev)
                d["last_seen"] = c.now;
    }
    if ((*acc).value("blocked", false))
        throw SimError("account_blocked", msg::accountBlocked);
    return *acc;
}

// Unlike accountFor, an unknown credential falls back to the device link instead of throwing, and
// no kicked or blocked checks run. The Ctx clock is 0 because only the device id is read.
json* State::accountOfRequest(const json& body) {
    if (auto it = body.find("credential"); it != body.end() && it->is_string())
        if (auto* acc = findAccount(it->get<std::string>(), true))
            return acc;
    Ctx c(body, 0);
    return deviceAccount(c);
}

// db.verdicts maps a key to an error code that is forced onto matching requests. Keys are tried in
// this order: "*", the device id, the account code, and for order actions the order's credential.
// The first string verdict found throws.
void State::checkVerdict(const std::string& action, const json& body) {
    if (action == "info")
        return;
    const auto& verdicts = db["verdicts"];
    if (!verdicts.is_object() || verdicts.empty())
        return;
    std::vector<std::string> keys{"*"};
    if (auto it = body.find("device_id"); it != body.end() && it->is_string())
        keys.push_back(it->get<std::string>());
    if (auto* acc = accountOfRequest(body))
        keys.push_back((*acc)["code"].get<std::string>());
    // rfind at position 0 works as a prefix test for "order." actions.
    if (action.rfind("order.", 0) == 0) {
        if (auto it = body.find("code"); it != body.end() && it->is_string()) {
            auto o = db["orders"].find(it->get<std::string>());
            if (o != db["orders"].end() && (*o)["credential"].is_string())
                keys.push_back((*o)["credential"].get<std::string>());
        }
    }
    for (const auto& k : keys) {
        auto v = verdicts.find(k);
        if (v == verdicts.end() || !v->is_string())
            continue;
        const auto code = v->get<std::string>();
        // order_not_found applies only to the three order lookups. For any other action it is
        // skipped and the next key is tried.
        if (code == "order_not_found") {
            if (action == "order.status" || action == "order.cancel" || action == "order.receipt")
                throw SimError(code, msg::orderNotFound);
            continue;
        }
        if (code == "kicked")
            throw SimError(code, msg::kicked);
        if (code == "invalid_credential")
            throw SimError(code, msg::invalidCredential);
        if (code == "app_blocked")
            throw SimError(code, msg::appBlocked);
        if (code == "device_blocked")
            throw SimError(code, msg::accountBlocked);
        // Any other code throws under its own name with a generic message.
        throw SimError(code, msg::unknownError);
    }
}

// Time-driven changes: order deadlines and payments, reserved plans taking over.
void State::tick() {
    tickOrders();
    tickTickets();
    const auto t = now();
    // Only accounts holding a reserved plan are considered. The reservation takes over once the
    // current plan has expired or run out of quota, and an account that is still usable keeps
    // waiting.
    for (auto& [code, acc] : db["accounts"].items()) {
        if (!acc["reserved"].is_object())
            continue;
        const auto s = serviceView(acc);
        if (s["status"] == "expired" || s["status_reason"] == "quota") {
            json plan = acc["reserved"];
            // The reservation is cleared before applyPlan, so the same reservation cannot be
            // applied twice.
            acc["reserved"] = nullptr;
            applyPlan(acc, plan);
            // This overrides the expiry that applyPlan set, including null for first-connect
            // plans, so a reserved plan starts counting immediately. For example, 30 days gives
            // now + 2,592,000 seconds.
            acc["expires_at"] = t + plan.value("duration_days", 30) * kDay;
            pushMessage(acc, "تمدید رزروشده فعال شد", "پلن «" + plan.value("name", "") + "» فعال شد.");
            touch(acc);
        }
    }
}

// Message keys come from the global "message" sequence. Past kMaxMessages the oldest entries are
// dropped from the front. Only stamp changes, not rev.
void State::pushMessage(json& acc, const std::string& title, const std::string& body) {
    auto& list = acc["messages"];
    if (!list.is_array())
        list = json::array();
    list.push_back({{"key", "m" + std::to_string(nextSeq("message"))},
                    {"title", title}, {"body", body}, {"at", now()}});
    while (list.size() > kMaxMessages)
        list.erase(list.begin());
    touch(acc, false);
}

// Status is decided by priority: the disabled flag, then expiry, then exhausted quota (unless
// unlimited_now is set), then waiting for first connect, then the expiring warning.
json State::serviceView(const json& acc) const {
    const auto t = now();
    const bool waiting = acc.value("waiting_first_connect", false);
    // A missing or null expires_at counts as 0, so an account that is not waiting and has no
    // expiry is treated as expired.
    const auto expiresAt = nz(acc, "expires_at").is_number_integer() ? nz(acc, "expires_at").get<std::int64_t>() : 0;
    const auto used = acc.value("used_bytes", std::int64_t(0));
    const bool hasQuota = nz(acc, "quota_bytes").is_number_integer();
    const auto quota = hasQuota ? nz(acc, "quota_bytes").get<std::int64_t>() : 0;
    const bool unlimitedNow = acc.value("unlimited_now", false);
    // Ceiling division: 1.5 days left (129,600 s) gives (129,600 + 86,399) / 86,400 = 2. The
    // result is clamped to 0 after expiry. While waiting, the plan's full duration is reported
    // instead.
    std::int64_t daysLeft = waiting ? acc.value("duration_days", 0)
                                    : std::max<std::int64_t>(0, (expiresAt - t + kDay - 1) / kDay);
    std::string status = "active", reason, label = "فعال";
    bool enabled = true;
    const std::string disabled = acc.value("disabled", "");
    if (!disabled.empty()) {
        status = "disabled", reason = disabled, label = "غیرفعال", enabled = false;
    } else if (!waiting && expiresAt <= t) {
        status = "expired", reason = "expired", label = "منقضی شده", enabled = false;
    } else if (hasQuota && used >= quota && !unlimitedNow) {
        status = "disabled", reason = "quota", label = "حجم تمام شده", enabled = false;
    } else if (waiting) {
        status = "idle", label = "در انتظار اولین اتصال";
    } else if (daysLeft <= 3 || (hasQuota && used * 10 >= quota * 8)) {
        status = "expiring", label = "رو به پایان";
    }
    std::string expiresLabel = waiting ? "از اولین اتصال شروع میشود"
                               : daysLeft > 0 ? faDigits(daysLeft) + " روز مانده"
                                              : "تمام شده";
    json s = {{"name", acc.value("name", "")}, {"status", status}, {"status_label", label},
              {"enabled", enabled}, {"used_bytes", used}};
    if (hasQuota)
        s["quota_bytes"] = quota;
    s["fair_usage"] = acc.value("fair_usage", false);
    s["expires_label"] = expiresLabel;
    // Null while waiting, because the expiry clock has not started yet.
    s["expires_at"] = waiting ? json(nullptr) : json(expiresAt);
    s["days_left"] = daysLeft;
    s["waiting_first_connect"] = waiting;
    s["status_reason"] = reason;
    s["unlimited_now"] = unlimitedNow;
    s["max_devices"] = acc.value("max_devices", 1);
    return s;
}

// The account's own server list replaces the global one only when it is an array.
json State::serversFor(const json& acc) const {
    if (acc.contains("servers") && nz(acc, "servers").is_array())
        return nz(acc, "servers");
    return nz(db, "servers");
}

// Builds "g<global_rev>.s<stamp>.<status>", for example "g3.s7.active". Because status is
// included, expiry caused by time alone changes the string without any write.
std::string State::stampOf(const json& acc) const {
    return "g" + std::to_string(db.value("global_rev", 1)) + ".s" + std::to_string(acc.value("stamp", 1)) +
           "." + serviceView(acc)["status"].get<std::string>();
}

// Same shape as stampOf but built from rev, so it changes only on payload changes, a global bump
// or a status change.
std::string State::revOf(const json& acc) const {
    return "g" + std::to_string(db.value("global_rev", 1)) + ".r" + std::to_string(acc.value("rev", 1)) +
           "." + serviceView(acc)["status"].get<std::string>();
}

// Combines global settings, with defaults where a setting is missing, and per-account fields into
// the client's app section.
json State::appBlock(const json& acc, const std::string& deviceId) const {
    const auto& st = nz(db, "settings");
    json app;
    app["title"] = st.value("title", "");
    app["support"] = st.value("support", "");
    app["refresh_minutes"] = st.value("refresh_minutes", 30);
    app["live_seconds"] = st.value("live_seconds", 30);
    app["stamp_seconds"] = st.value("stamp_seconds", 5);
    app["shop"] = st.value("shop", true);
    app["bot_link"] = st.value("bot_link", "");
    app["renew_blocker"] = acc.value("renew_blocker", "");
    json reserved = nz(acc, "reserved");
    app["reserved_plan"] = reserved.is_object() ? reserved.value("name", "") : "";
    app["reserved_info"] = reserved.is_object()
        ? json{{"name", reserved.value("name", "")}, {"quota_bytes", nz(reserved, "quota_bytes")},
               {"duration_days", nz(reserved, "duration_days")}, {"max_devices", nz(reserved, "max_devices")}}
        : json(nullptr);
    app["email"] = st.value("email", true);
    app["code"] = acc.value("code", "");
    app["emails"] = acc.contains("emails") ? nz(acc, "emails") : json::array();
    // Picks the owner the same way walletOwner does, so a bot-linked account shows the shared bot
    // wallet.
    const auto owner = nz(acc, "tg").is_string() ? json{{"kind", "tg"}, {"id", nz(acc, "tg")}}
                                             : json{{"kind", "account"}, {"id", nz(acc, "code")}};
    app["wallet"] = walletBalance(owner);
    app["wallet_topup"] = st.value("wallet_topup", true);
    app["bypass"] = {{"enabled", st.value("bypass_enabled", true)},
                     {"default_on", st.value("bypass_default_on", true)},
                     {"rev", nz(db, "bypass").value("rev", "")}};
    app["links"] = st.contains("links") ? nz(st, "links") : json::object();
    // For bot-linked accounts, every subscription code that still exists is listed and missing
    // codes are skipped. current marks the account this payload is built for.
    if (nz(acc, "tg").is_string()) {
        const auto& tg = nz(nz(db, "tg_accounts"), nz(acc, "tg").get<std::string>());
        json subs = json::array();
        for (const auto& code : nz(tg, "subs")) {
            auto it = nz(db, "accounts").find(code.get<std::string>());
            if (it == nz(db, "accounts").end())
                continue;
            const auto sv = serviceView(*it);
            subs.push_back({{"name", it->value("name", "")}, {"credential", it->value("code", "")},
                            {"status", nz(sv, "status")}, {"status_label", nz(sv, "status_label")},
                            {"current", it->value("code", "") == acc.value("code", "")},
                            {"blocked", it->value("blocked", false)}});
        }
        app["account"] = {{"tg_name", tg.value("tg_name", "")}, {"tg_username", tg.value("tg_username", "")},
                          {"subscriptions", subs}};
        app["account_linked"] = true;
    } else {
        app["account"] = nullptr;
        app["account_linked"] = false;
    }
    app["update"] = st.contains("update") ? nz(st, "update") : json(nullptr);
    (void)deviceId;
    return app;
}

// Includes revOf, so a revision string computed later can be compared against the one sent here.
json State::payload(const json& acc, const std::string& deviceId) const {
    json p;
    p["service"] = serviceView(acc);
    p["servers"] = serversFor(acc);
    p["notices"] = db.contains("notices") ? nz(db, "notices") : json::array();
    p["app"] = appBlock(acc, deviceId);
    p["rev"] = revOf(acc);
    p["promo"] = db.contains("promo") ? nz(db, "promo") : json(nullptr);
    p["login_mode"] = nz(db, "settings").value("login_mode", "");
    return p;
}

// Wallet owners: {"kind": "account"|"tg"|"device", "id": ...}. An account linked to the
// messaging bot shares the bot account's wallet.
json State::walletOwner(json* acc, Ctx& c, bool create) {
    if (acc) {
        if ((*acc)["tg"].is_string())
            return {{"kind", "tg"}, {"id", (*acc)["tg"]}};
        return {{"kind", "account"}, {"id", (*acc)["code"]}};
    }
    // create ensures the device record exists, which needs a device id. Without it, the owner can
    // name a device that has no record, and walletBalance then reads 0.
    if (create)
        device(c);
    return {{"kind", "device"}, {"id", c.deviceId()}};
}

// A missing owner record or a missing wallet field gives 0, and nothing is created.
std::int64_t State::walletBalance(const json& owner) const {
    const auto kind = nz(owner, "kind").get<std::string>();
    const auto id = nz(owner, "id").get<std::string>();
    const json& box = kind == "tg" ? nz(db, "tg_accounts") : kind == "account" ? nz(db, "accounts") : nz(db, "devices");
    auto it = box.find(id);
    return it == box.end() ? 0 : it->value("wallet", std::int64_t(0));
}

// Unlike walletBalance, db operator[] creates the owner record if it is absent and sets up the
// wallet and history fields.
json& State::walletRef(const json& owner) {
    const auto kind = owner["kind"].get<std::string>();
    const auto id = owner["id"].get<std::string>();
    json& w = kind == "tg" ? db["tg_accounts"][id] : kind == "account" ? db["accounts"][id] : db["devices"][id];
    if (!w.contains("wallet"))
        w["wallet"] = 0;
    if (!w["wallet_history"].is_array())
        w["wallet_history"] = json::array();
    return w;
}

// amount is signed and the newest history entry goes first. Afterwards the affected accounts get a
// rev change: the account itself, or for a bot owner every subscription account that still exists.
void State::walletMove(const json& owner, std::int64_t amount, const std::string& note) {
    auto& w = walletRef(owner);
    w["wallet"] = w.value("wallet", std::int64_t(0)) + amount;
    w["wallet_history"].insert(w["wallet_history"].begin(), json{{"amount", amount}, {"note", note}, {"at", now()}});
    if (owner["kind"] == "account")
        touch(db["accounts"][owner["id"].get<std::string>()]);
    if (owner["kind"] == "tg")
        for (const auto& code : db["tg_accounts"][owner["id"].get<std::string>()]["subs"])
            if (auto it = db["accounts"].find(code.get<std::string>()); it != db["accounts"].end())
                touch(*it);
}

// Signs the requesting device in to the account; over the device limit the longest-idle other
// device is signed out (it learns so with "kicked" on its next request).
void State::linkDevice(json& acc, Ctx& c) {
    const auto id = c.deviceId();
    if (id.empty())
        return;
    auto& d = device(c);
    // If the device was linked to a different account, it is first removed from that account's
    // device list, so it appears in only one list.
    if (d["account"].is_string() && d["account"] != acc["code"]) {
        if (auto* old = findAccount(d["account"].get<std::string>(), false)) {
            auto& list = (*old)["devices"];
            list.erase(std::remove_if(list.begin(), list.end(), [&](const json& x) { return x["id"] == id; }),
                       list.end());
        }
    }
    d["account"] = acc["code"];
    auto& kicked = acc["kicked"];
    // Signing in again clears any kick record for this device, including the kicked_by_app marker.
    kicked.erase(std::remove(kicked.begin(), kicked.end(), json(id)), kicked.end());
    acc["kicked_by_app"].erase(id);
    auto& list = acc["devices"];
    bool found = false;
    for (auto& e : list)
        if (e["id"] == id) {
            found = true;
            e["last_seen"] = c.now;
        }
    if (!found) {
        list.push_back({{"id", id}, {"model", d.value("device_model", "")}, {"os", d.value("device_os", "")},
                        {"version", d.value("app_version", "")}, {"last_seen", c.now}});
        const auto max = acc.value("max_devices", 1);
        // A max of 0 or less means no limit. The comparator always sorts this device last, so it
        // is never evicted. Among the others the smallest last_seen loses: with max 2, existing
        // devices at 100 and 300, and a new device, the one at 100 goes.
        while (max > 0 && static_cast<std::int64_t>(list.size()) > max) {
            auto oldest = std::min_element(list.begin(), list.end(), [&](const json& a, const json& b) {
                if ((a["id"] == id) != (b["id"] == id))
                    return b["id"] == id;
                return a.value("last_seen", 0) < b.value("last_seen", 0);
            });
            kicked.push_back((*oldest)["id"]);
            // The evicted device's record is unlinked only if it still points to this account.
            if (auto od = db["devices"].find((*oldest)["id"].get<std::string>());
                od != db["devices"].end() && (*od)["account"] == acc["code"])
                (*od)["account"] = nullptr;
            list.erase(oldest);
        }
        // Device list changes bump only stamp. A device that was already listed does not touch the
        // account here.
        touch(acc, false);
    }
}

// Codes are regenerated until unique, and trial codes get a "t-" prefix. The account is returned
// without being stored, so the caller must insert it under its code.
json State::makeAccount(const json& plan, bool trial) {
    json acc;
    std::string code;
    do {
        code = (trial ? "t-" : "") + randomToken(10);
    } while (db["accounts"].contains(code));
    acc["code"] = code;
    acc["name"] = (trial ? "trial-" : "user-") + std::to_string(nextSeq("account"));
    acc["password"] = randomToken(5) + "-" + randomToken(5);
    acc["trial"] = trial;
    acc["used_bytes"] = 0;
    acc["devices"] = json::array();
    acc["kicked"] = json::array();
    acc["kicked_by_app"] = json::object();
    acc["messages"] = json::array();
    acc["emails"] = json::array();
    acc["usage"] = json::object();
    acc["reserved"] = nullptr;
    acc["tg"] = nullptr;
    acc["rev"] = 1;
    acc["stamp"] = 1;
    acc["wallet"] = 0;
    acc["wallet_history"] = json::array();
    acc["created_at"] = now();
    applyPlan(acc, plan);
    return acc;
}

// Resets usage and the disabled flag. quota_bytes is null when the plan has no quota. Expiry is
// null for first-connect plans, otherwise now + duration_days * kDay.
void State::applyPlan(json& acc, const json& plan) {
    acc["plan"] = plan.value("name", "");
    acc["quota_bytes"] = plan.contains("quota_bytes") ? plan["quota_bytes"] : json(nullptr);
    acc["duration_days"] = plan.value("duration_days", 30);
    acc["max_devices"] = plan.value("max_devices", 1);
    acc["fair_usage"] = plan.value("fair_usage", false);
    acc["used_bytes"] = 0;
    acc["disabled"] = "";
    acc["waiting_first_connect"] = plan.value("first_connect", false);
    acc["expires_at"] = acc["waiting_first_connect"].get<bool>()
        ? json(nullptr) : json(now() + acc["duration_days"].get<std::int64_t>() * kDay);
}

// ---------------------------------------------------------------- verification codes

json State::issueCode(const std::string& channel, const std::string& to) {
    // Default settings are a 120-second resend wait and a 600-second code lifetime, both read from
    // db.settings.
    const auto t = now();
    const auto wait = db["settings"].value("code_wait_seconds", 120);
    // Pending codes are keyed by "channel:to", so each destination on each channel has at most one
    // live code.
    auto& pending = db["pending_codes"][channel + ":" + to];
    // Inside the resend window, and while the code is still valid, the existing code is kept and
    // the remaining wait is returned. Once either time passes, a fresh code replaces it and its
    // tries reset to 0.
    if (pending.is_object() && t < pending.value("resend_at", std::int64_t(0)) &&
        t < pending.value("expires_at", std::int64_t(0)))
        return {{"wait", pending["resend_at"].get<std::int64_t>() - t}, {"resent", false}};
    SentCode sc{channel, to, randomCode(6), t, t + db["settings"].value("code_ttl_seconds", 600)};
    pending = {{"code", sc.code}, {"expires_at", sc.expiresAt}, {"resend_at", t + wait}, {"tries", 0}};
    codes.push_back(sc);
    // The in-memory log keeps only the latest 200 sent codes, and onCode, when set, receives each
    // new one.
    if (codes.size() > 200)
        codes.erase(codes.begin());
    if (onCode)
        onCode(sc);
    return {{"wait", wait}, {"resent", true}};
}

// Checks a typed code; answers "" when it matches (and uses it up), else throws the refusal.
std::string State::checkCode(const std::string& channel, const std::string& to, const std::string& code) {
    auto& all = db["pending_codes"];
    auto it = all.find(channel + ":" + to);
    if (it == all.end() || !it->is_object())
        throw SimError("code_expired", msg::codeExpired);
    auto& p = *it;
    // Five wrong tries lock the code. This check comes before the expiry check, so a locked code
    // reports too_many_attempts until issueCode replaces it.
    if (p.value("tries", 0) >= 5)
        throw SimError("too_many_attempts", msg::tooManyAttempts);
    if (now() >= p.value("expires_at", std::int64_t(0))) {
        all.erase(it);
        throw SimError("code_expired", msg::codeExpired);
    }
    // The typed code is normalised to ASCII digits first, so Persian or Arabic-Indic input can
    // match.
    if (latinDigits(code) != p.value("code", "")) {
        p["tries"] = p.value("tries", 0) + 1;
        throw SimError("bad_code", msg::codeWrong);
    }
    // The pending entry is removed on success, so the same code cannot be used twice.
    all.erase(it);
    return {};
}

} // namespace tirvex::sim
