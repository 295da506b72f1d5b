// The facade: fixed answers, device identity, ping, image picking, links, clipboard and Bypass.
#include "store/store.h"
#include "tunnel/bypass.h"
#include "tunnel/vpn.h"
#include "platform/host_services.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tirvex;

namespace {

// Host services that record what the facade asks of the system.
class FakeHost : public HostServices {
public:
    QString coreExecutableName() const override { return "tirvex-core"; }
    QString xrayExecutableName() const override { return "tirvex-xray"; }
    QString coreFolder() const override { return {}; }
    QString dataFolder() const override { return {}; }
    // Counting calls lets a test prove the identity asks for the machine id once; the value is
    // whatever machine holds at that moment.
    QCoro::Task<QString> machineId() override {
        ++machineIdCalls;
        co_return machine;
    }
    QString fallbackMachineId() const override { return "win-" + hostName(); }
    QString hostName() const override { return "DESK-01"; }
    QString osName() const override { return "Windows 11"; }
    // Each host handed to the system tool is recorded and the answer is always 42, so a 42 result
    // proves the tool path was taken.
    QCoro::Task<std::optional<int>> pingTool(QString host) override {
        pinged << host;
        co_return 42;
    }
    QCoro::Task<QString> pickImageFile() override { co_return picked; }
    // openWorks lets a test make the system refuse a link that the facade has already accepted.
    bool openLink(const QUrl& url) override {
        opened << url;
        return openWorks;
    }
    void copyText(const QString& text) override { copied << text; }
    // Interrupt reports failure, exit codes pass through unchanged and the cleanup hooks do
    // nothing, so no real process or address is touched.
    QCoro::Task<bool> interruptCore(QProcess*, std::chrono::milliseconds) override { co_return false; }
    int exitCodeOf(int code, bool) const override { return code; }
    QCoro::Task<> endStrayCores(QString) override { co_return; }
    QCoro::Task<> releaseAddresses(QStringList) override { co_return; }

    QString machine;
    int machineIdCalls = 0;
    QStringList pinged;
    QString picked;
    QList<QUrl> opened;
    bool openWorks = true;
    QStringList copied;
};

class VpnFacadeTest : public ::testing::Test {
protected:
    // The fake replaces the host services for the test and the old ones are kept to be restored;
    // resetDevice drops any cached identity so each test starts without one.
    void SetUp() override {
        auto owned = std::make_unique<FakeHost>();
        host = owned.get();
        previous = setHostServices(std::move(owned));
        Vpn::resetDevice();
    }
    // Restoring the saved services and clearing the cache again leaves later tests as they would
    // be without this fixture.
    void TearDown() override {
        setHostServices(std::move(previous));
        Vpn::resetDevice();
    }
    FakeHost* host = nullptr;
    std::unique_ptr<HostServices> previous;
};

// Only host, port and protocol are set, the fields ping reads.
VpnServer pingTarget(const QString& host, qint64 port, const QString& protocol = "vless") {
    VpnServer s;
    s.host = host;
    s.port = port;
    s.protocol = protocol;
    return s;
}

} // namespace

