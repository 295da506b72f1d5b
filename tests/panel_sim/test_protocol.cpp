// The simulator's protocol side: envelope, bad requests, candidate bases, faults, TLS, concurrency.
#include "sim_fixture.h"

#include <QTemporaryDir>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <set>
#include <thread>

namespace tirvex::sim::test {
namespace {

// The info action is the one request fetched with GET. The test checks that every settings key the
// client reads is present in `data`. It also checks that the recorded request keeps the query
// parameters in the order they were sent, with `%20` decoded to a space.
TEST_F(SimTest, InfoIsAGetWhoseQueryIsRecordedInOrder) {
    httplib::Client cli(sim.baseUrl());
    auto res = cli.Get("/api/app.php?action=info&device_id=pc-1&device_model=Box%20One&app_version=1.7.7");
    ASSERT_TRUE(res);
    const auto env = json::parse(res->body);
    ASSERT_TRUE(env["success"].get<bool>()) << res->body;
    for (const char* key : {"login_mode", "title", "trial", "shop", "email", "wallet", "tickets", "promo_code", "sms",
                            "sms_recover", "referral", "langs", "lang_default", "plan_names_en", "update"})
        EXPECT_TRUE(env["data"].contains(key)) << key;
    // `lastRequest` gives the latest recorded exchange for the named action, or nothing if there
    // is none. For a GET, `params` holds the parsed query string rather than a JSON body.
    const auto r = sim.lastRequest("info");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "GET");
    // A vector of pairs, not a map, so the order of the parameters and any repeated key are part
    // of what is compared.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"action", "info"}, {"device_id", "pc-1"}, {"device_model", "Box One"}, {"app_version", "1.7.7"}};
    EXPECT_EQ(r->params, want);
}

// Every malformed request must get `success` false, the listed code and a non-empty message. The
// closing stamp call shows the server still answers normally after the whole series.
TEST_F(SimTest, BadRequestsGetAFailureEnvelopeAndServingGoesOn) {
    struct Case {
        const char* name;
        std::string body;
        std::string code;
    };
    // Anything malformed in structure or type gets `bad_request`. Only a well-formed request
    // naming no known action gets `unknown_action`. Byte counts must be non-negative JSON
    // integers: both "5" as text and -5 are refused. Flags must be JSON booleans. A legal document
    // name outside the known set is refused.
    const std::vector<Case> cases = {
        {"not JSON", "{\"action\": ", "bad_request"},
        {"not an object", "[\"service\"]", "bad_request"},
        {"invalid UTF-8", std::string("{\"action\":\"legal\",\"doc\":\"\xff\xfe\"}"), "bad_request"},
        {"no action", R"({"device_id":"d"})", "bad_request"},
        {"action not text", R"({"device_id":"d","action":7})", "bad_request"},
        {"unknown action", R"({"device_id":"d","action":"teleport"})", "unknown_action"},
        {"missing field", R"({"device_id":"d","action":"order.status"})", "bad_request"},
        {"ill-typed field", R"({"device_id":"d","action":"order.status","code":5})", "bad_request"},
        {"integer as text", R"({"device_id":"d","action":"report","credential":"demo","rx":"5","tx":0})", "bad_request"},
        {"negative bytes", R"({"device_id":"d","action":"report","credential":"demo","rx":-5,"tx":0})", "bad_request"},
        {"flag as text", R"({"device_id":"d","action":"service","credential":"demo","login":"true"})", "bad_request"},
        {"unknown legal document", R"({"device_id":"d","action":"legal","doc":"../etc"})", "bad_request"},
    };
    for (const auto& c : cases) {
        const auto env = raw(c.body);
        EXPECT_EQ(env.value("success", true), false) << c.name << ": " << env.dump();
        EXPECT_EQ(env.value("code", ""), c.code) << c.name;
        EXPECT_FALSE(env.value("message", "").empty()) << c.name;
    }
    // GET is accepted only for info. A GET of service and a PUT of plans both get `bad_method`,
    // still in a JSON envelope.
    httplib::Client cli(sim.baseUrl());
    auto res = cli.Get("/api/app.php?action=service&credential=demo");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body).value("code", ""), "bad_method");
    auto put = cli.Put("/api/app.php", R"({"action":"plans"})", "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(json::parse(put->body).value("code", ""), "bad_method");
    // `count` on the data object confirms a normal answer carrying `stamp` still arrives after all
    // the bad requests.
    EXPECT_EQ(ok("stamp", {{"credential", "demo"}}).count("stamp"), 1u);
}

