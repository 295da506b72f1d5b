// The pages themselves: loaded offscreen with the real UI host against the simulator, in both
// languages, without a single QML warning; the connect button's taps and spin.
#include "page_fixture.h"

#include "i18n/i18n.h"
#include "screens/login/login_controller.h"
#include "screens/welcome/welcome_controller.h"
#include "ui/qml_fixture.h"
#include "ui/ui.h"

#include <QQmlProperty>
#include <QSignalSpy>

namespace tirvex::test {

namespace {

// Builds a root item shaped like the app shell: the layout is mirrored unless English is on, a
// Navigator starts on firstPage, and the overlay and snack bar are wired into UiHost so pages
// reach the real UI ports.
QByteArray rootWith(const QByteArray& firstPage) {
    return R"(
import QtQuick
import Tirvex
Item {
    LayoutMirroring.enabled: !I18n.english
    LayoutMirroring.childrenInherit: true
    Navigator {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: )" + firstPage + R"(
    }
    Item { id: overlay; objectName: "overlay"; anchors.fill: parent }
    SnackBar { id: snackBar }
    UiHost { objectName: "host"; navigator: navigator; overlay: overlay; snackBar: snackBar }
}
)";
}

// A missing item counts as not shown, so a failed lookup fails an expectation of visibility
// instead of crashing.
bool shown(QQuickItem* item) { return item && item->isVisible(); }

// The parameter is the I18n English flag: false runs every test in Persian and true in English.
class PagesQmlTest : public PageTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        I18n::instance().set(GetParam());
        Ui& ui = Ui::instance();
        // Pages created from QML get their dependencies from this global install, which uses the
        // real Ui ports. TearDown removes it and resets the language before the base teardown.
        PageDeps::install(PageDeps{store.get(), ui.ports(), &ui.dialogs()});
    }
    void TearDown() override {
        PageDeps::install(std::nullopt);
        I18n::instance().set(false);
        PageTest::TearDown();
    }
    // Collects QML warnings for the whole test; each test ends by requiring that none were caught.
    WarningCatcher warnings;
};