// Fixed answers on this platform: no hardware string, no bypass apps, an "all" split with no apps,
// no background process and no pending link; onLink must not call its handler when registered.
TEST_F(VpnFacadeTest, FixedAnswers) {
    EXPECT_TRUE(Vpn::isWindows);
    EXPECT_TRUE(Vpn::prepare());
    EXPECT_EQ(Vpn::hw(), QString());
    EXPECT_EQ(Vpn::abi(), QString("windows"));
    EXPECT_TRUE(Vpn::bypassApps().isEmpty());
    EXPECT_EQ(Vpn::getSplit(), (std::pair<QString, QStringList>{"all", {}}));
    EXPECT_FALSE(Vpn::bgProcess());
    EXPECT_FALSE(QCoro::waitFor(Vpn::takeLink()).has_value());
    bool called = false;
    Vpn::onLink([&](const QString&) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(VpnFacadeTest, DeviceIdentityIsComputedOnce) {
    // With an empty machine id the fallback "win-DESK-01" is used, and the id becomes w followed
    // by that text without hyphens, giving wwinDESK01.
    host->machine = "";
    const auto first = QCoro::waitFor(Vpn::device());
    EXPECT_EQ(first.value("id"), QString("wwinDESK01"));
    EXPECT_EQ(first.value("model"), QString("PC DESK-01"));
    EXPECT_EQ(first.value("os"), QString("Windows 11"));
    EXPECT_EQ(first.value("app_id"), QString("com.tirvexnet.vpn"));
    // Changing the machine id afterwards has no effect: the cached result returns and machineId
    // ran once. After resetDevice the id is w plus the GUID with its hyphens removed.
    host->machine = "6d3a1c5e-8f0b-4b61-9c2d-0e1f2a3b4c5d";
    EXPECT_EQ(QCoro::waitFor(Vpn::device()), first);
    EXPECT_EQ(host->machineIdCalls, 1);
    Vpn::resetDevice();
    EXPECT_EQ(QCoro::waitFor(Vpn::device()).value("id"), QString("w6d3a1c5e8f0b4b619c2d0e1f2a3b4c5d"));
}

TEST_F(VpnFacadeTest, PingUsesTcpOrTheSystemTool) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    // A listening port gives a TCP connect time of zero or more.
    const auto ms = QCoro::waitFor(Vpn::ping(pingTarget("127.0.0.1", listening.serverPort())));
    ASSERT_TRUE(ms.has_value());
    EXPECT_GE(*ms, 0);
    quint16 closed = 0;
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        closed = s.serverPort();
    }
    EXPECT_FALSE(QCoro::waitFor(Vpn::ping(pingTarget("127.0.0.1", closed))).has_value());
    EXPECT_TRUE(host->pinged.isEmpty());

    // WireGuard, or a server without a port, goes to the ping tool; an option-like host never does.
    EXPECT_EQ(QCoro::waitFor(Vpn::ping(pingTarget("10.0.0.1", 51820, "wireguard"))), 42);
    EXPECT_EQ(QCoro::waitFor(Vpn::ping(pingTarget("vpn.example.com", 0))), 42);
    // A host starting with a hyphen, or an empty host, gives no answer without reaching the tool,
    // so pinged holds only the two accepted hosts.
    EXPECT_FALSE(QCoro::waitFor(Vpn::ping(pingTarget("-t", 0))).has_value());
    EXPECT_FALSE(QCoro::waitFor(Vpn::ping(pingTarget("", 443))).has_value());
    EXPECT_EQ(host->pinged, (QStringList{"10.0.0.1", "vpn.example.com"}));
}

TEST_F(VpnFacadeTest, PickedImagesUpToSixMebibytes) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return f.fileName();
    };
    // The limit is 6 MiB inclusive: 6 × 1024 × 1024 = 6291456 bytes is read, one byte more is
    // refused, and a missing path or a directory gives nothing.
    const QString fits = write("fits.png", 6291456);
    const QString tooBig = write("big.png", 6291457);
    EXPECT_EQ(Vpn::readImage(fits)->size(), 6291456);
    EXPECT_FALSE(Vpn::readImage(tooBig).has_value());
    EXPECT_FALSE(Vpn::readImage(dir.filePath("missing.png")).has_value());
    EXPECT_FALSE(Vpn::readImage(dir.path()).has_value());

    // The picked path is trimmed of surrounding spaces and CR/LF before reading, and a blank pick
    // gives nothing.
    host->picked = "  " + write("small.jpg", 3) + "\r\n";
    EXPECT_EQ(QCoro::waitFor(Vpn::pickImage()), std::optional<QByteArray>("xxx"));
    host->picked = "   ";
    EXPECT_FALSE(QCoro::waitFor(Vpn::pickImage()).has_value());
}

