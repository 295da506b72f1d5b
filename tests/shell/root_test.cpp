// The root: start-up into an offscreen window, first-screen choice, language-keyed rebuild, exit hook.
#include "i18n/apply_lang.h"
#include "i18n/i18n.h"
#include "panel/device_fields.h"
#include "shell/startup.h"
#include "shell/tirvex_app.h"
#include "shell/tunnel_hooks.h"
#include "store/store.h"
#include "support/test_util.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <QTimer>

using namespace tirvex;
using json = nlohmann::ordered_json;

namespace {

// Filled by collectWarnings and cleared in each SetUp, so a test that checks it is empty sees only
// the messages logged since its own set-up.
QStringList g_warnings;
// Installed as the Qt message handler for the length of each test. It stores the text of each
// message whose type compares at or above QtWarningMsg and drops the rest.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type >= QtWarningMsg)
        g_warnings << msg;
}

// A tunnel that is up until disconnect has been awaited for a while.
class SlowTunnel final : public TunnelHooks {
public:
    // Points at the fixture's tunnelUp flag, so the test can see when disconnect() has finished.
    bool* up;
    explicit SlowTunnel(bool* flag) : up(flag) {}
    QCoro::Task<> cleanup() override { co_return; }
    QCoro::Task<QMap<QString, QString>> device() override {
        co_return QMap<QString, QString>{{"id", "wtest"}, {"model", "PC t"}, {"os", "Linux"}, {"app_id", "com.tirvexnet.vpn"}};
    }
    void onLink(std::function<void(const QString&)>) override {}
    QCoro::Task<std::optional<QString>> takeLink() override { co_return std::nullopt; }
    // Waits 150 ms on a timer before clearing the flag. Any close that is not held back until this
    // task ends would hide the window while the flag is still true.
    QCoro::Task<> disconnect() override {
        QTimer timer;
        timer.start(150);
        co_await timer;
        *up = false;
    }
};

// Each test gets a fresh engine, window and temporary preferences folder. The app itself is only
// started when a test calls start() or calls startApp directly.
class RootTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString prefs() const { return dir.filePath("preferences.json"); }
    QQmlEngine engine;
    QQuickWindow window;
    // Starts true and is cleared only by SlowTunnel::disconnect, so it tells whether the tunnel
    // was taken down.
    bool tunnelUp = true;

    void SetUp() override {
        // The background refresh of the sign-in information goes to a port where nothing listens.
        qputenv("TIRVEX_PANEL_URL", "http://127.0.0.1:9");
        g_warnings.clear();
        qInstallMessageHandler(collectWarnings);
        // Replaces the tunnel hooks before every test, so each SlowTunnel writes to the current
        // fixture's flag.
        setTunnelHooks(std::make_unique<SlowTunnel>(&tunnelUp));
    }
    // Puts the default message handler back, so later tests in the same process do not write into
    // g_warnings.
    void TearDown() override { qInstallMessageHandler(nullptr); }

    // Blocks on the start-up task and returns its result. The fifth HostContext field is left
    // empty here; BrokenRootReportsFailure fills it with a root URL that does not exist.
    bool start() {
        window.resize(460, 880);
        return QCoro::waitFor(startApp(HostContext{&engine, &window, {}, prefs(), {}}));
    }
    // Searches the visual tree: pages are items below the window's content item.
    QQuickItem* find(const char* name) { return findIn(window.contentItem(), QString::fromLatin1(name)); }
    // Depth-first, parent before children, and returns the first item whose objectName matches. It
    // gives null when nothing in the subtree matches.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* hit = findIn(child, name))
                return hit;
        return nullptr;
    }
};

TEST_F(RootTest, FirstRunShowsWelcomeAndFillsDeviceFields) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(find("welcomePage"));
    EXPECT_FALSE(find("homePage"));
    // The first three values and app_id come from SlowTunnel::device(), renamed from id, model and
    // os to device_id, device_model and device_os.
    DeviceFields expected{{"device_id", "wtest"}, {"device_model", "PC t"}, {"device_os", "Linux"},
                          {"app_version", "1.7.7"}, {"app_id", "com.tirvexnet.vpn"}};
    EXPECT_EQ(panelDevice(), expected);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

TEST_F(RootTest, CredentialWithoutPayloadStillShowsWelcome) {
    {
        auto s = Store::open(prefs());
        // The inner block closes the store before start() opens the same file.
        s->saveLogin("CODE", json{{"servers", json::array()}}); // no service object: no usable payload
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(find("welcomePage"));
}

TEST_F(RootTest, PayloadThatIsNotARecordShowsWelcome) {
    {
        auto s = Store::open(prefs());
        // Unlike the case above, this payload has a service object. Only servers being a string
        // sets it apart from the payload that shows the home page below.
        s->saveLogin("CODE", json{{"service", {{"status", "active"}}}, {"servers", "not a list"}});
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(find("welcomePage"));
}

TEST_F(RootTest, SignedInWithPayloadShowsHome) {
    {
        auto s = Store::open(prefs());
        s->saveLogin("CODE", json{{"service", {{"status", "active"}}}});
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(find("homePage"));
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

TEST_F(RootTest, LanguageChangeRebuildsTheTreeAndDirection) {
    ASSERT_TRUE(start());
    // QPointer becomes null once the old welcome page is destroyed, which is how the wait below
    // finds out that the tree was rebuilt.
    QPointer<QQuickItem> before = find("welcomePage");
    ASSERT_TRUE(before);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    appStore()->setLang("en");
    applyLang(*appStore(), json{{"langs", {"fa", "en"}}});
    ASSERT_TRUE(I18n::instance().english());
    // waitUntil also sends deferred deletes, so an old tree released through deleteLater can
    // actually go away inside this loop.
    ASSERT_TRUE(test::waitUntil([&] { return before.isNull(); }));
    QQuickItem* after = find("welcomePage");
    ASSERT_TRUE(after);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(TirvexApp::instance().localeName(), "en");
    // I18n is a process-wide instance, so English is switched off again to keep later tests on the
    // default language.
    I18n::instance().set(false);
}

TEST_F(RootTest, CloseWaitsForTheTunnelToGoDown) {
    ASSERT_TRUE(start());
    window.show();
    bool closedWhileUp = false;
    // Records whether the window was ever hidden while SlowTunnel still reported the tunnel as up.
    QObject::connect(&window, &QWindow::visibleChanged, [&](bool visible) {
        if (!visible && tunnelUp)
            closedWhileUp = true;
    });
    // The first close is refused while disconnect runs. The window is expected to hide on its own
    // once the 150 ms wait has cleared tunnelUp.
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the first close request is held back";
    ASSERT_TRUE(test::waitUntil([&] { return !window.isVisible(); }));
    EXPECT_FALSE(tunnelUp);
    EXPECT_FALSE(closedWhileUp);
}

TEST_F(RootTest, BrokenRootReportsFailure) {
    window.resize(460, 880);
    const bool ok = QCoro::waitFor(
        startApp(HostContext{&engine, &window, {}, prefs(), QUrl("qrc:/qt/qml/Tirvex/shell/NoSuchRoot.qml")}));
    EXPECT_FALSE(ok);
}

} // namespace
