// Supervisor scenarios with the stand-in cores: readiness, every failure message, stopping, races
// between connects and disconnects, logs and the files the engine writes.
#include "platform/platform_text.h"
#include "runtime_fixture.h"
#include "support/test_util.h"
#include "tunnel/core_control.h"
#include "tunnel/win_vpn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tirvex;
using namespace std::chrono_literals;

namespace {

const QString kVless =
    QStringLiteral("vless://0b6f2a43-6f0e-4a0b-9a51-2c3b8a0a1f11@127.0.0.1:443?type=tcp&security=none#t");

// Servers differ only in id and title unless given a link or protocol, so each outcome can be told
// apart by serverId.
VpnServer server(const QString& id, const QString& config = kVless, const QString& protocol = "vless") {
    VpnServer s;
    s.id = id;
    s.title = QStringLiteral("Server ") + id;
    s.protocol = protocol;
    s.host = QStringLiteral("127.0.0.1");
    s.port = 443;
    s.config = config;
    return s;
}

// A file that cannot be opened reads as empty, so checks on absent logs see an empty string.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Stand-in cores of this data folder that are still running.
int coresRunningFor(const QString& dataDir) {
    // Walks /proc, so this count works only on Linux; entries whose files cannot be opened, such
    // as processes that just ended, are skipped.
    int n = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/" + entry + "/comm");
        QFile cmdline("/proc/" + entry + "/cmdline");
        QFile stat("/proc/" + entry + "/stat");
        if (!comm.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray st = stat.readAll();
        // The state letter sits two characters after the last ')' of stat, which stays correct
        // when the command name contains parentheses; zombies (Z) have already exited and are not
        // counted.
        if (st.mid(st.lastIndexOf(')') + 2, 1) == "Z")
            continue;
        QStringList args;
        // cmdline is NUL-separated and ends in a NUL, which adds one empty last argument.
        for (const QByteArray& a : cmdline.readAll().split('\0'))
            args << QString::fromUtf8(a);
        // linuxIsOwnCore decides from name, arguments and data folder whether the process is one
        // of the two cores for this folder, so cores of other folders are not counted.
        if (platform_text::linuxIsOwnCore(QString::fromUtf8(comm.readAll()).trimmed(), args,
                                          {"tirvex-core", "tirvex-xray"}, dataDir))
            ++n;
    }
    return n;
}

class EnvGuard {
public:
    // The variable is set for the guard's scope and unset afterwards; cores started inside the
    // scope inherit it.
    EnvGuard(const char* name, const QByteArray& value) : _name(name) { qputenv(name, value); }
    ~EnvGuard() { qunsetenv(_name); }

private:
    const char* _name;
};

class WinVpnTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        // Each test gets its own data folder and a fresh control port through fastOptions.
        engine = makeEngine(fastOptions());
    }
    void TearDown() override {
        // Disconnecting before destruction lets the engine stop its own cores; afterwards no core
        // for this folder may outlive 3 s.
        if (engine)
            QCoro::waitFor(engine->disconnect());
        engine.reset();
        EXPECT_TRUE(noCoresLeft());
    }

    WinVpn::Options fastOptions() {
        WinVpn::Options o;
        o.coreFolder = QDir(test::binDir()).filePath("core");
        o.dataFolder = data.path();
        o.controlPort = test::freePort();
        // With a 50 ms poll, 20 polls give one attempt about 1 s and the last attempt 40 polls,
        // about 2 s; interruptWait of 1500 ms is the lower bound the ignore-sigint test measures.
        o.pollInterval = 50ms;
        o.settleWait = 100ms;
        o.retryWait = 50ms;
        o.interruptWait = 1500ms;
        o.forcedWait = 1000ms;
        o.attemptPolls = 20;
        o.lastAttemptPolls = 40;
        return o;
    }

    std::unique_ptr<WinVpn> makeEngine(WinVpn::Options o) {
        auto e = std::make_unique<WinVpn>(std::move(o));
        // Every emitted state is recorded in order so tests can compare the whole status sequence.
        QObject::connect(e.get(), &WinVpn::stateChanged, [this](const VpnState& s) { states.push_back(s); });
        return e;
    }

    std::vector<VpnStatus> statuses() const {
        std::vector<VpnStatus> out;
        for (const auto& s : states)
            out.push_back(s.status);
        return out;
    }

    bool noCoresLeft() const {
        // Polling rather than checking once, because ended processes take time to leave /proc.
        return test::waitUntil([this] { return coresRunningFor(data.path()) == 0; }, 3s);
    }

    QString log(const QString& name) const { return QDir(data.path()).filePath(name); }

    QTemporaryDir data;
    std::unique_ptr<WinVpn> engine;
    std::vector<VpnState> states;
};

} // namespace