TEST_F(VpnFacadeTest, OnlySafeLinksReachTheSystem) {
    // https and tg links reach openLink; a file: URL and a UNC path are refused before the host
    // sees them, so opened ends with two entries.
    EXPECT_TRUE(QCoro::waitFor(Vpn::openUrl("https://pay.example.com/o/1")));
    EXPECT_TRUE(QCoro::waitFor(Vpn::openUrl("tg://resolve?domain=tirvex")));
    EXPECT_FALSE(QCoro::waitFor(Vpn::openUrl("file:///C:/Windows/System32/cmd.exe")));
    EXPECT_FALSE(QCoro::waitFor(Vpn::openUrl("\\\\evil\\share\\x.exe")));
    EXPECT_EQ(host->opened.size(), 2);
    // When the host reports failure, openUrl returns false even for an accepted link.
    host->openWorks = false;
    EXPECT_FALSE(QCoro::waitFor(Vpn::openUrl("https://example.com")));

    // share hands the text to the host's clipboard unchanged.
    QCoro::waitFor(Vpn::share("TIRVEX-CODE"));
    EXPECT_EQ(host->copied, QStringList{"TIRVEX-CODE"});
}

TEST(BypassTest, ActiveNeedsThePanelTheSwitchAndAList) {
    QTemporaryDir dir;
    auto store = Store::open(dir.filePath("prefs.json"));
    // The fields are enabled, defaultOn and a revision; active needs enabled and a stored list,
    // the user's stored switch overrides defaultOn, and enabled false turns it off whatever the
    // switch says.
    BypassMeta meta{true, true, "r1"};
    EXPECT_FALSE(Bypass::active(*store, meta)); // no list stored
    store->setBypassData(BypassData{{"example.com"}, {"10.0.0.0/8"}, {}, "r1"});
    EXPECT_TRUE(Bypass::active(*store, meta));   // the panel's default applies
    store->setBypassOn(false);
    EXPECT_FALSE(Bypass::active(*store, meta));  // the user's choice wins
    meta.defaultOn = false;
    store->setBypassOn(true);
    EXPECT_TRUE(Bypass::active(*store, meta));
    meta.enabled = false;
    EXPECT_FALSE(Bypass::active(*store, meta)); // whatever the user chose
}

TEST(BypassTest, SyncFetchesOnlyAMissingOrOutdatedList) {
    QTemporaryDir dir;
    auto store = Store::open(dir.filePath("prefs.json"));
    int fetches = 0;
    bool fail = false;
    const Bypass::Fetch fetch = [&]() -> QCoro::Task<BypassData> {
        // Counter and flag are passed as parameters because a coroutine copies its parameters into
        // its frame, while captures of this temporary lambda would be gone once it returns; fail
        // is read at call time.
        return [](int* n, bool failing) -> QCoro::Task<BypassData> {
            ++*n;
            if (failing)
                throw std::runtime_error("network");
            co_return BypassData{{"a.example"}, {}, {}, "r2"};
        }(&fetches, fail);
    };
    // sync fetches only when the list is offered and either none is stored or the stored revision
    // differs; a thrown fetch does not reach the caller and the stored r2 list stays.
    QCoro::waitFor(Bypass::sync(store.get(), BypassMeta{false, true, "r2"}, fetch));
    EXPECT_EQ(fetches, 0); // not offered
    QCoro::waitFor(Bypass::sync(store.get(), BypassMeta{true, true, "r2"}, fetch));
    EXPECT_EQ(fetches, 1);
    ASSERT_TRUE(store->bypassData().has_value());
    EXPECT_EQ(store->bypassData()->rev, QString("r2"));
    QCoro::waitFor(Bypass::sync(store.get(), BypassMeta{true, true, "r2"}, fetch));
    EXPECT_EQ(fetches, 1); // same revision: not fetched again
    fail = true;
    QCoro::waitFor(Bypass::sync(store.get(), BypassMeta{true, true, "r3"}, fetch));
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(store->bypassData()->rev, QString("r2")); // a failure keeps the stored list
}
