// Start-up's background refresh of the sign-in information from the panel (the simulator).
#include "i18n/i18n.h"
#include "panel_sim_fixture.h"
#include "shell/current_info.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/test_util.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTcpServer>

namespace tirvex::test {
namespace {

class PanelStartup : public PanelSimTest {
protected:
    void TearDown() override {
        qunsetenv("TIRVEX_PANEL_URL");
        I18n::instance().set(false);
        PanelSimTest::TearDown();
    }
    bool start(const QString& panelUrl) {
        qputenv("TIRVEX_PANEL_URL", panelUrl.toUtf8());
        window.resize(460, 880);
        return run(startApp(HostContext{&engine, &window, {}, prefs(), {}}));
    }
    QString prefs() const { return dir.filePath(QStringLiteral("preferences.json")); }
    // A cached sign-in information that differs from the simulator's.
    void cacheInfo() {
        auto store = Store::open(prefs());
        store->setInfo(json{{"title", "cached"}, {"langs", {"fa"}}});
        store->setLang(QStringLiteral("en"));
    }

    QTemporaryDir dir;
    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(PanelStartup, FreshInfoReplacesTheCacheAndAppliesTheLanguage) {
    sim->patchSettings(json{{"title", "fresh"}, {"langs", {"fa", "en"}}});
    cacheInfo();
    ASSERT_TRUE(start(base()));
    // The cached information is in force at once; the panel's answer follows in the background.
    EXPECT_TRUE(waitUntil([] { return currentInfoRaw() && currentInfoRaw()->value("title", "") == "fresh"; }));
    // English was stored as the wish; the fresh answer offers it, so it takes effect right away.
    EXPECT_TRUE(I18n::instance().english());
    EXPECT_EQ(appStore()->infoJson()->value("title", ""), "fresh");
    EXPECT_EQ(sim->lastRequest("info")->method, "GET");
}

TEST_F(PanelStartup, FailingRefreshKeepsTheCachedInformation) {
    cacheInfo();
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    ASSERT_TRUE(start(closed));
    waitUntil([] { return false; }, std::chrono::milliseconds(800));
    ASSERT_TRUE(currentInfoRaw());
    EXPECT_EQ(currentInfoRaw()->value("title", ""), "cached");
    EXPECT_EQ(appStore()->infoJson()->value("title", ""), "cached");
    EXPECT_FALSE(I18n::instance().english());
}

} // namespace
} // namespace tirvex::test