TEST_F(WinVpnTest, ReadyOnTheFirstAttemptThenDisconnects) {
    QCoro::waitFor(engine->connect(server("a"), std::nullopt, "Tirvex"));
    // connect returns after its outcome is published, so exactly two states are expected; on
    // failure the last error is printed.
    ASSERT_EQ(statuses(), (std::vector{VpnStatus::connecting, VpnStatus::connected})) << states.back().error->toStdString();
    EXPECT_EQ(states[0].serverId, QString("a"));
    EXPECT_EQ(states[1].label, QString("Tirvex · Server a"));
    ASSERT_TRUE(states[1].since.has_value());
    EXPECT_LE(states[1].since->secsTo(QDateTime::currentDateTime()), 5);
    EXPECT_EQ(engine->state().status, VpnStatus::connected);

    // The counters come from the core and grow.
    const auto t1 = QCoro::waitFor(engine->traffic());
    // 30 ms gives the core's counters time to grow between the two reads.
    QThread::msleep(30);
    const auto t2 = QCoro::waitFor(engine->traffic());
    ASSERT_TRUE(t1 && t2);
    EXPECT_GT(t2->downloadTotal, t1->downloadTotal);
    EXPECT_GT(t2->uploadTotal, t1->uploadTotal);

    // Documents: compact, owner-only, carrying the secrets; the logs carry neither secret.
    for (const char* doc : {"core.json", "xray.json"}) {
        const QFileInfo info(log(doc));
        ASSERT_TRUE(info.exists()) << doc;
        // Masking off the user bits must leave exactly owner read and write, so no group, other or
        // execute bit is set.
        EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << doc;
        // No newline means both documents are written compact.
        EXPECT_FALSE(readAll(log(doc)).contains('\n')) << doc;
    }
    EXPECT_TRUE(readAll(log("core.json")).contains(controlSecret()));
    const QString coreLog = readAll(log("core.log"));
    const QString xrayLog = readAll(log("xray.log"));
    // Each attempt opens with a header line carrying its number, so a first-try success starts
    // both logs with the header for attempt 1.
    EXPECT_TRUE(coreLog.startsWith(QStringLiteral("===== تلاش 1 — "))) << coreLog.toStdString();
    EXPECT_TRUE(coreLog.contains("stand-in core started"));
    EXPECT_TRUE(xrayLog.startsWith(QStringLiteral("===== تلاش 1 — ")));
    for (const QString& secret : {controlSecret(), socksCredentials().pass}) {
        EXPECT_FALSE(coreLog.contains(secret));
        EXPECT_FALSE(xrayLog.contains(secret));
    }

    states.clear();
    QCoro::waitFor(engine->disconnect());
    EXPECT_EQ(statuses(), (std::vector{VpnStatus::disconnecting, VpnStatus::disconnected}));
    // After disconnect the state equals a default VpnState and traffic gives nothing.
    EXPECT_EQ(engine->state(), VpnState{});
    EXPECT_FALSE(QCoro::waitFor(engine->traffic()).has_value());
    EXPECT_TRUE(noCoresLeft());
    // A second disconnect changes nothing.
    states.clear();
    QCoro::waitFor(engine->disconnect());
    // Already disconnected, a second call emits no state at all.
    EXPECT_TRUE(states.empty());
}

