// The Linux host services against the real system: identity, ping, links, clipboard, stopping cores.
#include "platform/host_services.h"
#include "platform/tool_run.h"
#include "support/test_util.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace tirvex;

namespace {

// Receives each URL that QDesktopServices hands over once this object is registered as the handler
// for a scheme, so a link test can see what was opened without a browser starting.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL delivered to open(), in arrival order; the link test expects exactly one entry.
    QList<QUrl> seen;
public slots:
    void open(const QUrl& url) { seen << url; }
};

// A stand-in core started for a data folder, as the supervisor would start it.
std::unique_ptr<QProcess> startStandIn(const QString& dataDir, const QByteArray& behaviour) {
    // Writes a core.json into the given folder and starts the core binary with "run -c <that file>
    // -D <folder>", the argument shape that linuxIsOwnCore matches; TIRVEX_FAKE_CORE carries the
    // comma-separated behaviour words. The process comes back still running, so each caller must
    // end or kill it. EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in
    // functions returning void.
    QFile doc(QDir(dataDir).filePath("core.json"));
    EXPECT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write(R"({"experimental":{"clash_api":{"external_controller":"127.0.0.1:1","secret":"s"}}})");
    doc.close();
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TIRVEX_FAKE_CORE", QString::fromLatin1(behaviour));
    p->setProcessEnvironment(env);
    p->start(QDir(test::binDir()).filePath("core/tirvex-core"), {"run", "-c", doc.fileName(), "-D", dataDir});
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
}

} // namespace

TEST(LinuxHost, IdentityComesFromTheSystem) {
    HostServices& host = hostServices();
    // machineId must equal the trimmed contents of /etc/machine-id when that file is readable;
    // where it cannot be opened, only the other identity rules are checked.
    const QString id = QCoro::waitFor(host.machineId());
    QFile f("/etc/machine-id");
    if (f.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(id, QString::fromLatin1(f.readAll()).trimmed());
    }
    // The fallback identity is "linux-" followed by the host name, e.g. "linux-box" for a host
    // named "box".
    EXPECT_EQ(host.fallbackMachineId(), QStringLiteral("linux-") + host.hostName());
    EXPECT_FALSE(host.osName().isEmpty());
    EXPECT_EQ(host.coreExecutableName(), QStringLiteral("tirvex-core"));
    EXPECT_EQ(host.xrayExecutableName(), QStringLiteral("tirvex-xray"));
    EXPECT_TRUE(host.coreFolder().endsWith(QStringLiteral("/core")));
}

