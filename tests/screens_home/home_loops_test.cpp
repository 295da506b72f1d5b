// The home page's panel loops against the simulator: refresh, live and stamp polls, verdicts,
// usage figures, traffic reports, pending orders, messages and the lifecycle.
#include "home_fixture.h"

#include "i18n/tr.h"
#include "panel/panel_api.h"

#include <gtest/gtest.h>

namespace tirvex::test {
namespace {

// The welcome notice expected only for invalid_credential; every other verdict code must give a
// different, non-empty notice.
const QString kAuthLost = QStringLiteral(
    "اعتبار ورود شما دیگر معتبر نیست (ممکن است رمز یا روش ورود تغییر کرده باشد). دوباره وارد شوید.");

class HomeLoops : public HomeFixture {};

TEST_F(HomeLoops, RefreshReplacesThePayloadAndOverlappingRefreshesRunOnce) {
    signIn();
    HomeController& h = make();
    sim->control("usage.set", {{"credential", credential.toStdString()}, {"used_bytes", 123456}});
    sim->clearRequests();
    // Holding the service answer for 300 ms keeps the first refresh running while the second one
    // is started.
    sim->setFault("service", [] { sim::Fault f = fault("delay"); f.delayMs = 300; return f; }());
    // A second refresh while one runs, even a non-silent one, does nothing.
    QCoro::Task<> first = h._refresh(false);
    // refreshing() is already true before the first task is awaited, which is what makes the
    // second call skip.
    EXPECT_TRUE(h.refreshing());
    run(h._refresh(false));
    // The first task is awaited only after the second has finished, which shows the second did not
    // wait for it.
    run(std::move(first));
    EXPECT_EQ(requestsFor("service"), 1);
    EXPECT_FALSE(h.refreshing());
    EXPECT_EQ(h.payload().service.usedBytes, 123456);
    EXPECT_EQ(store->payload()->service.usedBytes, 123456);
    // Exactly one bar: the skipped second refresh shows nothing of its own.
    EXPECT_EQ(snackTexts(), QStringList{tirvex::tr(QStringLiteral("فهرست سرورها بهروز شد."))});
}

TEST_F(HomeLoops, RefreshBringsTheSplitTunnellingListFromThePanel) {
    signIn();
    HomeController& h = make();
    EXPECT_FALSE(store->bypassData().has_value());
    run(h._refresh(true));
    // The split-tunnelling list is saved after _refresh returns, so the test waits for it rather
    // than checking at once.
    ASSERT_TRUE(waitUntil([&] { return store->bypassData().has_value(); }));
    EXPECT_EQ(requestsFor("bypass"), 1);
}

TEST_F(HomeLoops, RefreshFailureKeepsTheCachedPayloadAndShowsTheError) {
    signIn();
    HomeController& h = make();
    const qint64 before = h.payload().service.usedBytes;
    // "*" makes every endpoint reset its connection.
    sim->setFault("*", fault("reset"));
    run(h._refresh(true));
    ASSERT_TRUE(h.error().has_value());
    EXPECT_TRUE(snacks.shown.isEmpty()); // silent: no bar
    // The same failure without the silent flag shows one bar.
    run(h._refresh(false));
    EXPECT_EQ(snacks.shown.size(), 1);
    EXPECT_EQ(h.payload().service.usedBytes, before);
    // A network failure must not sign the device out, unlike a verdict.
    EXPECT_TRUE(store->loggedIn());
    EXPECT_FALSE(h.refreshing());
}

// code is the verdict the simulator gives for the credential; fixedText says whether the notice
// must equal kAuthLost.
struct VerdictCase {
    const char* code;
    bool fixedText;
};

class HomeVerdicts : public HomeFixture, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(HomeVerdicts, RefreshAndLivePollSignOutWithTheRightText) {
    // Each code is tried through both refresh and live poll, with a fresh sign-in on each pass
    // because the verdict signs out.
    for (bool live : {false, true}) {
        signIn();
        HomeController& h = make();
        // Cleared so that exactly the one replace made by this pass is counted.
        navigator.replaced.clear();
        sim->setVerdict(credential.toStdString(), GetParam().code);
        if (live)
            run(h._liveTick());
        else
            run(h._refresh(true));
        // Cleared straight after the call so the next pass's sign-in is not hit by it.
        sim->clearVerdicts();
        EXPECT_FALSE(store->loggedIn()) << live;
        EXPECT_FALSE(store->payload().has_value());
        ASSERT_EQ(navigator.replaced.size(), 1);
        const PageRequest& welcome = navigator.replaced.first();
        EXPECT_TRUE(welcome.page.toString().endsWith(QStringLiteral("screens/welcome/WelcomePage.qml")));
        EXPECT_TRUE(welcome.properties.value(QStringLiteral("autoRestore")).toBool());
        const QString notice = welcome.properties.value(QStringLiteral("notice")).toString();
        if (GetParam().fixedText)
            EXPECT_EQ(notice, tirvex::tr(kAuthLost));
        else
            EXPECT_NE(notice, tirvex::tr(kAuthLost));
        EXPECT_FALSE(notice.isEmpty());
        // GE because tunnel.disconnects is never reset between passes and adds up.
        EXPECT_GE(tunnel.disconnects, 1);
        // Only the live poll's answer is handed to the tunnel's bgProcess; the last one must carry
        // success false and the verdict code.
        if (live) {
            ASSERT_FALSE(tunnel.processed.isEmpty());
            EXPECT_FALSE(tunnel.processed.last().value(QStringLiteral("success")).toBool());
            EXPECT_EQ(tunnel.processed.last().value(QStringLiteral("code")).toString(), QString::fromLatin1(GetParam().code));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, HomeVerdicts,
                         ::testing::Values(VerdictCase{"kicked", false}, VerdictCase{"app_blocked", false},
                                           VerdictCase{"device_blocked", false},
                                           VerdictCase{"invalid_credential", true}));

TEST_F(HomeLoops, FirstStampOnlyRecordsASecondOneTriggersOneLivePollAndOneRefresh) {
    signIn();
    HomeController& h = make();
    sim->clearRequests();
    // The first stamp is only stored: neither a live poll nor a refresh follows.
    run(h._stampTick());
    ASSERT_TRUE(h.stampSeen().has_value());
    EXPECT_EQ(requestsFor("live"), 0);
    EXPECT_EQ(requestsFor("service"), 0);
    run(h._stampTick()); // unchanged
    EXPECT_EQ(requestsFor("live"), 0);
    // A pushed message makes the panel's next stamp differ from the one stored.
    sim->control("message.push", {{"credential", credential.toStdString()}, {"title", "t"}, {"body", "b"}});
    run(h._stampTick());
    EXPECT_EQ(requestsFor("live"), 1);
    EXPECT_EQ(requestsFor("service"), 1);
    // A failing stamp leaves the stamp as it was.
    const auto seen = h.stampSeen();
    // The reset makes the stamp request fail, and stampSeen() must keep its earlier value.
    sim->setFault("stamp", fault("reset"));
    run(h._stampTick());
    EXPECT_EQ(h.stampSeen(), seen);
}

TEST_F(HomeLoops, ServiceTurningUnusableWhileConnectedDisconnectsRefreshesAndWarnsOnce) {
    // The plan's quota is 1 GiB (1 << 30 bytes).
    signIn({{"plan", {{"name", "p"}, {"quota_bytes", 1LL << 30}, {"duration_days", 30}, {"max_devices", 2}}}});
    HomeController& h = make();
    VpnState up;
    up.status = VpnStatus::connected;
    up.serverId = h._selected() ? h._selected()->id : QString();
    up.since = QDateTime::currentDateTimeUtc();
    tunnel.publish(up);
    // The page was not started, so the state is also handed to the handler directly.
    h._onVpnState(up);
    run(h._liveTick());
    // The first poll sees a usable service: no modal, and it sets the previous state the next poll
    // compares against.
    EXPECT_TRUE(modals.modals.isEmpty());
    // 2 GiB used against the 1 GiB quota makes the service unusable.
    sim->control("usage.set", {{"credential", credential.toStdString()}, {"used_bytes", 2LL << 30}});
    sim->clearRequests();
    run(h._liveTick());
    EXPECT_EQ(tunnel.disconnects, 1);
    EXPECT_GE(requestsFor("service"), 1);
    ASSERT_EQ(modals.modals.size(), 1);
    EXPECT_TRUE(modals.modals.first().content.toString().endsWith(QStringLiteral("InactiveModal.qml")));
    // The icon marks the quota as the reason.
    EXPECT_EQ(modals.modals.first().properties.value(QStringLiteral("icon")).toString(), QStringLiteral("data_usage"));
    // Already unusable at the previous poll: nothing again.
    run(h._liveTick());
    EXPECT_EQ(modals.modals.size(), 1);
    EXPECT_EQ(tunnel.disconnects, 1);
}

TEST_F(HomeLoops, LiveAnswerWithoutServiceStillTakesMessagesAndComparesRev) {
    signIn();
    HomeController& h = make();
    // The panel's revision differs from the cached one: one silent refresh follows.
    sim->control("message.push", {{"credential", credential.toStdString()}, {"title", "hello"}, {"body", "b"}});
    // The live reply is replaced by this envelope, which lacks a service and carries rev "changed"
    // against the cached "r1".
    sim->setFault("live", answer(R"({"success":true,"data":{"rev":"changed","stamp":"s","messages":[{"key":"m1","title":"t","body":"b","at":1}]}})"));
    const qint64 usedBefore = h.payload().service.usedBytes;
    sim->clearRequests();
    run(h._liveTick());
    EXPECT_EQ(store->inbox().size(), 1);
    EXPECT_EQ(requestsFor("service"), 1);
    // The live answer without a service leaves the shown usage figure as it was.
    EXPECT_EQ(h.payload().service.usedBytes, usedBefore);
}

TEST_F(HomeLoops, MessagesFlyOnlyAfterTheFirstBatchOfAFreshSignIn) {
    signIn();
    HomeController& h = make();
    h.start();
    QStringList flown;
    QObject::connect(&h, &HomeController::messageArrived, [&](const QString& k) { flown.append(k); });
    AppMessage a{QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("b"), 1};
    AppMessage b{QStringLiteral("b"), QStringLiteral("t2"), QStringLiteral("b2"), 2};
    // The first batch after sign-in only marks its messages as seen.
    run(h._takeMessages({a}));
    EXPECT_TRUE(flown.isEmpty()); // the backlog of a fresh sign-in stays quiet
    // Only b is new; a was taken in the first batch.
    run(h._takeMessages({b, a}));
    EXPECT_EQ(flown, QStringList{QStringLiteral("b")});
    // Another page above the home page: nothing flies.
    AppMessage c{QStringLiteral("c"), QStringLiteral("t3"), QStringLiteral("b3"), 3};
    // An empty page pushed above the home page; its task ends when the navigator pops it.
    QCoro::Task<QVariant> open = navigator.push(PageRequest{});
    run(h._takeMessages({c, b, a}));
    EXPECT_EQ(flown.size(), 1);
    navigator.pop({});
    run(std::move(open));
    // A dialog above the home page: nothing flies either.
    AppMessage d{QStringLiteral("d"), QStringLiteral("t4"), QStringLiteral("b4"), 4};
    // The fake counts open dialogs; any non-zero count covers the home page.
    modals.open = 1;
    run(h._takeMessages({d, c, b, a}));
    EXPECT_EQ(flown.size(), 1);
    modals.open = 0;
    AppMessage e{QStringLiteral("e"), QStringLiteral("t5"), QStringLiteral("b5"), 5};
    run(h._takeMessages({e, d, c, b, a}));
    // c and d never fly later: taking them while the page was covered marked them seen.
    EXPECT_EQ(flown, (QStringList{QStringLiteral("b"), QStringLiteral("e")}));
}

TEST_F(HomeLoops, TrafficReportsKeepTheThresholdAndRestartPerConnection) {
    signIn();
    HomeController& h = make();
    VpnState up;
    up.status = VpnStatus::connected;
    up.serverId = h._selected()->id;
    // Connected for ten minutes already.
    up.since = QDateTime::currentDateTimeUtc().addSecs(-600);
    h._onVpnState(up);
    sim->clearRequests();
    // Reports are not awaited: wait for the count the case expects (a wrong extra one shows up
    // in the counts of the later cases).
    auto reportsAfter = [&](qint64 down, qint64 upBytes, int expected) {
        h.setTraffic(Traffic{down, upBytes});
        // Setting 299 makes the next _onTick tick 300, at which a report is due.
        h.setTicks(299);
        h._onTick(); // tick 300
        // The wait's result is not checked; the count read afterwards decides the case.
        waitUntil([&] { return requestsFor("report") == expected; }, std::chrono::seconds(5));
        return requestsFor("report");
    };
    // The threshold on down plus up lies between 40000 and 70000 bytes.
    EXPECT_EQ(reportsAfter(30000, 10000, 0), 0); // 40000 bytes: below the threshold
    EXPECT_EQ(reportsAfter(50000, 20000, 1), 1); // 70000: sent
    const json body = lastBody("report");
    // The report sends the whole counters, not the part above the threshold.
    EXPECT_EQ(body["rx"], 50000);
    EXPECT_EQ(body["tx"], 20000);
    EXPECT_EQ(body["server"], h._selected()->title.toStdString());
    // 85000 in all is only 15000 above the 70000 already reported, below the threshold, so nothing
    // is sent.
    EXPECT_EQ(reportsAfter(60000, 25000, 1), 1); // 15000 more: kept for later
    // A new connection starts counting from zero.
    up.since = up.since->addSecs(400);
    h._onVpnState(VpnState{});
    h._onVpnState(up);
    // 40000 + 30000 = 70000 counted from zero reaches the threshold, so a second report goes out
    // with rx 40000.
    EXPECT_EQ(reportsAfter(40000, 30000, 2), 2);
    EXPECT_EQ(lastBody("report")["rx"], 40000);
}

TEST_F(HomeLoops, LeavingConnectedSendsTheLastReportBeforeTheCountersGo) {
    signIn();
    HomeController& h = make();
    VpnState up;
    up.status = VpnStatus::connected;
    up.serverId = h._selected()->id;
    up.since = QDateTime::currentDateTimeUtc();
    h._onVpnState(up);
    h.setTraffic(Traffic{100000, 1000});
    sim->clearRequests();
    h._onVpnState(VpnState{});
    // The counters are dropped at once, yet the last report with them still reaches the panel.
    EXPECT_FALSE(h.traffic().has_value());
    EXPECT_TRUE(waitUntil([&] { return requestsFor("report") == 1; }));
}

// A live envelope whose rev equals the cached "r1", so no refresh follows, with an empty stamp.
std::string liveWithUsed(qint64 used, bool unlimitedNow = false) {
    json service = {{"name", "sub-1"}, {"status", "active"}, {"status_label", "فعال"}, {"enabled", true},
                    {"used_bytes", used}, {"unlimited_now", unlimitedNow}};
    json envelope = {{"success", true}, {"data", {{"service", service}, {"rev", "r1"}, {"stamp", ""}}}};
    return envelope.dump();
}

TEST_F(HomeLoops, UsageFigureNeverMovesBackByLessThan512MiBWithinAConnection) {
    constexpr qint64 MiB = 1 << 20;
    signInWith(payloadWith(json::array({server("a")}), {{"used_bytes", 1000 * MiB}}));
    HomeController& h = make();
    VpnState up;
    up.status = VpnStatus::connected;
    up.serverId = QStringLiteral("a");
    up.since = QDateTime::currentDateTimeUtc();
    h._onVpnState(up);
    h.setTraffic(Traffic{0, 0});
    // The sample taken at 0 bytes is the base that local traffic is counted from.
    h._markSample();
    h.setTraffic(Traffic{60 * MiB, 40 * MiB});
    // 1000 MiB from the panel plus 60 + 40 MiB of local traffic since the sample.
    EXPECT_EQ(h._liveUsed(), 1100 * MiB);
    // The panel's count arrives 99 MiB below the figure shown: the figure stays.
    sim->setFault("live", answer(liveWithUsed(1001 * MiB)));
    // 1001 MiB is 99 MiB below the shown 1100, less than 512 MiB, so the figure is kept.
    run(h._liveTick());
    EXPECT_EQ(h._liveUsed(), 1100 * MiB);
    // 600 MiB below: shown as it is.
    sim->setFault("live", answer(liveWithUsed(500 * MiB)));
    run(h._liveTick());
    // 500 MiB is 600 MiB below 1100, more than 512 MiB, so the panel's figure is taken.
    EXPECT_EQ(h._liveUsed(), 500 * MiB);
    // Local bytes since the sample are added on top.
    h.setTraffic(Traffic{110 * MiB, 40 * MiB});
    // The poll took a new sample at 100 MiB of local traffic; 150 - 100 = 50 MiB is added to 500.
    EXPECT_EQ(h._liveUsed(), 550 * MiB);
    // Unlimited for now: the panel's figure alone.
    sim->setFault("live", answer(liveWithUsed(700 * MiB, true)));
    run(h._liveTick());
    h.setTraffic(Traffic{500 * MiB, 40 * MiB});
    // With unlimited_now set, the 540 MiB of local traffic is not added.
    EXPECT_EQ(h._liveUsed(), 700 * MiB);
    // Disconnected: the panel's figure.
    h._onVpnState(VpnState{});
    EXPECT_EQ(h._liveUsed(), 700 * MiB);
}

TEST_F(HomeLoops, PendingOrderIsClearedOnlyWhenFinalAndNotDone) {
    signIn();
    struct Case {
        const char* fault;
        const char* status;
        bool kept;
    };
    // done and pending are kept, like a network reset; the other final states and order_not_found
    // clear the order.
    const Case cases[] = {
        {nullptr, "pending", true},   {nullptr, "done", true},     {nullptr, "failed", false},
        {nullptr, "expired", false},  {nullptr, "rejected", false}, {"order_not_found", nullptr, false},
        {"reset", nullptr, true},
    };
    for (const Case& c : cases) {
        // Set again before each case because the one before may have cleared it.
        store->setPendingOrder(QStringLiteral("ORD1"));
        sim->clearFaults();
        if (c.fault && std::string(c.fault) == "reset") {
            sim->setFault("order.status", fault("reset"));
        } else if (c.fault) {
            sim->setFault("order.status",
                          answer(R"({"success":false,"code":"order_not_found","message":"نیست"})"));
        } else {
            sim->setFault("order.status",
                          answer(std::string(R"({"success":true,"data":{"order":{"code":"ORD1","status":")") +
                                 c.status + R"("}}})"));
        }
        // A new controller for each case so no state carries over from the case before.
        HomeController& h = make();
        run(h._checkPendingOrder());
        EXPECT_EQ(store->pendingOrder().has_value(), c.kept) << (c.status ? c.status : c.fault);
    }
}

TEST_F(HomeLoops, PeriodsFallBackForZeroNegativeAndTextValues) {
    for (const json& bad : {json(0), json(-5), json("soon")}) {
        signInWith(payloadWith(json::array({server("a")}), json::object(),
                               {{"refresh_minutes", bad}, {"live_seconds", bad}, {"stamp_seconds", bad}}));
        HomeController& h = make();
        h._scheduleAutoRefresh();
        h._startLive();
        // The fallbacks are 30 minutes, 30 seconds and 5 seconds.
        EXPECT_EQ(h.autoRefreshMs(), 30 * 60'000);
        EXPECT_EQ(h.liveMs(), 30'000);
        EXPECT_EQ(h.stampMs(), 5'000);
    }
}

TEST_F(HomeLoops, ResumeRefreshesOnlyDataOlderThan120SecondsAndPauseStopsThePolls) {
    signIn();
    // Ages on either side of the 120-second limit: 119 gives no refresh, 121 gives one.
    for (const auto& [age, refreshes] : {std::pair{119, 0}, std::pair{121, 1}}) {
        HomeController& h = make();
        h._startLive();
        h.onPaused();
        EXPECT_FALSE(h.liveTimerRunning());
        EXPECT_FALSE(h.stampTimerRunning());
        // The age is measured against the fixture's clock, the time deps().now answers.
        h.setUpdatedAt(clock.addSecs(-age));
        sim->clearRequests();
        h.onResumed();
        EXPECT_TRUE(h.liveTimerRunning());
        EXPECT_TRUE(h.stampTimerRunning());
        // For the 119-second case this only times out after 600 ms, which gives a wrong refresh
        // time to show up.
        waitUntil([&] { return requestsFor("service") > 0; }, std::chrono::milliseconds(600));
        EXPECT_EQ(requestsFor("service"), refreshes) << age;
        // A refresh while paused does not restart the polls.
        h.onPaused();
        // The refresh runs while paused and must not restart the live timer.
        run(h._refresh(true));
        EXPECT_FALSE(h.liveTimerRunning());
    }
}

} // namespace
} // namespace tirvex::test