TEST_F(WinVpnTest, FailedAttemptsEndWithTheRightMessage) {
    struct Case {
        QByteArray behaviour;
        QString message;
        int attempts;
    };
    const QString coreLogPath = QDir::toNativeSeparators(log("core.log"));
    // Every behaviour fails all three attempts; the early exit puts code 7 in its message, the
    // other three end with the timeout message, and each names the core log in native separators.
    const std::vector<Case> cases{
        // A fatal line fails the attempt at the next poll although the port answers.
        {"fatal", QStringLiteral("اتصال در زمان مقرر برقرار نشد؛ لاگ: ") + coreLogPath, 3},
        // Exiting early on every attempt: the message carries the code.
        {"exit=7", QStringLiteral("هستهی اتصال متوقف شد (کد 7). لاگ: ") + coreLogPath, 3},
        {"never-ready", QStringLiteral("اتصال در زمان مقرر برقرار نشد؛ لاگ: ") + coreLogPath, 3},
        {"version-status=503", QStringLiteral("اتصال در زمان مقرر برقرار نشد؛ لاگ: ") + coreLogPath, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour.toStdString());
        // Removing both logs makes the header count start at zero for this case.
        QCoro::waitFor(engine->disconnect()); // leaves the previous case's error state
        states.clear();
        QFile::remove(log("core.log"));
        QFile::remove(log("core.prev.log"));
        // The guard lives inside the loop so each behaviour applies only to its own connect.
        EnvGuard env("TIRVEX_FAKE_CORE", c.behaviour);
        QCoro::waitFor(engine->connect(server("b"), std::nullopt, "Tirvex"));
        ASSERT_EQ(statuses(), (std::vector{VpnStatus::connecting, VpnStatus::error}));
        EXPECT_EQ(states.back().error, c.message);
        EXPECT_EQ(states.back().serverId, QString("b"));
        EXPECT_EQ(readAll(log("core.log")).count(QStringLiteral("===== تلاش ")), c.attempts);
        EXPECT_TRUE(readAll(log("core.log")).contains(QStringLiteral("===== تلاش 3 — ")));
        EXPECT_TRUE(noCoresLeft());
    }
}

TEST_F(WinVpnTest, ReadyLateWithinTheBudgetConnects) {
    // 400 ms is well inside the first attempt's 20 polls of 50 ms, so one header is logged.
    EnvGuard env("TIRVEX_FAKE_CORE", "ready-after=400");
    QCoro::waitFor(engine->connect(server("c"), std::nullopt, "Tirvex"));
    EXPECT_EQ(statuses(), (std::vector{VpnStatus::connecting, VpnStatus::connected}));
    EXPECT_EQ(readAll(log("core.log")).count(QStringLiteral("===== تلاش ")), 1);
}

TEST_F(WinVpnTest, ACoreIgnoringInterruptIsEndedByForce) {
    // With SIGINT ignored, disconnect waits out the 1500 ms interrupt wait, 1400 allowing timer
    // slack, before the core is ended by force.
    EnvGuard env("TIRVEX_FAKE_CORE", "ignore-sigint");
    QCoro::waitFor(engine->connect(server("d"), std::nullopt, "Tirvex"));
    ASSERT_EQ(engine->state().status, VpnStatus::connected);
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(engine->disconnect());
    EXPECT_GE(clock.elapsed(), 1400); // the whole interrupt wait passed
    EXPECT_EQ(engine->state().status, VpnStatus::disconnected);
    EXPECT_TRUE(noCoresLeft());
}

TEST_F(WinVpnTest, DisconnectDuringTheReadinessWaitPublishesNoError) {
    engine = makeEngine([this] {
        auto o = fastOptions();
        o.pollInterval = 250ms; // the engine's own poll interval
        return o;
    }());
    EnvGuard env("TIRVEX_FAKE_CORE", "never-ready");
    bool connectDone = false;
    // The connect is started without being awaited and runs on as later waitFor calls pump the
    // event loop.
    [](WinVpn* e, bool* done) -> QCoro::Task<> {
        co_await e->connect(server("e"), std::nullopt, "Tirvex");
        *done = true;
    }(engine.get(), &connectDone);
    // Two running processes mean both cores started; the 300 ms pause lets at least one 250 ms
    // poll pass.
    ASSERT_TRUE(test::waitUntil([&] { return coresRunningFor(data.path()) == 2; }, 5s));
    QThread::msleep(300);
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(engine->disconnect());
    ASSERT_TRUE(test::waitUntil([&] { return connectDone; }, 2s));
    // Finishing in under 1.5 s shows the readiness wait was cut short, and the pending connect
    // publishes no error state.
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(statuses(), (std::vector{VpnStatus::connecting, VpnStatus::disconnecting, VpnStatus::disconnected}));
    EXPECT_EQ(readAll(log("core.log")).count(QStringLiteral("===== تلاش ")), 1);
    EXPECT_TRUE(noCoresLeft());
}

TEST_F(WinVpnTest, OnlyTheSecondOfTwoQuickConnectsPublishesAnOutcome) {
    bool firstDone = false;
    // The first connect is left running while the second is awaited; only one connected or error
    // state may appear, and it must belong to second.
    [](WinVpn* e, bool* done) -> QCoro::Task<> {
        co_await e->connect(server("first"), std::nullopt, "Tirvex");
        *done = true;
    }(engine.get(), &firstDone);
    QCoro::waitFor(engine->connect(server("second"), std::nullopt, "Tirvex"));
    ASSERT_TRUE(test::waitUntil([&] { return firstDone; }, 5s));
    int outcomes = 0;
    for (const auto& s : states) {
        if (s.status == VpnStatus::connected || s.status == VpnStatus::error) {
            ++outcomes;
            EXPECT_EQ(s.serverId, QString("second"));
        }
    }
    EXPECT_EQ(outcomes, 1);
    EXPECT_EQ(engine->state().status, VpnStatus::connected);
    EXPECT_EQ(engine->state().serverId, QString("second"));
}

