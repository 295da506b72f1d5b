// The sign-in pages' test bench: the in-process panel simulator (reached through TIRVEX_PANEL_URL,
// as the pages reach the panel), a temporary store and fake UI ports.
#pragma once

#include "panel/panel_sim_fixture.h"
#include "screens/page_deps.h"
#include "store/store.h"
#include "support/test_util.h"
#include "ui/dialogs.h"
#include "ui/fake_ports.h"

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace tirvex::test {

class PageTest : public PanelSimTest {
protected:
    // Plain HTTP, the demo world (its accounts sign in).
    PageTest() : PanelSimTest(false, true) {}
    void SetUp() override {
        PanelSimTest::SetUp();
        qputenv("TIRVEX_PANEL_URL", base().toUtf8());
        store = Store::open(dir.filePath(QStringLiteral("preferences.json")));
    }
    void TearDown() override {
        qunsetenv("TIRVEX_PANEL_URL");
        PanelSimTest::TearDown();
    }

    PageDeps deps() { return PageDeps{store.get(), UiPorts{&navigator, &modals, &snacks}, &dialogs}; }

    // Requests the panel received for an action.
    int count(const std::string& action) {
        const auto all = sim->requests();
        return int(std::count_if(all.begin(), all.end(), [&](const sim::RecordedRequest& r) { return r.action == action; }));
    }
    // Links this device to a demo account, so that restore answers it.
    void linkDevice(const QString& credential = QStringLiteral("demo")) {
        run(api().service(credential, true));
        sim->clearRequests();
    }
    static QVariant prop(const PageRequest& page, const char* name) { return page.properties.value(QString::fromLatin1(name)); }
    static bool isPage(const PageRequest& page, const char* path) { return page.page == qmlUrl(QString::fromLatin1(path)); }

    QTemporaryDir dir;
    std::unique_ptr<Store> store;
    FakeNavigator navigator;
    FakeModals modals;
    FakeSnacks snacks;
    Dialogs dialogs{modals};
};

} // namespace tirvex::test
