// tirvexctl link and configs as a user runs them: output, messages and exit codes.
#include "support/test_util.h"
#include "tunnel/xray_config.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tirvex {
namespace {

using json = nlohmann::ordered_json;

// exitCode stays -1 when the tool never reports one.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class Tirvexctl : public ::testing::Test {
protected:
    // Runs the built tirvexctl with its data folder inside the temporary directory. The wait uses
    // EXPECT rather than ASSERT, so a timeout still returns whatever was captured.
    ToolRun run(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keep the data folder (slot file) of these runs out of the user's home.
        env.insert(QStringLiteral("XDG_DATA_HOME"), _dir.path());
        p.setProcessEnvironment(env);
        p.start(QDir(test::binDir()).filePath(QStringLiteral("tirvexctl")), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return ToolRun{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    // Writes doc as compact JSON into the temporary directory and returns the full path that the
    // tool is given.
    QString write(const QString& name, const json& doc) {
        QFile f(_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(doc.dump()));
        return f.fileName();
    }

    QTemporaryDir _dir;
};

TEST_F(Tirvexctl, LinkPrintsTheDocumentOrTheMessage) {
    const QString link = QStringLiteral("vless://id@h.example.com:443?type=ws&security=tls");
    const ToolRun ok = run({"link", link});
    EXPECT_EQ(ok.exitCode, 0);
    // The printed config must equal what buildXrayConfig returns in-process for the same link with
    // empty extra arguments.
    EXPECT_EQ(ok.out.trimmed(), buildXrayConfig(link, {}, {}).toUtf8());

    // A refused link gives exit code 3, an empty stdout and the message on stderr.
    const ToolRun bad = run({"link", "--en", "vless://h.example.com:443"});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_FALSE(bad.err.trimmed().isEmpty());

    // Without --en the refusal message is compared word for word.
    const ToolRun persian = run({"link", "ss://YWVzOnB3@h:1?plugin=x"});
    EXPECT_EQ(persian.exitCode, 3);
    EXPECT_EQ(QString::fromUtf8(persian.err.trimmed()), QStringLiteral("کانفیگ Shadowsocks با پلاگین پشتیبانی نمیشود."));
}

TEST_F(Tirvexctl, ConfigsPrintsBothDocuments) {
    const QString server = write("server.json", {{"id", "1"},
                                                 {"protocol", "vless"},
                                                 {"config", "vless://id@h.example.com:443?type=grpc&serviceName=s"}});
    const QString bypass = write("bypass.json", {{"domains", json::array({"domain:a.com"})}, {"cidrs", json::array({"10.0.0.0/8"})}, {"rev", "3"}});
    // Slot 2 shows up as the suffix 3 in the interface name checked below.
    const ToolRun ok = run({"configs", "--slot", "2", server, bypass});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const json out = json::parse(ok.out.toStdString());
    EXPECT_EQ(out["singbox"]["inbounds"][0]["interface_name"], "TirvexVPN-3");
    // domain:a.com from the bypass file becomes a domain_suffix entry in the last route rule, sent
    // to the direct outbound.
    EXPECT_EQ(out["singbox"]["route"]["rules"].back().dump(), R"({"domain_suffix":["a.com"],"outbound":"direct"})");
    EXPECT_EQ(out["xray"]["outbounds"][0]["streamSettings"]["grpcSettings"]["serviceName"], "s");
    EXPECT_EQ(out["xray"]["routing"]["domainStrategy"], "IPIfNonMatch");
    // The SOCKS hop's credentials match on both sides.
    EXPECT_EQ(out["singbox"]["outbounds"][0]["password"], out["xray"]["inbounds"][0]["settings"]["accounts"][0]["pass"]);

    // A WireGuard server produces no xray document. The peer address is the host part of Endpoint,
    // without the port.
    const QString wg = write("wg.json", {{"protocol", "WireGuard"},
                                         {"config", "[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\nEndpoint = 198.51.100.4:51820\n"}});
    const ToolRun wgRun = run({"configs", wg});
    ASSERT_EQ(wgRun.exitCode, 0) << wgRun.err.toStdString();
    const json wgOut = json::parse(wgRun.out.toStdString());
    EXPECT_TRUE(wgOut["xray"].is_null());
    EXPECT_EQ(wgOut["singbox"]["endpoints"][0]["peers"][0]["address"], "198.51.100.4");
}

TEST_F(Tirvexctl, ConfigsRefusesBadInput) {
    const QString badLink = write("bad.json", {{"protocol", "vmess"}, {"config", "vmess://***"}});
    const ToolRun bad = run({"configs", badLink});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_EQ(QString::fromUtf8(bad.err.trimmed()), QStringLiteral("لینک vmess نامعتبر است."));

    // Both a missing input file and slot 4 end with exit code 2, while a link the tool cannot use
    // ends with 3.
    EXPECT_EQ(run({"configs", _dir.filePath("missing.json")}).exitCode, 2);
    EXPECT_EQ(run({"configs", "--slot", "4", badLink}).exitCode, 2);
}

} // namespace
} // namespace tirvex