TEST_F(WinVpnTest, ConnectWhileConnectedStopsTheOldCoresFirstAndKeepsOnePreviousLog) {
    QCoro::waitFor(engine->connect(server("f"), std::nullopt, "Tirvex"));
    ASSERT_EQ(engine->state().status, VpnStatus::connected);
    const QString firstLog = readAll(log("core.log"));
    states.clear();
    QCoro::waitFor(engine->connect(server("g"), std::nullopt, "Tirvex"));
    // Reconnecting passes through disconnecting and disconnected before connecting again.
    EXPECT_EQ(statuses(), (std::vector{VpnStatus::disconnecting, VpnStatus::disconnected, VpnStatus::connecting,
                                       VpnStatus::connected}));
    // The first connect's log moved to .prev.log as a whole (its end was written when it stopped).
    EXPECT_TRUE(readAll(log("core.prev.log")).startsWith(firstLog));
    EXPECT_EQ(readAll(log("core.log")).count(QStringLiteral("===== تلاش ")), 1);
    QCoro::waitFor(engine->connect(server("h"), std::nullopt, "Tirvex"));
    // After a third connect the rotation still keeps exactly one previous log per core.
    const QStringList logs = QDir(data.path()).entryList({"*.log"}, QDir::Files, QDir::Name);
    EXPECT_EQ(logs, (QStringList{"core.log", "core.prev.log", "xray.log", "xray.prev.log"}));
}

TEST_F(WinVpnTest, ACoreDyingWhileConnectedIsReportedByName) {
    // TIRVEX_FAKE_XRAY affects only the Xray core, which exits with 5 after 1200 ms, after
    // readiness; the error names Xray and its code and points at the data folder, not one log.
    EnvGuard env("TIRVEX_FAKE_XRAY", "exit=5,exit-after=1200");
    QCoro::waitFor(engine->connect(server("i"), std::nullopt, "Tirvex"));
    ASSERT_EQ(engine->state().status, VpnStatus::connected);
    ASSERT_TRUE(test::waitUntil([&] { return engine->state().status == VpnStatus::error; }, 5s));
    EXPECT_EQ(engine->state().error,
              QStringLiteral("Xray متوقف شد (کد 5). لاگ: ") + QDir::toNativeSeparators(data.path()));
    EXPECT_EQ(engine->state().serverId, QString("i"));
    EXPECT_TRUE(noCoresLeft());
}

TEST_F(WinVpnTest, MissingCoresAndBadLinksFailAtOnce) {
    QTemporaryDir emptyCores;
    engine = makeEngine([&] {
        auto o = fastOptions();
        o.coreFolder = emptyCores.path();
        return o;
    }());
    // With an empty core folder the connect fails with the reinstall message.
    QCoro::waitFor(engine->connect(server("j"), std::nullopt, "Tirvex"));
    EXPECT_EQ(states.back().error,
              QStringLiteral("فایلهای هستهی اتصال کنار برنامه پیدا نشد؛ برنامه را دوباره نصب کنید."));

    // Only the sing-box core present: the missing Xray core shows as a failed start.
    QFile::copy(test::standInPath("tirvex-core"), QDir(emptyCores.path()).filePath("tirvex-core"));
    QCoro::waitFor(engine->connect(server("k"), std::nullopt, "Tirvex"));
    ASSERT_EQ(states.back().status, VpnStatus::error);
    // A start failure has a fixed prefix followed by detail.
    EXPECT_TRUE(states.back().error->startsWith(QStringLiteral("اتصال برقرار نشد: "))) << states.back().error->toStdString();

    states.clear();
    // A fresh engine with the normal core folder; the broken link fails before any core runs, so
    // no core.log is written.
    engine = makeEngine(fastOptions());
    QCoro::waitFor(engine->connect(server("l", "vless://broken"), std::nullopt, "Tirvex"));
    ASSERT_EQ(statuses(), (std::vector{VpnStatus::connecting, VpnStatus::error}));
    EXPECT_FALSE(states.back().error->isEmpty());
    EXPECT_FALSE(QFile::exists(log("core.log")));
}
