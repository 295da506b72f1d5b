// A home page controller wired to fake UI ports, a fake tunnel, a temporary store and the
// in-process panel simulator, with an account already signed in.
#pragma once

#include "../panel/panel_sim_fixture.h"
#include "../ui/fake_ports.h"
#include "fake_tunnel.h"
#include "screens/home/home_controller.h"
#include "store/store.h"
#include "../support/test_util.h"
#include "ui/dialogs.h"

#include <QTemporaryDir>
#include <memory>

namespace tirvex::test {

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

// Runs a task without a value to its end; rethrows what it raised.
inline void run(QCoro::Task<> task) {
    std::exception_ptr error;
    QCoro::waitFor(captureVoid(std::move(task), &error));
    if (error)
        std::rethrow_exception(error);
}

class HomeFixture : public PanelSimTest {
protected:
    HomeFixture() : PanelSimTest(false, false) {}

    void SetUp() override {
        PanelSimTest::SetUp();
        qputenv("TIRVEX_PANEL_URL", base().toUtf8());
        ASSERT_TRUE(dir.isValid());
        store = Store::open(dir.filePath(QStringLiteral("prefs.json")));
        clock = QDateTime::currentDateTimeUtc();
    }
    void TearDown() override {
        home.reset();
        qunsetenv("TIRVEX_PANEL_URL");
        PanelSimTest::TearDown();
    }

    // Creates an account on the panel and signs this device in with it; answers the credential.
    QString signIn(json fields = json::object()) {
        json created = sim->control("account.create", fields);
        credential = QString::fromStdString(created["credential"].get<std::string>());
        store->saveLogin(credential, created["payload"]);
        return credential;
    }
    // Signs in with a payload made by the test (no panel involved).
    void signInWith(const json& payload) {
        credential = QStringLiteral("local-cred");
        store->saveLogin(credential, payload);
    }

    HomeDeps deps() {
        HomeDeps d;
        d.store = store.get();
        d.ports = UiPorts{&navigator, &modals, &snacks};
        d.dialogs = &dialogs;
        d.tunnel = &tunnel;
        d.now = [this] { return clock; };
        return d;
    }
    HomeController& make() {
        home = std::make_unique<HomeController>(deps());
        // What the page's start-up does first; tests that do not start the page still need it.
        home->_ensureSelection();
        return *home;
    }

    QStringList snackTexts() const {
        QStringList out;
        for (const auto& s : snacks.shown)
            out.append(s.text);
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Store> store;
    FakeModals modals;
    FakeNavigator navigator;
    FakeSnacks snacks;
    Dialogs dialogs{modals};
    FakeTunnel tunnel;
    QDateTime clock;
    QString credential;
    std::unique_ptr<HomeController> home;
};

// A payload built by hand: a usable service and the given servers.
inline json payloadWith(json servers, json service = json::object(), json app = json::object()) {
    json s = {{"name", "sub-1"}, {"status", "active"}, {"status_label", "فعال"}, {"enabled", true},
              {"used_bytes", 0}};
    for (auto& [k, v] : service.items())
        s[k] = v;
    json a = {{"title", "Tirvex VPN"}};
    for (auto& [k, v] : app.items())
        a[k] = v;
    return {{"service", s}, {"servers", servers}, {"notices", json::array()}, {"app", a}, {"rev", "r1"}};
}

inline json server(const std::string& id, const std::string& protocol = "vless", bool available = true) {
    return {{"id", id}, {"title", "Server " + id}, {"location", "DE"}, {"protocol", protocol},
            {"host", "127.0.0.1"}, {"port", 443}, {"config", ""}, {"available", available}};
}

} // namespace tirvex::test
