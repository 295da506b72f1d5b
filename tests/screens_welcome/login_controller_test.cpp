// The login page's controller: checks before sending, the stored credential, refusals, one
// sign-in at a time, the pre-filled code and what the panel's information changes.
#include "page_fixture.h"

#include "i18n/tr.h"
#include "screens/login/login_controller.h"

#include <QTest>

namespace tirvex::test {

namespace {

class LoginTest : public PageTest {
protected:
    // The prefill and the e-mail flag must be set before componentComplete, because the prefill
    // test shows that completing the component already starts the sign-in work.
    std::unique_ptr<LoginController> open(const QString& prefill = {}, bool emailOffered = false) {
        auto c = std::make_unique<LoginController>();
        c->setDeps(deps());
        c->setPrefill(prefill);
        c->setEmailOffered(emailOffered);
        c->componentComplete();
        return c;
    }
    // Waits for the panel's info so the field label, mode and recovery flags are the panel's
    // values. EXPECT rather than ASSERT lets a timeout still return the controller.
    std::unique_ptr<LoginController> openLoaded() {
        auto c = open();
        LoginController* raw = c.get();
        EXPECT_TRUE(waitUntil([raw] { return raw->hasInfo(); }));
        return c;
    }
    // Awaits the _submit coroutine to its end. submit() itself returns while the request is still
    // running (busy is true right after it).
    void submit(LoginController& c, const QString& code) {
        c.setCode(code);
        QCoro::waitFor(c._submit());
    }
};

TEST_F(LoginTest, EmptyCodeAsksForTheFieldByName) {
    auto c = openLoaded();
    // Both an empty code and a whitespace-only code are refused locally, so no service request is
    // sent and busy is never left set.
    for (const QString& typed : {QString(), QStringLiteral("   \t ")}) {
        submit(*c, typed);
        EXPECT_EQ(c->message(), tirvex::tr(QStringLiteral("نام کاربری یا رمز اشتراک را وارد کنید.")));
    }
    EXPECT_EQ(count("service"), 0);
    EXPECT_FALSE(c->busy());
}

TEST_F(LoginTest, TrimmedCodeSignsInAndGoesHome) {
    auto c = openLoaded();
    // Surrounding spaces and the newline are trimmed before sending. The request carries login
    // true, and a successful sign-in replaces the page with home without autoConnect.
    submit(*c, QStringLiteral("  demo \n"));
    EXPECT_EQ(lastBody("service")["credential"], "demo");
    EXPECT_EQ(lastBody("service")["login"], true);
    EXPECT_EQ(store->credential(), QStringLiteral("demo"));
    EXPECT_TRUE(store->payload().has_value());
    ASSERT_EQ(navigator.replaced.size(), 1);
    EXPECT_TRUE(isPage(navigator.replaced[0], "screens/home/HomePage.qml"));
    EXPECT_EQ(prop(navigator.replaced[0], "autoConnect"), QVariant(false));
    EXPECT_TRUE(c->message().isEmpty());
    EXPECT_FALSE(c->busy());
}

TEST_F(LoginTest, ThePanelsCanonicalCodeIsStored) {
    // Signing in with the account's user name (or password): the app block names the real code.
    {
        auto c = openLoaded();
        submit(*c, QStringLiteral("demo-user"));
        EXPECT_EQ(lastBody("service")["credential"], "demo-user");
        // The panel receives the code as typed, but the store keeps the canonical code named in
        // the app block.
        EXPECT_EQ(store->credential(), QStringLiteral("demo"));
    }
    // Signs out so that the second sign-in, made in password mode, starts from an empty store.
    store->logout();
    sim->patchSettings({{"login_mode", "password"}});
    auto c = openLoaded();
    submit(*c, QStringLiteral("tirvx-demo1"));
    EXPECT_EQ(store->credential(), QStringLiteral("demo"));
}

TEST_F(LoginTest, WrongCodeShowsThePanelsMessageAndKeepsTheText) {
    auto c = openLoaded();
    submit(*c, QStringLiteral("no-such-code"));
    EXPECT_EQ(c->message(), tirvex::tr(QString::fromUtf8(sim::msg::wrongCode)));
    EXPECT_EQ(c->code(), QStringLiteral("no-such-code"));
    EXPECT_FALSE(store->loggedIn());
    EXPECT_TRUE(navigator.replaced.isEmpty());
    EXPECT_FALSE(c->busy());
    // The next attempt clears the message.
    submit(*c, QStringLiteral("demo"));
    EXPECT_TRUE(c->message().isEmpty());
}

TEST_F(LoginTest, PressingTwiceRunsOneSignIn) {
    auto c = openLoaded();
    // A 300 ms delay keeps the first request in flight. The second submit() arrives while busy is
    // set and is dropped, leaving one request and one navigation.
    sim->setFault("service", [] { auto f = fault("delay"); f.delayMs = 300; return f; }());
    c->setCode(QStringLiteral("demo"));
    c->submit();
    EXPECT_TRUE(c->busy());
    c->submit();
    EXPECT_TRUE(waitUntil([&] { return !c->busy(); }));
    EXPECT_EQ(count("service"), 1);
    EXPECT_EQ(navigator.replaced.size(), 1);
}

TEST_F(LoginTest, PrefilledCodeSignsInWithoutAPress) {
    // With a prefill, the controller fills the field and signs in by itself, without any submit.
    auto c = open(QStringLiteral("demo"));
    EXPECT_EQ(c->code(), QStringLiteral("demo"));
    ASSERT_TRUE(waitUntil([&] { return navigator.replaced.size() == 1; }));
    EXPECT_EQ(store->credential(), QStringLiteral("demo"));
}

TEST_F(LoginTest, WrongPrefilledCodeStaysOnThePage) {
    auto c = open(QStringLiteral("wrong-link-code"));
    ASSERT_TRUE(waitUntil([&] { return !c->message().isEmpty(); }));
    EXPECT_EQ(c->message(), tirvex::tr(QString::fromUtf8(sim::msg::wrongCode)));
    EXPECT_TRUE(navigator.replaced.isEmpty());
}

TEST_F(LoginTest, PasswordModeAndLabelComeFromInfo) {
    {
        auto c = openLoaded();
        EXPECT_FALSE(c->passwordMode());
        EXPECT_EQ(c->fieldLabel(), QStringLiteral("نام کاربری یا رمز اشتراک"));
        // Under the demo settings both recovery routes are on; the patched settings below turn
        // both off.
        EXPECT_TRUE(c->smsRecover());
        EXPECT_TRUE(c->emailRecover());
    }
    sim->patchSettings({{"login_mode", "password"}, {"login_label", "رمز اشتراک"}, {"sms_recover", false},
                        {"email", false}, {"title", "پنل نمونه"}, {"support", "@help"}});
    auto c = openLoaded();
    EXPECT_TRUE(c->passwordMode());
    EXPECT_EQ(c->fieldLabel(), QStringLiteral("رمز اشتراک"));
    EXPECT_EQ(c->title(), QStringLiteral("پنل نمونه"));
    EXPECT_EQ(c->support(), QStringLiteral("@help"));
    EXPECT_FALSE(c->smsRecover());
    EXPECT_FALSE(c->emailRecover());
    submit(*c, QString());
    // The empty-code message is built from the panel's field label rather than from the default
    // wording.
    EXPECT_EQ(c->message(), tirvex::tr(QStringLiteral("رمز اشتراک را وارد کنید.")));
    // The opener's e-mail flag offers e-mail recovery whatever the panel says.
    auto flagged = open({}, true);
    EXPECT_TRUE(flagged->emailRecover());
}

TEST_F(LoginTest, FailedInfoKeepsTheDefaults) {
    // The info request fails at the connection level. _loadInfo is awaited directly so the test
    // checks the state after that single attempt.
    sim->setFault("info", fault("reset"));
    auto c = open();
    QCoro::waitFor(c->_loadInfo());
    EXPECT_FALSE(c->hasInfo());
    EXPECT_EQ(c->title(), QStringLiteral("Tirvex VPN"));
    EXPECT_EQ(c->fieldLabel(), QStringLiteral("نام کاربری یا رمز اشتراک"));
    EXPECT_FALSE(c->smsRecover());
    EXPECT_FALSE(c->emailRecover());
    EXPECT_TRUE(c->message().isEmpty()) << "an info failure is not shown";
}

TEST_F(LoginTest, LeavingMidSignInKeepsTheSignInButGoesNowhere) {
    auto c = openLoaded();
    sim->setFault("service", [] { auto f = fault("delay"); f.delayMs = 300; return f; }());
    c->setCode(QStringLiteral("demo"));
    c->submit();
    // Destroying the controller mid-request lets the sign-in still reach the store, but the result
    // must not navigate. The short qWait gives any late continuation time to run.
    c.reset();
    EXPECT_TRUE(waitUntil([&] { return store->loggedIn(); }));
    QTest::qWait(50);
    EXPECT_TRUE(navigator.replaced.isEmpty());
}

} // namespace

} // namespace tirvex::test
