// The welcome page's controller: silent restore, trial, restore behind the button, the invite offer.
#include "page_fixture.h"

#include "i18n/tr.h"
#include "screens/welcome/ref_code_controller.h"
#include "screens/welcome/welcome_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace tirvex::test {

namespace {

class WelcomeTest : public PageTest {
protected:
    // Waits until loading ends, so every test starts after the optional restore and the info load
    // have run.
    std::unique_ptr<WelcomeController> open(bool autoRestore, const QString& notice = {}) {
        auto c = std::make_unique<WelcomeController>();
        c->setDeps(deps());
        c->setAutoRestore(autoRestore);
        c->setNotice(notice);
        c->componentComplete();
        WelcomeController* raw = c.get();
        EXPECT_TRUE(waitUntil([raw] { return !raw->loading(); }));
        return c;
    }
    // Awaits _connect to its end, so navigation and snacks can be checked right after.
    void press(WelcomeController& c) { QCoro::waitFor(c._connect()); }
};

TEST_F(WelcomeTest, KnownDeviceGoesHomeOnOpeningWithoutAutoConnect) {
    // Links the device first, so the restore done on opening finds the demo account.
    linkDevice();
    auto c = open(true);
    ASSERT_EQ(navigator.replaced.size(), 1);
    EXPECT_TRUE(isPage(navigator.replaced[0], "screens/home/HomePage.qml"));
    EXPECT_EQ(prop(navigator.replaced[0], "autoConnect"), QVariant(false));
    EXPECT_EQ(store->credential(), QStringLiteral("demo"));
    EXPECT_TRUE(store->payload().has_value());
    // Going home on a restore skips the info request, so the panel sees no info action at all.
    EXPECT_EQ(count("info"), 0) << "a restored device goes home before asking for info";
}

TEST_F(WelcomeTest, NoRestoreWithoutPermissionOrWithANotice) {
    linkDevice();
    {
        // Without permission no restore is made, but the info still loads, so hasInfo is true.
        auto c = open(false);
        EXPECT_EQ(count("restore"), 0);
        EXPECT_TRUE(navigator.replaced.isEmpty());
        EXPECT_TRUE(c->hasInfo());
    }
    // A notice (a forced sign-out reason, the erase message) is shown and suppresses the restore,
    // even when restoring is allowed.
    const QString notice = QStringLiteral("دادههای شما پاک شد.");
    auto c = open(true, notice);
    EXPECT_EQ(count("restore"), 0);
    EXPECT_TRUE(navigator.replaced.isEmpty());
    // The notice becomes the page message and the trial is still offered; nothing signs in.
    EXPECT_EQ(c->message(), tirvex::tr(notice));
    EXPECT_TRUE(c->trialOffered());
    EXPECT_FALSE(store->loggedIn());
}

TEST_F(WelcomeTest, UnknownDeviceLoadsInfoSilently) {
    auto c = open(true);
    // One restore is made and finds nothing. The page stays put with no error and offers trial,
    // shop and e-mail from the demo settings.
    EXPECT_EQ(count("restore"), 1);
    EXPECT_TRUE(navigator.replaced.isEmpty());
    EXPECT_TRUE(c->message().isEmpty()) << "restore answering nothing is not an error";
    EXPECT_TRUE(c->trialOffered());
    EXPECT_TRUE(c->shopOffered());
    EXPECT_TRUE(c->emailOffered());
}

TEST_F(WelcomeTest, FailedLoadShowsThePanelMessageAndRetries) {
    sim->setFault("restore", fault("reset"));
    // The restore fails at the connection level and stays silent. The info answers with a refusal
    // whose message is shown, and the title stays at its default.
    sim->setFault("info", answer(R"({"success":false,"code":"maintenance","message":"سرور در حال به‌روزرسانی است."})"));
    auto c = open(true);
    EXPECT_FALSE(c->hasInfo());
    EXPECT_EQ(c->message(), tirvex::tr(QStringLiteral("سرور در حال به‌روزرسانی است.")))
        << "a failed silent restore stays silent; the info failure is shown";
    EXPECT_EQ(c->title(), QStringLiteral("Tirvex VPN"));
    sim->clearFaults();
    // After the faults are cleared, a direct _load succeeds, and loading is false once it returns.
    QCoro::waitFor(c->_load());
    EXPECT_TRUE(c->hasInfo());
    EXPECT_FALSE(c->loading());
}

TEST_F(WelcomeTest, TrialGoesHomeWithAutoConnectAndKeepsTheSignIn) {
    auto c = open(true);
    ASSERT_TRUE(c->trialOffered());
    press(*c);
    ASSERT_EQ(navigator.replaced.size(), 1);
    EXPECT_TRUE(isPage(navigator.replaced[0], "screens/home/HomePage.qml"));
    // A trial goes home with autoConnect true. The new credential names an account that now exists
    // in the simulator.
    EXPECT_EQ(prop(navigator.replaced[0], "autoConnect"), QVariant(true));
    const auto credential = store->credential();
    ASSERT_TRUE(credential.has_value());
    EXPECT_FALSE(sim->account(credential->toStdString()).is_null());
    EXPECT_TRUE(store->payload().has_value());
    EXPECT_FALSE(c->busy());
}

TEST_F(WelcomeTest, RefusedTrialShowsTheMessageAndLoadsAgain) {
    run(api().trial()); // this device has used its trial
    // Forgetting signs the device out, but the panel still counts its used trial. The cleared log
    // makes the counts below start at zero.
    run(api().forget(std::nullopt));
    sim->clearRequests();
    auto c = open(false);
    ASSERT_EQ(count("info"), 1);
    press(*c);
    EXPECT_TRUE(navigator.replaced.isEmpty());
    EXPECT_FALSE(store->loggedIn());
    EXPECT_EQ(c->message(), tirvex::tr(QString::fromUtf8(sim::msg::trialUsed)));
    // A refused trial triggers a second info load. The refusal message must survive that reload.
    EXPECT_TRUE(waitUntil([&] { return count("info") == 2 && !c->loading(); }));
    EXPECT_EQ(c->message(), tirvex::tr(QString::fromUtf8(sim::msg::trialUsed)))
        << "the refusal stays on screen after the reload";
    EXPECT_FALSE(c->busy());
}

TEST_F(WelcomeTest, NoTrialAndNoShopTriesRestoreThenOpensLogin) {
    sim->patchSettings({{"trial", false}, {"shop", false}});
    auto c = open(false);
    ASSERT_TRUE(c->hasInfo());
    press(*c);
    // With neither trial nor shop on, the press tries a restore first and, when it finds nothing,
    // pushes the login page (a push, not a replace) with the e-mail offer and an empty prefill.
    EXPECT_EQ(count("restore"), 1);
    EXPECT_EQ(count("trial"), 0);
    EXPECT_TRUE(navigator.replaced.isEmpty());
    ASSERT_EQ(navigator.pushed.size(), 1);
    EXPECT_TRUE(isPage(navigator.pushed[0], "screens/login/LoginPage.qml"));
    EXPECT_EQ(prop(navigator.pushed[0], "emailOffered"), QVariant(true));
    EXPECT_EQ(prop(navigator.pushed[0], "prefill"), QVariant(QString()));
    EXPECT_FALSE(c->busy());
}

TEST_F(WelcomeTest, NoTrialWithShopOpensNothingAndSaysWhy) {
    sim->patchSettings({{"trial", false}});
    auto c = open(false);
    press(*c);
    // With the shop on and no trial, the press still tries a restore, then navigates nowhere and
    // explains why in one snack.
    EXPECT_EQ(count("restore"), 1);
    EXPECT_TRUE(navigator.pushed.isEmpty());
    EXPECT_TRUE(navigator.replaced.isEmpty());
    ASSERT_EQ(snacks.shown.size(), 1);
    EXPECT_EQ(snacks.shown[0].text, tirvex::tr(QStringLiteral("اشتراک فعالی ندارید")));
}

TEST_F(WelcomeTest, RestoreBehindTheButtonGoesHomeWithAutoConnect) {
    sim->patchSettings({{"trial", false}});
    // The device is linked, so the restore behind the button finds the demo account and goes home
    // with autoConnect true, unlike the silent restore on opening.
    linkDevice();
    auto c = open(false);
    press(*c);
    ASSERT_EQ(navigator.replaced.size(), 1);
    EXPECT_EQ(prop(navigator.replaced[0], "autoConnect"), QVariant(true));
    EXPECT_EQ(store->credential(), QStringLiteral("demo"));
    EXPECT_TRUE(navigator.pushed.isEmpty());
}

TEST_F(WelcomeTest, PressWhileBusyIsIgnored) {
    auto c = open(false);
    sim->setFault("trial", [] { auto f = fault("delay"); f.delayMs = 300; return f; }());
    // The first press is held in flight by the delay. The second press is awaited while busy and
    // returns without a request, so one trial and one navigation remain.
    auto first = c->_connect();
    EXPECT_TRUE(c->busy());
    QCoro::waitFor(c->_connect());
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(count("trial"), 1);
    EXPECT_EQ(navigator.replaced.size(), 1);
}

TEST_F(WelcomeTest, InviteOfferShownThenRetiredForGood) {
    auto c = open(false);
    ASSERT_TRUE(waitUntil([&] { return c->showRef(); }));
    // Hiding the offer records it in the store, so a later controller's _checkRef makes no
    // ref.info request at all.
    c->_hideRef();
    EXPECT_FALSE(c->showRef());
    EXPECT_TRUE(store->refPromptDone());
    sim->clearRequests();
    auto again = open(false);
    QCoro::waitFor(again->_checkRef());
    EXPECT_FALSE(again->showRef());
    EXPECT_EQ(count("ref.info"), 0) << "a retired offer is not even asked for";
}

TEST_F(WelcomeTest, InviteOfferHiddenWhenThePanelSaysNo) {
    // When the referral feature is disabled, the tile is hidden but not retired, so refPromptDone
    // stays false.
    sim->control("referral", {{"enabled", false}});
    auto c = open(false);
    QCoro::waitFor(c->_checkRef());
    EXPECT_FALSE(c->showRef());
    EXPECT_FALSE(store->refPromptDone());

    sim->control("referral", {{"enabled", true}});
    // With the panel's referral setting off, the check is skipped entirely and no ref.info request
    // is made.
    sim->patchSettings({{"referral", false}});
    sim->clearRequests();
    auto off = open(false);
    QCoro::waitFor(off->_checkRef());
    EXPECT_FALSE(off->showRef());
    EXPECT_EQ(count("ref.info"), 0);
}

TEST_F(WelcomeTest, GoingHomeRetiresTheInviteOffer) {
    auto c = open(false);
    ASSERT_TRUE(waitUntil([&] { return c->showRef(); }));
    // Going home through the trial hides the tile and retires the offer in the store, just as
    // hiding it by hand does.
    press(*c); // the trial
    ASSERT_EQ(navigator.replaced.size(), 1);
    EXPECT_FALSE(c->showRef());
    EXPECT_TRUE(store->refPromptDone());
}

TEST_F(WelcomeTest, EnteredInviteCodeRetiresTheTileAndCelebrates) {
    auto c = open(false);
    ASSERT_TRUE(waitUntil([&] { return c->showRef(); }));
    // The sheet is dismissed: the tile stays.
    QCoro::waitFor(c->_enterRef());
    ASSERT_EQ(modals.modals.size(), 1);
    EXPECT_EQ(modals.modals[0].content, qmlUrl(QStringLiteral("screens/welcome/RefCodeSheet.qml")));
    EXPECT_TRUE(c->showRef());
    // The sheet closes with the panel's message: the tile goes and the information dialog says it.
    modals.answers.push_back(QStringLiteral("کد دعوت ثبت شد."));
    QCoro::waitFor(c->_enterRef());
    EXPECT_FALSE(c->showRef());
    EXPECT_TRUE(store->refPromptDone());
    // Three modals: the first sheet, the second sheet, and the information dialog at index 2 that
    // repeats the panel's message.
    ASSERT_EQ(modals.modals.size(), 3);
    const QVariantMap dialog = modals.modals[2].properties;
    EXPECT_EQ(dialog.value("icon").toString(), QStringLiteral("celebration"));
    EXPECT_EQ(dialog.value("title").toString(), tirvex::tr(QStringLiteral("ثبت شد")));
    EXPECT_EQ(dialog.value("message").toString(), tirvex::tr(QStringLiteral("کد دعوت ثبت شد.")));
}

TEST_F(WelcomeTest, PendingOrderFollowsTheStore) {
    auto c = open(false);
    QSignalSpy spy(c.get(), &WelcomeController::pendingOrderChanged);
    EXPECT_TRUE(c->pendingOrder().isEmpty());
    // pendingOrder reads through to the store, and the change signal fires at least once when the
    // store changes.
    store->setPendingOrder(QStringLiteral("ORD-1"));
    EXPECT_EQ(c->pendingOrder(), QStringLiteral("ORD-1"));
    EXPECT_GE(spy.count(), 1);
}

TEST_F(WelcomeTest, ClosingThePageMidLoadTouchesNothing) {
    sim->setFault("info", [] { auto f = fault("delay"); f.delayMs = 300; return f; }());
    auto c = std::make_unique<WelcomeController>();
    c->setDeps(deps());
    // The controller is destroyed right after completion. The info request still reaches the
    // panel, and waiting past the 300 ms delay shows that its late answer neither navigates nor
    // shows a snack.
    c->componentComplete();
    c.reset();
    EXPECT_TRUE(waitUntil([&] { return count("info") == 1; }));
    QTest::qWait(400);
    EXPECT_TRUE(navigator.replaced.isEmpty());
    EXPECT_TRUE(snacks.shown.isEmpty());
}

// ---- the invite-code sheet's sending ----

class RefCodeTest : public PageTest {
protected:
    // Completes the component straight away; unlike the page controllers, no wait follows.
    std::unique_ptr<RefCodeController> make() {
        auto c = std::make_unique<RefCodeController>();
        c->setDeps(deps());
        c->componentComplete();
        return c;
    }
    // A friend's invite code: another phone's own code.
    QString friendCode() { return run(api().refInfo(QStringLiteral("friend-phone"))).code; }
};

TEST_F(RefCodeTest, SendsTheTrimmedCodeAndReturnsThePanelsMessage) {
    const QString code = friendCode();
    ASSERT_FALSE(code.isEmpty());
    auto c = make();
    QSignalSpy applied(c.get(), &RefCodeController::applied);
    // The code is trimmed before sending, and hw goes out as an empty string. The applied signal
    // carries the panel's message, and the error line stays empty.
    QCoro::waitFor(c->_send(QStringLiteral("  ") + code + QStringLiteral(" \t")));
    EXPECT_EQ(lastBody("ref.apply")["code"], code.toStdString());
    EXPECT_EQ(lastBody("ref.apply")["hw"], "");
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied[0][0].toString(), QStringLiteral("کد دعوت ثبت شد."));
    EXPECT_TRUE(c->error().isEmpty());
}

TEST_F(RefCodeTest, EmptyCodeSendsNothing) {
    auto c = make();
    // A whitespace-only code sends no request and leaves sending false.
    QCoro::waitFor(c->_send(QStringLiteral("   ")));
    EXPECT_EQ(count("ref.apply"), 0);
    EXPECT_FALSE(c->sending());
}

TEST_F(RefCodeTest, RefusalBecomesTheErrorLine) {
    auto c = make();
    QSignalSpy applied(c.get(), &RefCodeController::applied);
    // A refusal emits no applied signal and puts the panel's refusal on the error line. A later
    // accepted code clears that line.
    QCoro::waitFor(c->_send(QStringLiteral("NOPE42")));
    EXPECT_EQ(applied.count(), 0);
    EXPECT_FALSE(c->sending());
    EXPECT_EQ(c->error(), tirvex::tr(QStringLiteral("این کد دعوت معتبر نیست.")));
    // A later good code clears the line.
    const QString code = friendCode();
    QCoro::waitFor(c->_send(code));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(c->error().isEmpty());
}

} // namespace

} // namespace tirvex::test