TEST_F(SimTest, RawBodyIsKeptByteForByte) {
    const std::string body =
        R"({"device_id":"d9","device_model":"M","action":"promo.check","plan_id":1,"code":"OFF20"})";
    const auto env = raw(body);
    EXPECT_TRUE(env.value("success", false)) << env.dump();
    // The OFF20 code on plan 1 takes 30000 off and leaves 120000 to pay, so plan 1's price here is
    // 30000 + 120000 = 150000, matching the order tests.
    EXPECT_EQ(env["data"]["off"], 30000);
    EXPECT_EQ(env["data"]["final"], 120000);
    const auto r = sim.lastRequest("promo.check");
    ASSERT_TRUE(r);
    // Compared as an exact string, so a test can check how a client serialised its body, not just
    // what it meant.
    EXPECT_EQ(r->body, body);
    EXPECT_EQ(r->contentType, "application/json");
    EXPECT_EQ(r->outcome, "ok");
}

// `setBaseMode` with an empty prefix targets the root base. `html404` makes it answer 404 with an
// HTML page, while `/sub` still speaks the protocol. `/panel` answers 404 until its own mode is
// set to ok.
TEST_F(SimTest, ABaseCanAnswerHtml404WhileItsSubVariantSpeaksTheProtocol) {
    sim.setBaseMode("", "html404");
    httplib::Client cli(sim.baseUrl());
    auto root = cli.Post("/api/app.php", R"({"action":"plans","device_id":"d"})", "application/json");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 404);
    // `rfind` from position 0 is a prefix test: the body must start with the doctype.
    EXPECT_EQ(root->body.rfind("<!DOCTYPE html>", 0), 0u);
    const auto sub = raw(R"({"action":"plans","device_id":"d"})", "/sub/api/app.php");
    EXPECT_TRUE(sub.value("success", false)) << sub.dump();
    auto other = cli.Post("/panel/api/app.php", R"({"action":"plans"})", "application/json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    sim.setBaseMode("/panel", "ok");
    EXPECT_TRUE(raw(R"({"action":"plans","device_id":"d"})", "/panel/api/app.php").value("success", false));
}

// Each case arms a fault for service through the control API with `times` 1. It checks the faulty
// answer and that the outcome is recorded as `fault:` plus the kind. Then it checks that the very
// next call is normal again.
TEST_F(SimTest, BodyFaultsAnswerWhatTheyPromiseThenWearOff) {
    struct Case {
        const char* name;
        json fault;
        std::function<void(const httplib::Result&)> check;
    };
    // `html` sets the status it is given. `not_object` sends `body` verbatim. `error500` builds an
    // envelope from `code` and `message`, or sends a hand-made body with an optional status.
    // `oversized` pads the answer to exactly `bytes` bytes yet keeps it valid JSON. `wrong_types`
    // keeps success but swaps the types of servers, service and rev.
    const std::vector<Case> cases = {
        {"html", {{"kind", "html"}, {"status", 502}}, [](const httplib::Result& r) {
             EXPECT_EQ(r->status, 502);
             EXPECT_NE(r->body.find("<html>"), std::string::npos);
         }},
        {"not_object", {{"kind", "not_object"}, {"body", "\"just text\""}}, [](const httplib::Result& r) {
             EXPECT_EQ(r->status, 200);
             EXPECT_TRUE(json::parse(r->body).is_string());
         }},
        {"error500", {{"kind", "error500"}, {"code", "kicked"}, {"message", "خارج شدید"}}, [](const httplib::Result& r) {
             EXPECT_EQ(r->status, 500);
             const auto env = json::parse(r->body);
             EXPECT_EQ(env["success"], false);
             EXPECT_EQ(env["code"], "kicked");
             EXPECT_EQ(env["message"], "خارج شدید");
         }},
        {"error500 with a hand-made body", {{"kind", "error500"}, {"status", 503}, {"body", R"({"success":false})"}},
         [](const httplib::Result& r) {
             EXPECT_EQ(r->status, 503);
             EXPECT_EQ(r->body, R"({"success":false})");
         }},
        {"oversized", {{"kind", "oversized"}, {"bytes", 300000}}, [](const httplib::Result& r) {
             EXPECT_EQ(r->body.size(), 300000u);
             EXPECT_TRUE(json::parse(r->body)["success"].get<bool>());
         }},
        {"wrong_types", {{"kind", "wrong_types"}}, [](const httplib::Result& r) {
             const auto env = json::parse(r->body);
             ASSERT_TRUE(env["success"].get<bool>());
             EXPECT_TRUE(env["data"]["servers"].is_string());
             EXPECT_TRUE(env["data"]["service"].is_array());
             EXPECT_TRUE(env["data"]["rev"].is_string());
         }},
    };
    httplib::Client cli(sim.baseUrl());
    const std::string body = R"({"device_id":"d","action":"service","credential":"demo"})";
    for (const auto& c : cases) {
        json f = c.fault;
        f["action"] = "service";
        f["times"] = 1;
        sim.control("fault", f);
        auto res = cli.Post("/api/app.php", body, "application/json");
        ASSERT_TRUE(res) << c.name;
        c.check(res);
        // For the html case the recorded outcome is `fault:html`. Only `lastRequest` distinguishes
        // a fault from a genuine answer.
        EXPECT_EQ(sim.lastRequest("service")->outcome, std::string("fault:") + f["kind"].get<std::string>());
        // The fault applied once; the next call is normal again.
        auto again = cli.Post("/api/app.php", body, "application/json");
        ASSERT_TRUE(again);
        EXPECT_EQ(json::parse(again->body)["data"]["service"]["status"], "active") << c.name;
    }
}

