// Shared pieces of the tunnel runtime tests.
#include "runtime_fixture.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace tirvex::test {

// Listening on port 0 lets the system pick an unused loopback port; the server closes on return,
// so the port is free only at that moment and another process may take it first.
quint16 freePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The cores live in the core subfolder of the build's bin directory.
QString standInPath(const QString& name) { return QDir(binDir()).filePath(QStringLiteral("core/") + name); }

std::unique_ptr<QProcess> startStandInCore(const QString& dataDir, quint16 port, const QString& secret,
                                           const QByteArray& behaviour) {
    // The document is written before the process starts because the core is pointed at it with -c.
    QFile doc(QDir(dataDir).filePath("core.json"));
    EXPECT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write(QStringLiteral(R"({"experimental":{"clash_api":{"external_controller":"127.0.0.1:%1","secret":"%2"}}})")
                  .arg(port)
                  .arg(secret)
                  .toUtf8());
    doc.close();
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The behaviour reaches the child through TIRVEX_FAKE_CORE, and an empty value parses as no
    // misbehaviour.
    env.insert("TIRVEX_FAKE_CORE", QString::fromLatin1(behaviour));
    p->setProcessEnvironment(env);
    p->start(standInPath("tirvex-core"), {"run", "-c", doc.fileName(), "-D", dataDir});
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
}

} // namespace tirvex::test