TEST(LinuxHost, DataFolderIsCreatedUnderTheUsersDataHome) {
    QTemporaryDir home;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME points at a temporary folder and is restored before any check, so a failed
    // expectation cannot leave the variable changed for later tests.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString folder = hostServices().dataFolder();
    qputenv("XDG_DATA_HOME", old);
    // The data folder is "TirvexVPN" under XDG_DATA_HOME, and dataFolder creates it as well as
    // naming it.
    EXPECT_EQ(folder, QDir(home.path()).filePath("TirvexVPN"));
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(LinuxHost, PingToolMeasuresLoopbackAndFailsQuietly) {
    if (QStandardPaths::findExecutable("ping").isEmpty())
        GTEST_SKIP() << "no ping tool";
    // A loopback ping that gives no value is taken to mean the environment forbids ICMP, so the
    // test skips instead of failing.
    const auto ms = QCoro::waitFor(hostServices().pingTool(QStringLiteral("127.0.0.1")));
    if (!ms)
        GTEST_SKIP() << "ping is not permitted here";
    EXPECT_GE(*ms, 0);
    EXPECT_LT(*ms, 2000);
    // Names under the .invalid top-level domain never resolve, so the tool must give no value
    // rather than an error or a hang.
    EXPECT_FALSE(QCoro::waitFor(hostServices().pingTool(QStringLiteral("no-such-host.invalid"))).has_value());
}

TEST(LinuxHost, LinksGoToTheDesktopHandlerAndTextToTheClipboard) {
    LinkCatcher catcher;
    // Routing https to the catcher keeps openLink from starting a real browser; the handler is
    // removed before the checks so a failure cannot leave it registered.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    EXPECT_TRUE(hostServices().openLink(QUrl("https://example.com/a")));
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(catcher.seen[0], QUrl("https://example.com/a"));

    // Non-ASCII text checks that copyText puts the whole Unicode string on the clipboard.
    hostServices().copyText(QStringLiteral("کد دعوت 123"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("کد دعوت 123"));
}

TEST(LinuxHost, NoWindowMeansNoImageDialog) {
    EXPECT_TRUE(QCoro::waitFor(hostServices().pickImageFile()).isEmpty());
}

TEST(LinuxHost, InterruptStopsACoreThatListensAndNotOneThatIgnoresIt) {
    QTemporaryDir dir;
    auto polite = startStandIn(dir.path(), "never-ready");
    QThread::msleep(100); // let it install its signal handling
    // With "never-ready" the process ends on interrupt within 4 seconds with a normal exit and
    // code 0, and interruptCore reports true.
    EXPECT_TRUE(QCoro::waitFor(hostServices().interruptCore(polite.get(), std::chrono::seconds(4))));
    EXPECT_EQ(polite->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(polite->exitCode(), 0);

    auto stubborn = startStandIn(dir.path(), "never-ready,ignore-sigint");
    QThread::msleep(100);
    // With "ignore-sigint" the process outlives the 500 ms limit, so interruptCore reports false
    // and leaves it running, and the test kills it itself.
    EXPECT_FALSE(QCoro::waitFor(hostServices().interruptCore(stubborn.get(), std::chrono::milliseconds(500))));
    EXPECT_EQ(stubborn->state(), QProcess::Running);
    stubborn->kill();
    stubborn->waitForFinished(2000);
}

TEST(LinuxHost, StrayCoresOfOurDataFolderAreEndedOthersAreLeft) {
    QTemporaryDir ours;
    QTemporaryDir theirs;
    // mine ignores SIGINT yet has to end, while other belongs to a different data folder and has
    // to survive.
    auto mine = startStandIn(ours.path(), "never-ready,ignore-sigint");
    auto other = startStandIn(theirs.path(), "never-ready");
    QThread::msleep(100);
    QCoro::waitFor(hostServices().endStrayCores(ours.path()));
    // The check polls for up to 3 s instead of expecting the process to be gone the moment
    // endStrayCores returns.
    EXPECT_TRUE(test::waitUntil([&] { return mine->state() == QProcess::NotRunning; }, std::chrono::seconds(3)));
    // CrashExit shows the process was ended by a signal and did not exit on its own, which it
    // could not do on an interrupt.
    EXPECT_EQ(mine->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(other->state(), QProcess::Running);
    other->kill();
    other->waitForFinished(2000);
}

TEST(LinuxHost, ReleasingAddressesThatAreNotThereIsHarmless) {
    // Documentation-range addresses that no interface here carries: nothing is touched and the
    // job ends well within its limit.
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(hostServices().releaseAddresses({"192.0.2.201", "192.0.2.205"}));
    // The 10-second bound only shows the job does not hang; no interface state is inspected.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(LinuxHost, ToolRunsGiveOutputOrNothing) {
    // On success runTool gives the tool's standard output as raw bytes.
    const auto out = QCoro::waitFor(runTool("sh", {"-c", "printf hello"}, std::chrono::seconds(5)));
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, QByteArray("hello"));
    // A tool that cannot start and one that overruns its limit both give nothing, without delay.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(QCoro::waitFor(runTool("/no/such/tool", {}, std::chrono::seconds(5))).has_value());
    EXPECT_FALSE(QCoro::waitFor(runTool("sleep", {"5"}, std::chrono::milliseconds(200))).has_value());
    // The sleep alone would take 5 s, so 2.5 s in total shows that the 200 ms limit cut it short
    // and that the missing tool failed at once.
    EXPECT_LT(clock.elapsed(), 2500);
}

#include "linux_host_test.moc"