// `"*"` covers every action. A fault set for one action wins over it for that action only, while
// stamp still gets the catch-all. `clearFaults` removes both. An unknown kind makes `control`
// throw `SimError`.
TEST_F(SimTest, FaultsForEveryActionAndForOneAction) {
    sim.setFault("*", Fault{.kind = "html"});
    // An html fault body is not JSON, so `raw` wraps it as `not_json` instead of failing to parse.
    EXPECT_TRUE(call("plans").contains("not_json"));
    sim.setFault("plans", Fault{.kind = "error500", .code = "app_blocked"});
    EXPECT_EQ(call("plans").value("code", ""), "app_blocked");
    EXPECT_TRUE(call("stamp").contains("not_json")); // the catch-all still holds for others
    sim.clearFaults();
    EXPECT_TRUE(call("plans").value("success", false));
    EXPECT_THROW(sim.control("fault", {{"action", "x"}, {"kind", "explode"}}), SimError);
}

// Each fault fires once and leaves no reply. `reset` drops the connection. `delay` of 1500 ms
// outlasts the 200 ms read timeout. `hang` holds the request until it is released.
TEST_F(SimTest, ConnectionFaultsBreakTheExchange) {
    httplib::Client cli(sim.baseUrl());
    const std::string body = R"({"device_id":"d","action":"stamp"})";

    sim.setFault("stamp", Fault{.kind = "reset", .times = 1});
    auto reset = cli.Post("/api/app.php", body, "application/json");
    EXPECT_FALSE(reset);

    sim.setFault("stamp", Fault{.kind = "delay", .delayMs = 1500, .times = 1});
    httplib::Client impatient(sim.baseUrl());
    impatient.set_read_timeout(0, 200000);
    EXPECT_FALSE(impatient.Post("/api/app.php", body, "application/json"));

    sim.setFault("stamp", Fault{.kind = "hang", .times = 1});
    EXPECT_FALSE(impatient.Post("/api/app.php", body, "application/json"));
    // Frees the request still held by the hang fault before the normal call that proves serving
    // resumed.
    sim.releaseHeld();

    auto fine = cli.Post("/api/app.php", body, "application/json");
    ASSERT_TRUE(fine);
    EXPECT_TRUE(json::parse(fine->body)["success"].get<bool>());
}