TEST_P(PagesQmlTest, WelcomeOffersTheTrialAndLeadsToLoginAndTheInviteSheet) {
    QmlWindow w(rootWith("WelcomePage { autoRestore: true }"));
    ASSERT_TRUE(w.ok()) << w.errors().toStdString();
    QQuickItem* page = w.find("welcomePage");
    ASSERT_TRUE(page);
    auto* controller = page->findChild<WelcomeController*>();
    ASSERT_TRUE(controller);
    // Waits until the load has finished and the invite offer is on, so the panels checked below
    // reflect the panel's answer.
    ASSERT_TRUE(waitUntil([&] { return !controller->loading() && controller->showRef(); }));
    w.settle(50);
    EXPECT_TRUE(shown(w.find("trialPanel")));
    EXPECT_FALSE(shown(w.find("shopBanner")));
    EXPECT_TRUE(shown(w.find("shopButton")));
    EXPECT_FALSE(shown(w.find("messageBanner")));
    EXPECT_EQ(w.find("statusLine")->property("text").toString(),
              I18n::instance().tr(QStringLiteral("برای اتصال تستی رایگان، دکمه را بزنید")));
    EXPECT_EQ(w.find("connectButton")->property("status").toString(), QStringLiteral("disconnected"));
    // Pages that are not part of the program yet: their entrances do nothing.
    EXPECT_FALSE(w.find("shopButton")->property("hasAction").toBool());
    EXPECT_FALSE(w.find("headerSettings")->isEnabled());

    // The invite tile opens the sheet; cancel closes it and keeps the tile.
    w.click(w.find("refTile"));
    // The sheet appears in the overlay, so it is found by name. The settle lets its opening finish
    // before cancel is clicked.
    ASSERT_TRUE(waitUntil([&] { return w.find("refCodeSheet") != nullptr; }));
    w.settle(300);
    w.click(w.find("refCancel"));
    ASSERT_TRUE(waitUntil([&] { return w.find("refCodeSheet") == nullptr; }));
    EXPECT_TRUE(controller->showRef());

    // The sign-in button pushes the login page, which loads the panel's information.
    w.click(w.find("loginButton"));
    ASSERT_TRUE(waitUntil([&] { return w.find("loginPage") != nullptr; }));
    auto* login = w.find("loginPage")->findChild<LoginController*>();
    ASSERT_TRUE(login);
    // The welcome page passes the e-mail offer on to the login page it pushes.
    EXPECT_TRUE(login->emailOffered());
    ASSERT_TRUE(waitUntil([&] { return login->hasInfo(); }));
    w.settle(400);
    EXPECT_TRUE(shown(w.find("backButton")));
    EXPECT_TRUE(shown(w.find("recoverByPhone")));
    // The phone recovery entry is visible but disabled.
    EXPECT_FALSE(w.find("recoverByPhone")->isEnabled());
    QQuickItem* navigatorItem = w.find("navigator");
    EXPECT_EQ(navigatorItem->property("depth").toInt(), 2);
    // The navigator takes no input while a page is moving in.
    ASSERT_TRUE(waitUntil([&] { return !navigatorItem->property("busy").toBool(); }));
    w.click(w.find("backButton"));
    EXPECT_TRUE(waitUntil([&] { return navigatorItem->property("depth").toInt() == 1; }));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

TEST_P(PagesQmlTest, WelcomeShowsTheErrorBannerWithRetry) {
    // Overrides the fixture's panel URL with an address the test expects to fail, so the welcome
    // load ends in the error banner. The title then stays at its default.
    qputenv("TIRVEX_PANEL_URL", "http://127.0.0.1:9");
    QmlWindow w(rootWith("WelcomePage { autoRestore: true }"));
    ASSERT_TRUE(w.ok()) << w.errors().toStdString();
    auto* controller = w.find("welcomePage")->findChild<WelcomeController*>();
    ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
    w.settle(50);
    EXPECT_TRUE(shown(w.find("messageBanner")));
    EXPECT_TRUE(shown(w.find("retryButton")));
    EXPECT_FALSE(shown(w.find("trialPanel")));
    EXPECT_EQ(w.find("welcomeTitle")->property("text").toString(), QStringLiteral("Tirvex VPN"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

TEST_P(PagesQmlTest, LoginPageWithALinkCodeShowsTheRefusal) {
    QmlWindow w(rootWith("LoginPage { prefill: \"wrong-link-code\" }"));
    ASSERT_TRUE(w.ok()) << w.errors().toStdString();
    auto* controller = w.find("loginPage")->findChild<LoginController*>();
    ASSERT_TRUE(controller);
    // Waits for both the refusal message and the info, so the banner and the back button are
    // checked in their final state.
    ASSERT_TRUE(waitUntil([&] { return !controller->message().isEmpty() && controller->hasInfo(); }));
    w.settle(50);
    EXPECT_TRUE(shown(w.find("loginMessage")));
    EXPECT_FALSE(shown(w.find("backButton"))) << "the first page has nowhere to go back to";
    EXPECT_EQ(QQmlProperty::read(w.find("codeField"), "text").toString(), QStringLiteral("wrong-link-code"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Runs the suite once per language, naming the instances Persian and English.
INSTANTIATE_TEST_SUITE_P(Languages, PagesQmlTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Persian"; });

// ---- the connect button ----

TEST(ConnectButtonTest, SpinsOnlyWhileBusyAndShownAndIgnoresTapsWhileDisconnecting) {
    // Created before the window so that warnings raised while loading the QML are caught too.
    WarningCatcher warnings;
    QmlWindow w(R"(
import QtQuick
import Tirvex
Item {
    ConnectButton { objectName: "button"; anchors.centerIn: parent }
}
)");
    ASSERT_TRUE(w.ok()) << w.errors().toStdString();
    QQuickItem* button = w.find("button");
    // Taps are counted through the activated signal, so a tap that is ignored leaves the count
    // unchanged.
    QSignalSpy taps(button, SIGNAL(activated()));
    struct Case {
        const char* status;
        bool spinning;
        bool tappable;
        const char* label;
    };
    // Only connecting and disconnecting spin. Only disconnecting ignores taps. The error state
    // reuses the disconnected label.
    const Case cases[] = {
        {"disconnected", false, true, "اتصال"},
        {"connecting", true, true, "در حال اتصال…"},
        {"connected", false, true, "قطع اتصال"},
        {"disconnecting", true, false, "در حال قطع…"},
        {"error", false, true, "اتصال"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        button->setProperty("status", QString::fromLatin1(c.status));
        // The settle lets the bindings on status update spinning and label before they are read.
        w.settle(20);
        EXPECT_EQ(button->property("spinning").toBool(), c.spinning);
        EXPECT_EQ(button->property("label").toString(), I18n::instance().tr(QString::fromUtf8(c.label)));
        taps.clear();
        w.click(button);
        EXPECT_EQ(taps.count(), c.tappable ? 1 : 0);
    }
    // Busy but hidden: the ring stands still.
    button->setProperty("status", QStringLiteral("connecting"));
    w.settle(20);
    EXPECT_TRUE(button->property("spinning").toBool());
    // Hiding the button stops the spin even though the status is still connecting.
    button->setVisible(false);
    w.settle(20);
    EXPECT_FALSE(button->property("spinning").toBool());
    // A tap outside the disc's circle (its bounding box corner) does nothing.
    button->setVisible(true);
    button->setProperty("status", QStringLiteral("disconnected"));
    taps.clear();
    // The point is given in the button's own coordinates and mapped to the scene before clicking.
    w.click(button->mapToScene(QPointF(24, 24)));
    EXPECT_EQ(taps.count(), 0);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

} // namespace

} // namespace tirvex::test
