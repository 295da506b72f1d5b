// The panel transport against the simulator over real loopback HTTP(S): candidate bases, time-outs,
// the envelope, size cap, failures of the connection and of TLS, and the request forms.
#include "panel_sim_fixture.h"
#include "panel/panel_reading.h"
#include "support/test_util.h"

#include <QFile>
#include <QTcpServer>

namespace tirvex::test {
namespace {

using namespace std::chrono_literals;

// Expected messages in the default language; the transport gives them for a time-out, a refused or
// broken socket, a TLS failure, a wrong address and an unknown error.
const QString kTimeoutText = QStringLiteral("پاسخی از سرور نرسید؛ اینترنت را بررسی کنید.");
const QString kSocketText = QStringLiteral("اتصال به سرور برقرار نشد؛ اینترنت را بررسی کنید.");
const QString kTlsText = QStringLiteral("اتصال امن به سرور برقرار نشد.");
const QString kWrongAddressText = QStringLiteral("آدرس سرور اشتباه است یا اپ روی این پنل فعال نیست.");
const QString kUnknownText = QStringLiteral("خطای نامشخص");

json plansFields() { return json{{"action", "plans"}}; }

// Paths in the order the simulator received them.
std::vector<std::string> pathsOf(const std::vector<sim::RecordedRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& r : requests)
        out.push_back(r.path);
    return out;
}

using PanelTransport = PanelSimTest;

// The plain base answers with an HTML 404, so the client moves on to "/sub" and only
// "/sub/api/app.php" is recorded. The base that worked is kept beyond this client.
TEST_F(PanelTransport, Html404OnTheBaseFallsBackToSubAndRemembersIt) {
    sim->setBaseMode("", "html404");
    sim->setBaseMode("/sub", "ok");
    EXPECT_NO_THROW(run(api().info()));
    EXPECT_EQ(pathsOf(sim->requests()), std::vector<std::string>{"/sub/api/app.php"});

    // Every client on the same base now starts with "/sub", even once the plain base works again.
    sim->setBaseMode("", "ok");
    sim->clearRequests();
    const PanelApi other = api();
    // A later client lists the remembered "/sub" first, and both its API and file URLs use it.
    EXPECT_EQ(other._bases(), (QStringList{base() + QStringLiteral("/sub"), base()}));
    EXPECT_EQ(other.apiUrl(), base() + QStringLiteral("/sub/api/app.php"));
    EXPECT_EQ(other.fileUrl(QStringLiteral("downloads/x.exe")), base() + QStringLiteral("/sub/downloads/x.exe"));
    EXPECT_NO_THROW(run(other._post(plansFields())));
    EXPECT_EQ(pathsOf(sim->requests()), std::vector<std::string>{"/sub/api/app.php"});
}

// With "/sub" given mode "" and every answer HTML, no candidate succeeds. The last bad response
// surfaces as bad_response with the wrong-address text.
TEST_F(PanelTransport, NoCandidateAnsweringGivesTheLastBadResponse) {
    sim->setBaseMode("/sub", "");
    sim->setFault("*", fault("html"));
    const auto e = apiError(api()._post(plansFields()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("bad_response"));
    EXPECT_EQ(e->message(), kWrongAddressText);
}

// The 300 ms limit ends the call long before the 1200 ms reply. A time-out is a network failure
// with the time-out text, and it stops the search: "/sub" is never tried even though it would
// answer.
TEST_F(PanelTransport, TimeOutEndsTheCallWithoutTryingSubAndItsLateAnswerIsIgnored) {
    sim->setBaseMode("/sub", "ok");
    sim::Fault slow = fault("delay");
    slow.delayMs = 1200;
    sim->setFault("*", slow);
    const auto e = apiError(api()._post(plansFields(), 300ms));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("network"));
    EXPECT_EQ(e->message(), kTimeoutText);
    EXPECT_EQ(pathsOf(sim->requests()), std::vector<std::string>{"/api/app.php"});

    // The late (successful) answer arrives and changes nothing: no base is remembered as working.
    waitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(api()._bases().first(), base());
}

// One reply to judge: its body, its HTTP status, the ApiException code expected ("" for success)
// and the expected message.
struct EnvelopeCase {
    const char* name;
    std::string body;
    int status;
    const char* code;    // expected ApiException code, "" for success
    QString message;     // expected message
};

// Only the body decides. "success" must be the JSON true, and then data is returned even with
// status 201 or 500. A failure without a code reads as "error". A non-text code such as 7 becomes
// "7". A null message falls back to the unknown-error text. Bodies that are not a JSON object give
// bad_response with the status in the message, except that a 404 gives the wrong-address text.
TEST_F(PanelTransport, EnvelopeDecidesWhateverTheStatus) {
    const std::vector<EnvelopeCase> cases{
        {"success with 201", R"({"success":true,"data":{"a":1}})", 201, "", {}},
        {"success with 500", R"({"success":true,"data":{"a":1}})", 500, "", {}},
        {"bare success false", R"({"success":false})", 200, "error", kUnknownText},
        {"success as text is a failure", R"({"success":"true","data":{}})", 200, "error", kUnknownText},
        {"non-text code and null message", R"({"success":false,"code":7,"message":null})", 200, "7", kUnknownText},
        {"kicked with 500", R"({"success":false,"code":"kicked","message":"بیرون"})", 500, "kicked",
         QStringLiteral("بیرون")},
        {"a JSON list", "[1,2,3]", 200, "bad_response", QStringLiteral("پاسخ نامعتبر از سرور (200).")},
        {"not JSON with 502", "<html>bad gateway</html>", 502, "bad_response",
         QStringLiteral("پاسخ نامعتبر از سرور (502).")},
        {"not JSON with 404", "nope", 404, "bad_response", kWrongAddressText},
        {"malformed UTF-8", "{\"success\":true,\"data\":{\"a\":\"\xff\xfe\"}}", 200, "bad_response",
         QStringLiteral("پاسخ نامعتبر از سرور (200).")},
        {"blank body", "", 200, "bad_response", QStringLiteral("پاسخ نامعتبر از سرور (200).")},
        {"absurd nesting", std::string(100000, '['), 200, "bad_response",
         QStringLiteral("پاسخ نامعتبر از سرور (200).")},
    };
    // One candidate only, so that each answer is the one the client judges.
    sim->setBaseMode("/sub", "ok");
    // An address ending in "/sub" has a single candidate, so no fallback hides the answer.
    const PanelApi single(base() + QStringLiteral("/sub"));
    ASSERT_EQ(single._bases().size(), 1);
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty fault body means the simulator's default list, so the empty case is sent as a space.
        sim->setFault("*", answer(c.body.empty() ? " " : c.body, c.status));
        // A success when a code was expected fails on the STREQ. An exception of another type
        // escapes and fails the test.
        try {
            const json data = run(single._post(plansFields()));
            EXPECT_STREQ(c.code, "");
            EXPECT_EQ(data, json::parse(R"({"a":1})"));
        } catch (const ApiException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// A success with no data object, or with data that is not an object, is a data-shape error
// (PanelDataError), not an ApiException.
TEST_F(PanelTransport, SuccessWithoutADataObjectIsNotAnApiException) {
    for (const char* body : {R"({"success":true})", R"({"success":true,"data":[1]})"}) {
        sim->setFault("*", answer(body));
        EXPECT_THROW(run(api()._post(plansFields())), PanelDataError) << body;
    }
}

// The reply is 4096 bytes over kPanelAnswerCap; it is refused as bad_response rather than read in
// full.
TEST_F(PanelTransport, OversizedAnswerIsRefusedAsBadResponse) {
    sim->setBaseMode("/sub", "");
    sim::Fault big = fault("oversized");
    big.bytes = kPanelAnswerCap + 4096;
    sim->setFault("*", big);
    const auto e = apiError(api()._post(plansFields()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("bad_response"));
}

// A reset connection is a network failure with the socket text. Like a time-out, it stops the
// search for another candidate.
TEST_F(PanelTransport, BrokenAndRefusedConnectionsAreNetworkFailures) {
    sim->setBaseMode("/sub", "ok");
    sim->setFault("*", fault("reset"));
    auto e = apiError(api()._post(plansFields()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("network"));
    EXPECT_EQ(e->message(), kSocketText);
    // Qt sends a request once more when the connection closes before any answer; "/sub" is never tried.
    for (const std::string& path : pathsOf(sim->requests()))
        EXPECT_EQ(path, "/api/app.php");

    // Listening on a free loopback port and closing it at once leaves a port where the connection
    // is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    e = apiError(PanelApi(QStringLiteral("http://127.0.0.1:%1").arg(port))._post(plansFields()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("network"));
    EXPECT_EQ(e->message(), kSocketText);
}

// Device fields come first. An action field with the same name (app_version "9.9.9") replaces the
// value in its device position instead of adding a second key. Nested values pass through
// unchanged.
TEST_F(PanelTransport, PostBodyHoldsDeviceFieldsFirstAndActionFieldsReplaceThem) {
    json fields{{"action", "plans"}, {"app_version", "9.9.9"}, {"extra", json{{"n", 1}}}};
    EXPECT_NO_THROW(run(api()._post(fields)));
    const auto r = sim->lastRequest("plans");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->contentType, "application/json");
    EXPECT_EQ(r->body, R"({"device_id":"dev-test-1","device_model":"Model X","device_os":"Linux 6",)"
                       R"("app_version":"9.9.9","app_id":"com.tirvexnet.vpn","action":"plans","extra":{"n":1}})");
}

// info is sent as a GET with no body. "action" comes first in the query, followed by the device
// fields. The empty device_os is left out. Characters like "+", "&", "=" and spaces survive
// encoding, since the decoded parameters equal the originals.
TEST_F(PanelTransport, InfoIsAGetWithActionThenDeviceFieldsInTheQuery) {
    panelDevice() = deviceFieldsFrom(QStringLiteral("id+1 &=x"), QStringLiteral("مدل"), QString(),
                                     QStringLiteral("com.tirvexnet.vpn"));
    EXPECT_NO_THROW(run(api().info()));
    const auto r = sim->lastRequest("info");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "GET");
    EXPECT_TRUE(r->body.empty());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"action", "info"}, {"device_id", "id+1 &=x"}, {"device_model", "مدل"},
        {"app_version", "1.7.7"}, {"app_id", "com.tirvexnet.vpn"}};
    EXPECT_EQ(r->params, expected);
}

class PanelTransportTls : public PanelSimTest {
protected:
    PanelTransportTls() : PanelSimTest(true, false) {}
};

TEST_F(PanelTransportTls, HttpsNeedsATrustedCertificate) {
    // Without TIRVEX_PANEL_CA the simulator's certificate is not trusted. The call fails as
    // network with the TLS text, and no request reaches the simulator.
    qunsetenv("TIRVEX_PANEL_CA");
    auto e = apiError(api()._post(plansFields()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("network"));
    EXPECT_EQ(e->message(), kTlsText);
    EXPECT_TRUE(sim->requests().empty());

    // Trusting the simulator's own authority lets the same call through.
    QTemporaryDir dir;
    const QString pem = dir.filePath(QStringLiteral("ca.pem"));
    QFile f(pem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(sim->certificatePem()));
    f.close();
    // The variable is cleared again after the call so that later tests do not inherit the trust.
    qputenv("TIRVEX_PANEL_CA", pem.toLocal8Bit());
    EXPECT_NO_THROW(run(api()._post(plansFields())));
    qunsetenv("TIRVEX_PANEL_CA");
    EXPECT_EQ(pathsOf(sim->requests()), std::vector<std::string>{"/api/app.php"});
}

} // namespace
} // namespace tirvex::test