// A hang fault with no `times` keeps holding the request. `stop` must still return, and the held
// client must see a transport error rather than any reply.
TEST(PanelSimLifecycle, StopEndsARequestThatIsHeldForever) {
    PanelSim sim;
    ASSERT_TRUE(sim.start());
    sim.setFault("*", Fault{.kind = "hang"});
    std::atomic<bool> answered{false};
    std::thread client([&] {
        httplib::Client cli(sim.baseUrl());
        cli.set_read_timeout(60, 0);
        auto res = cli.Post("/api/app.php", R"({"action":"plans"})", "application/json");
        answered = static_cast<bool>(res);
    });
    // Polls until the simulator has recorded the request, so `stop` runs while the request is held
    // rather than before it arrives.
    while (sim.requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sim.stop();
    client.join();
    EXPECT_FALSE(answered);
}

// The simulator generates a certificate and exposes it as PEM. A client whose store holds only
// that certificate connects with verification on. A client pointed at a missing CA file must fail
// the handshake.
TEST(PanelSimTls, ServesHttpsWithACertificateAClientCanTrust) {
    PanelSim sim(Options{.tls = true});
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    ASSERT_EQ(sim.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
    const auto pem = sim.certificatePem();
    ASSERT_NE(pem.find("BEGIN CERTIFICATE"), std::string::npos);

    // The BIO is only needed for parsing and is freed at once. The store keeps its own reference
    // to the certificate, so `cert` is freed after it is added.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(cert, nullptr);
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, cert);
    X509_free(cert);

    httplib::SSLClient trusting("127.0.0.1", sim.port());
    trusting.set_ca_cert_store(store);
    trusting.enable_server_certificate_verification(true);
    auto res = trusting.Get("/api/app.php?action=info&device_id=tls-1");
    ASSERT_TRUE(res) << static_cast<int>(res.error());
    EXPECT_TRUE(json::parse(res->body)["success"].get<bool>());

    httplib::SSLClient stranger("127.0.0.1", sim.port());
    stranger.set_ca_cert_path("/nonexistent.pem");
    stranger.enable_server_certificate_verification(true);
    auto refused = stranger.Get("/api/app.php?action=info");
    EXPECT_FALSE(refused);
    sim.stop();
}

// 8 threads send 10 trial requests each, every one from a distinct device id. All 80 must succeed
// with 80 different credentials, and the request log must hold exactly 80 trial entries.
TEST_F(SimTest, ManyClientsAtOnceEachGetTheirOwnCoherentAnswer) {
    constexpr int kThreads = 8, kEach = 10;
    std::mutex mu;
    std::set<std::string> credentials;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client cli(sim.baseUrl());
            for (int i = 0; i < kEach; ++i) {
                const json body = {{"device_id", "par-" + std::to_string(t) + "-" + std::to_string(i)},
                                   {"action", "trial"}};
                auto res = cli.Post("/api/app.php", body.dump(), "application/json");
                if (!res) {
                    ++failures;
                    continue;
                }
                const auto env = json::parse(res->body);
                if (!env.value("success", false)) {
                    ++failures;
                    continue;
                }
                // The set is shared by all threads, so each insert happens under `mu`. The failure
                // counter is atomic and needs no lock.
                std::lock_guard lock(mu);
                credentials.insert(env["data"]["credential"].get<std::string>());
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(credentials.size(), std::size_t(kThreads * kEach));
    // `control("requests")` filtered by action returns the recorded log. Its size proves no
    // concurrent request was lost.
    EXPECT_EQ(sim.control("requests", {{"action", "trial"}})["requests"].size(), std::size_t(kThreads * kEach));
}

// The `/_sim/` endpoints drive the simulator over HTTP. A verdict set for key demo refuses both
// live and service with its code. An unknown verdict code gets 400, an unknown endpoint 404. An
// empty code clears the verdict.
TEST_F(SimTest, ControlApiOverHttpSwitchesVerdicts) {
    httplib::Client cli(sim.baseUrl());
    auto set = cli.Post("/_sim/verdict", R"({"key":"demo","code":"kicked"})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(refused("live", {{"credential", "demo"}}), "kicked");
    EXPECT_EQ(refused("service", {{"credential", "demo"}}), "kicked");
    auto bad = cli.Post("/_sim/verdict", R"({"key":"demo","code":"nonsense"})", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    auto unknown = cli.Post("/_sim/teleport", "{}", "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // The reply is not checked here; the successful live call that follows shows the verdict is
    // gone.
    cli.Post("/_sim/verdict", R"({"key":"demo","code":""})", "application/json");
    EXPECT_TRUE(call("live", {{"credential", "demo"}}).value("success", false));
}

// With `stateFile` set, state survives a restart. The device keeps its trial credential, so
// restore finds it, and a second trial is still refused as `trial_used`.
TEST(PanelSimState, StateFileKeepsTheWorldAcrossRuns) {
    QTemporaryDir dir;
    const auto file = dir.filePath("state.json").toStdString();
    std::string credential;
    {
        PanelSim sim(Options{.stateFile = file});
        ASSERT_TRUE(sim.start());
        httplib::Client cli(sim.baseUrl());
        auto res = cli.Post("/api/app.php", R"({"device_id":"keep-1","action":"trial"})", "application/json");
        ASSERT_TRUE(res);
        credential = json::parse(res->body)["data"]["credential"];
        // The first simulator is stopped and, at the end of the scope, destroyed before a second
        // one loads the same file.
        sim.stop();
    }
    PanelSim again(Options{.stateFile = file});
    ASSERT_TRUE(again.start());
    httplib::Client cli(again.baseUrl());
    auto restored = cli.Post("/api/app.php", R"({"device_id":"keep-1","action":"restore"})", "application/json");
    ASSERT_TRUE(restored);
    EXPECT_EQ(json::parse(restored->body)["data"]["credential"], credential);
    auto trial = cli.Post("/api/app.php", R"({"device_id":"keep-1","action":"trial"})", "application/json");
    EXPECT_EQ(json::parse(trial->body)["code"], "trial_used");
}

} // namespace
} // namespace tirvex::sim::test
