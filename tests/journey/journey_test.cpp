// A new user's first journey through the real screens, offscreen: a fresh store opens on the
// welcome page, the connect button gets the free trial from the panel simulator, the home page
// connects by itself with the stand-in cores, shows the traffic line, and disconnects.
#include "../panel/panel_sim_fixture.h"
#include "screens/home/home_controller.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/test_util.h"
#include "tunnel/vpn.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tirvex;
using json = nlohmann::ordered_json;

namespace {

QStringList g_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type >= QtWarningMsg && !msg.contains(QLatin1String("XDG_RUNTIME_DIR")))
        g_warnings << msg;
}

QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* hit = findIn(child, name))
            return hit;
    return nullptr;
}

// Clicks the middle of an item as a user would.
void click(QQuickWindow& window, QQuickItem* item) {
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

class Journey : public test::PanelSimTest {
protected:
    Journey() : PanelSimTest(false, false) {}
    void SetUp() override {
        PanelSimTest::SetUp();
        ASSERT_TRUE(data.isValid());
        // The tunnel's data folder (logs, core documents) goes into a folder of this test.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("TIRVEX_PANEL_URL", base().toUtf8());
        g_warnings.clear();
        qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override {
        QCoro::waitFor(Vpn::disconnect());
        qInstallMessageHandler(nullptr);
        qunsetenv("TIRVEX_PANEL_URL");
        PanelSimTest::TearDown();
    }
    QQuickItem* find(const char* name) { return findIn(window.contentItem(), QString::fromLatin1(name)); }
    QString textOf(const char* name) {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    QTemporaryDir dir;
    QTemporaryDir data;
    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(Journey, WelcomeTrialHomeConnectedTrafficDisconnect) {
    window.resize(460, 880);
    ASSERT_TRUE(QCoro::waitFor(startApp(HostContext{&engine, &window, {}, dir.filePath("preferences.json"), {}})));
    window.show();

    // Welcome: the panel offers the trial once the page has loaded its information.
    ASSERT_TRUE(test::waitUntil([&] { return find("welcomePage") && find("connectButton"); }));
    ASSERT_TRUE(test::waitUntil([&] { return requestsFor("info") > 0; }));
    test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    click(window, find("connectButton"));

    // Home, connecting by itself to the selected server.
    ASSERT_TRUE(test::waitUntil([&] { return find("homePage") != nullptr; }, std::chrono::seconds(15)));
    auto* home = qobject_cast<HomeController*>(find("homePage")->property("controller").value<QObject*>());
    ASSERT_TRUE(home);
    auto store = Store::open(dir.filePath("preferences.json"));
    EXPECT_TRUE(store->loggedIn());
    ASSERT_TRUE(test::waitUntil([&] { return home->statusName() == QLatin1String("connected"); },
                                std::chrono::seconds(60)))
        << home->statusName().toStdString() << " " << home->vpnState().error.value_or(QString()).toStdString();

    // Connected: the status line, the duration and, once the counters were read, the traffic line.
    EXPECT_TRUE(test::waitUntil([&] { return find("trafficLine") != nullptr; }, std::chrono::seconds(10)));
    EXPECT_FALSE(textOf("downText").isEmpty());
    EXPECT_FALSE(textOf("durationLabel").isEmpty());

    // Disconnect with the same button.
    click(window, find("connectButton"));
    EXPECT_TRUE(test::waitUntil([&] { return home->statusName() == QLatin1String("disconnected"); },
                                std::chrono::seconds(30)));
    EXPECT_FALSE(find("trafficLine"));
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

TEST_F(Journey, SignedInUserOpensOnHomeAndConnectsWithTheButton) {
    {
        json created = sim->control("account.create", json::object());
        auto store = Store::open(dir.filePath("preferences.json"));
        store->saveLogin(QString::fromStdString(created["credential"].get<std::string>()), created["payload"]);
    }
    window.resize(460, 880);
    ASSERT_TRUE(QCoro::waitFor(startApp(HostContext{&engine, &window, {}, dir.filePath("preferences.json"), {}})));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return find("homePage") && find("connectButton"); }));
    auto* home = qobject_cast<HomeController*>(find("homePage")->property("controller").value<QObject*>());
    ASSERT_TRUE(home);
    test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(home->statusName(), QStringLiteral("disconnected")); // no auto-connect on a plain start
    click(window, find("connectButton"));
    ASSERT_TRUE(test::waitUntil([&] { return home->statusName() == QLatin1String("connected"); },
                                std::chrono::seconds(60)))
        << home->statusName().toStdString() << " " << home->vpnState().error.value_or(QString()).toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return find("trafficLine") != nullptr; }, std::chrono::seconds(10)));
    click(window, find("connectButton"));
    EXPECT_TRUE(test::waitUntil([&] { return home->statusName() == QLatin1String("disconnected"); },
                                std::chrono::seconds(30)));
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

} // namespace
