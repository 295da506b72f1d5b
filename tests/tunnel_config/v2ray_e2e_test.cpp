// End to end through the real v2ray: the Xray document built for a share link runs in a v2ray
// client, a v2ray server holds the matching inbound, and an HTTP request through the client's
// authenticated SOCKS port must reach a local HTTP server through that server.
#include "support/test_util.h"
#include "tunnel/tunnel_config.h"

#include <QByteArray>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <thread>

namespace tirvex {
namespace {

using json = nlohmann::ordered_json;

// Fixed install path; SetUp skips every case when nothing is there.
const QString kV2ray = QStringLiteral("/usr/bin/v2ray");
// The same id goes into each client link and each server's clients list, so the two sides match.
const char* kUuid = "5783a3e7-e373-51cd-8642-c83782b807c5";
// The exact body the target serves; the request through both cores must return it byte for byte.
const char* kBody = "hello from behind the tunnel";

// Binding port 0 lets the OS pick a free port. The probe closes when the function returns, so the
// port is only free at that moment and v2ray must bind it afterwards.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A real HTTP server on a loopback port, in its own thread.
class HttpTarget {
public:
    // bind_to_any_port runs before the thread starts, so port is known as soon as the constructor
    // returns. listen_after_bind then blocks inside the thread.
    HttpTarget() {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBody, "text/plain");
        });
        port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~HttpTarget() {
        // stop() makes the blocking listen return, and join waits for that before the server is
        // destroyed.
        _server.stop();
        _thread.join();
    }
    int port = 0;

private:
    httplib::Server _server;
    std::thread _thread;
};

// The name also serves as the test name and decides two things: Trojan cases get a certificate,
// and Vless cases get protocol "vless".
struct Scenario {
    const char* name;
    // The share link for a server listening on 127.0.0.1:port.
    std::function<QString(int port)> link;
    // The v2ray server's inbound for that link (listen and port are added).
    std::function<json(const QString& certDir)> inbound;
};

QString b64(const QByteArray& text) {
    // URL-safe Base64 without padding, used for the vmess body and the ss user part.
    return QString::fromLatin1(text.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Builds a VLESS server inbound; the ws variant adds path /ws to match the link's path=/ws.
json vlessInbound(const char* network) {
    json inbound = {{"protocol", "vless"},
                    {"settings", {{"clients", json::array({{{"id", kUuid}}})}, {"decryption", "none"}}},
                    {"streamSettings", {{"network", network}}}};
    if (std::string(network) == "ws")
        inbound["streamSettings"]["wsSettings"] = {{"path", "/ws"}};
    return inbound;
}

const Scenario kScenarios[] = {
    {"VlessWs",
     [](int port) { return QStringLiteral("vless://%1@127.0.0.1:%2?type=ws&path=/ws&host=localhost#ws").arg(kUuid).arg(port); },
     [](const QString&) { return vlessInbound("ws"); }},
    {"VlessTcp",
     [](int port) { return QStringLiteral("vless://%1@127.0.0.1:%2?type=tcp&encryption=none").arg(kUuid).arg(port); },
     [](const QString&) { return vlessInbound("tcp"); }},
    {"Vmess",
     [](int port) {
         // The port is written as a string and tls is empty, so the client gets plain TCP with no
         // TLS.
         const json body = {{"v", "2"},   {"ps", "e2e"},  {"add", "127.0.0.1"}, {"port", std::to_string(port)},
                            {"id", kUuid}, {"aid", "0"},   {"net", "tcp"},       {"type", "none"},
                            {"tls", ""},   {"scy", "auto"}};
         return QStringLiteral("vmess://") + b64(QByteArray::fromStdString(body.dump()));
     },
     [](const QString&) {
         // alterId 0 matches the link's aid "0".
         return json{{"protocol", "vmess"}, {"settings", {{"clients", json::array({{{"id", kUuid}, {"alterId", 0}}})}}}};
     }},
    {"TrojanTlsSelfSigned",
     [](int port) { return QStringLiteral("trojan://tr0jan-pw@127.0.0.1:%1?sni=localhost&allowInsecure=1#t").arg(port); },
     [](const QString& certDir) {
         // The server presents the self-signed certificate. The link's allowInsecure=1 lets the
         // client accept it, and sni=localhost matches the certificate's CN.
         return json{{"protocol", "trojan"},
                     {"settings", {{"clients", json::array({{{"password", "tr0jan-pw"}}})}}},
                     {"streamSettings",
                      {{"network", "tcp"},
                       {"security", "tls"},
                       {"tlsSettings",
                        {{"certificates", json::array({{{"certificateFile", (certDir + "/cert.pem").toStdString()},
                                                        {"keyFile", (certDir + "/key.pem").toStdString()}}})}}}}}};
     }},
    {"Shadowsocks",
     [](int port) { return QStringLiteral("ss://%1@127.0.0.1:%2#ss").arg(b64("aes-128-gcm:ss-pw")).arg(port); },
     [](const QString&) {
         // Method and password match the link's Base64 user part "aes-128-gcm:ss-pw".
         return json{{"protocol", "shadowsocks"},
                     {"settings", {{"method", "aes-128-gcm"}, {"password", "ss-pw"}, {"network", "tcp,udp"}}}};
     }},
};

class V2rayEndToEnd : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp keeps the test body from running.
        if (!QFile::exists(kV2ray))
            GTEST_SKIP() << "v2ray is not installed (./dev build installs it)";
        ASSERT_TRUE(_dir.isValid());
    }

    void TearDown() override {
        // Any v2ray still running is killed. The QProcess objects are owned by _processes and
        // freed with the fixture.
        for (auto& p : _processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // The config is written into the temporary folder and v2ray starts on it without waiting.
    // Merged channels let readAll show stdout and stderr in failure messages.
    QProcess* startV2ray(const QString& name, const json& config) {
        const QString path = _dir.filePath(name + ".json");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(config.dump(2)));
        f.close();
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(kV2ray, {QStringLiteral("-config"), path});
        _processes.push_back(std::move(p));
        return _processes.back().get();
    }

    // Waits until the port accepts connections while the process runs.
    static bool listening(QProcess* p, int port) {
        // The wait ends early when the process exits. The final state check then turns that case
        // into false, so the result is true only if the port accepts within 15 s and v2ray is
        // still running.
        return test::waitUntil(
            [&] {
                if (p->state() == QProcess::NotRunning)
                    return true;
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
                return probe.waitForConnected(100);
            },
            std::chrono::seconds(15)) &&
               p->state() == QProcess::Running;
    }

    // Writes a 2048-bit RSA key and a self-signed certificate for CN localhost into the folder
    // that the trojan inbound reads.
    void makeCertificate() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                       "-keyout", _dir.filePath("key.pem"), "-out", _dir.filePath("cert.pem")});
        ASSERT_TRUE(openssl.waitForFinished(30000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    }

    QTemporaryDir _dir;
    std::vector<std::unique_ptr<QProcess>> _processes;
};

// GET through a SOCKS5 proxy with a user name and password; the body, or none on failure.
std::optional<QByteArray> getThroughSocks(int socksPort, const QString& user, const QString& pass, int httpPort) {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), static_cast<quint16>(socksPort),
                               user, pass));
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/hello").arg(httpPort)));
    // Each reply is limited to 10 s of transfer, and the wait below allows up to 15 s; a reply
    // still unfinished then counts as a failure.
    request.setTransferTimeout(10000);
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    test::waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(15));
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return reply->readAll();
}

TEST_P(V2rayEndToEnd, RequestReachesTheTargetThroughBothCores) {
    const Scenario& scenario = GetParam();
    // Only scenarios whose name begins with "Trojan" need the certificate.
    if (std::string(scenario.name).rfind("Trojan", 0) == 0) {
        ASSERT_NO_FATAL_FAILURE(makeCertificate());
    }

    HttpTarget target;
    ASSERT_GT(target.port, 0);
    const int serverPort = freePort();
    const int socksPort = freePort();

    json serverInbound = scenario.inbound(_dir.path());
    serverInbound["listen"] = "127.0.0.1";
    serverInbound["port"] = serverPort;
    const json serverConfig = {{"log", {{"loglevel", "warning"}}},
                               {"inbounds", json::array({serverInbound})},
                               {"outbounds", json::array({{{"protocol", "freedom"}}})}};

    VpnServer server;
    // Vless scenarios get "vless" and the rest get "other"; both must still produce an Xray
    // document, as the assertion below requires.
    server.protocol = QString::fromLatin1(scenario.name).startsWith(QLatin1String("Vless")) ? "vless" : "other";
    server.config = scenario.link(serverPort);
    const SocksCredentials socks = SocksCredentials::generate();
    // Fresh random credentials. The Xray inbound is built from them, so the request must present
    // socks.user and socks.pass.
    const ConfigContext context{TunAdapter::forSlot(0), secureHex(16), socks, {"tirvex-core", "tirvex-xray"}};
    CoreDocuments docs = configs(server, std::nullopt, std::nullopt, context);
    ASSERT_TRUE(docs.xray);
    // A copy, so the test edits below do not touch docs.
    json client = *docs.xray;
    // Adapted for the test only: a free port in place of the fixed SOCKS port, so that runs never
    // collide with a real core; and v2ray 4.34 does not know the "quic" sniffing value.
    client["inbounds"][0]["port"] = socksPort;
    client["inbounds"][0]["sniffing"]["destOverride"] = json::array({"http", "tls"});

    // Both processes start, then each port is checked while its process still runs; the output is
    // printed if either fails.
    QProcess* serverProcess = startV2ray("server", serverConfig);
    QProcess* clientProcess = startV2ray("client", client);
    ASSERT_TRUE(listening(serverProcess, serverPort)) << serverProcess->readAll().toStdString();
    ASSERT_TRUE(listening(clientProcess, socksPort)) << clientProcess->readAll().toStdString();

    const auto body = getThroughSocks(socksPort, socks.user, socks.pass, target.port);
    ASSERT_TRUE(body) << clientProcess->readAll().toStdString() << serverProcess->readAll().toStdString();
    EXPECT_EQ(*body, kBody);

    // The SOCKS hop refuses a wrong password.
    EXPECT_FALSE(getThroughSocks(socksPort, socks.user, socks.pass + "x", target.port));

    // Without the v2ray server the same request no longer gets through: it did not go direct.
    serverProcess->kill();
    serverProcess->waitForFinished(3000);
    EXPECT_FALSE(getThroughSocks(socksPort, socks.user, socks.pass, target.port));
}

// Each case is named after scenario.name, such as
// Links/V2rayEndToEnd.RequestReachesTheTargetThroughBothCores/VlessWs.
INSTANTIATE_TEST_SUITE_P(Links, V2rayEndToEnd, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tirvex
