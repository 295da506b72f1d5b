// What the home page shows: ages, usage captions and bar, time left, actions and the bell.
#include "home_fixture.h"

#include "i18n/formatting.h"
#include "i18n/tr.h"

#include <gtest/gtest.h>

namespace tirvex::test {
namespace {

class HomeView : public HomeFixture {};

// The expectations pin each unit change from both sides: 59 s is still "just now", 3599 s is 59
// minutes, 3600 s becomes 1 hour, 23 h 59 min shows 23 hours (rounded down, not up), and 86400 s
// becomes 1 day. Each expected text goes through tr, so it matches in either language.
TEST(HomeAgo, Boundaries) {
    EXPECT_EQ(HomeController::ago(59), tirvex::tr(QStringLiteral("همین حالا")));
    EXPECT_EQ(HomeController::ago(59 * 60 + 59), tirvex::tr(QStringLiteral("۵۹ دقیقه پیش")));
    EXPECT_EQ(HomeController::ago(60 * 60), tirvex::tr(QStringLiteral("۱ ساعت پیش")));
    EXPECT_EQ(HomeController::ago(23 * 3600 + 59 * 60), tirvex::tr(QStringLiteral("۲۳ ساعت پیش")));
    EXPECT_EQ(HomeController::ago(24 * 3600), tirvex::tr(QStringLiteral("۱ روز پیش")));
}

// Three bands, each edge pinned from both sides: below 300 is success, 300 through 799 is warning,
// and 800 or more is danger.
TEST(HomePing, Colours) {
    EXPECT_EQ(HomeController::pingRole(299), QStringLiteral("success"));
    EXPECT_EQ(HomeController::pingRole(300), QStringLiteral("warning"));
    EXPECT_EQ(HomeController::pingRole(799), QStringLiteral("warning"));
    EXPECT_EQ(HomeController::pingRole(800), QStringLiteral("danger"));
}

TEST_F(HomeView, UsageBarAndCaptions) {
    struct Case {
        const char* name;
        json service;
        bool bar;
        const char* role;
        QString percent;
    };
    // A quota of zero is treated like no quota, so no bar is shown. The bar's role changes between
    // 85 (accent) and 86 (warning). Usage over the quota (300 of 100) reads as 100 %, so the
    // percentage is capped.
    const Case cases[] = {
        {"quota zero: no bar", {{"quota_bytes", 0}, {"used_bytes", 5}}, false, nullptr, {}},
        {"no quota: no bar", {{"used_bytes", 5}}, false, nullptr, {}},
        {"85 %", {{"quota_bytes", 100}, {"used_bytes", 85}}, true, "accent", QStringLiteral("۸۵٪ مصرف شده")},
        {"86 %", {{"quota_bytes", 100}, {"used_bytes", 86}}, true, "warning", QStringLiteral("۸۶٪ مصرف شده")},
        {"over", {{"quota_bytes", 100}, {"used_bytes", 300}}, true, "warning", QStringLiteral("۱۰۰٪ مصرف شده")},
    };
    // Each case signs in again and builds a fresh controller with make(), so no view state carries
    // over from the previous case.
    for (const Case& c : cases) {
        signInWith(payloadWith(json::array({server("a")}), c.service));
        QVariantMap v = make().view();
        EXPECT_EQ(v.value(QStringLiteral("bar")).toBool(), c.bar) << c.name;
        // barRole and percent are only checked when a bar is expected.
        if (c.bar) {
            EXPECT_EQ(v.value(QStringLiteral("barRole")).toString(), QString::fromLatin1(c.role)) << c.name;
            EXPECT_EQ(v.value(QStringLiteral("percent")).toString(), tirvex::tr(c.percent)) << c.name;
        }
    }
    signInWith(payloadWith(json::array(), {{"used_bytes", 5}}));
    EXPECT_EQ(make().view().value(QStringLiteral("usageCaption")).toString(), tirvex::tr(QStringLiteral("حجم نامحدود")));
    // A zero quota shows no bar, but the caption still reads as a limit built from humanBytes(0),
    // not as unlimited like the missing quota above.
    signInWith(payloadWith(json::array(), {{"quota_bytes", 0}}));
    EXPECT_EQ(make().view().value(QStringLiteral("usageCaption")).toString(), tirvex::tr(QStringLiteral("از ") + humanBytes(0)));
}

TEST_F(HomeView, TimeLeft) {
    // waiting_first_connect wins over days_left, and the time shows only a dash.
    signInWith(payloadWith(json::array(), {{"waiting_first_connect", true}, {"days_left", 9}}));
    EXPECT_EQ(make().view().value(QStringLiteral("timeLeft")).toString(), QStringLiteral("—"));
    signInWith(payloadWith(json::array(), {{"days_left", 9}, {"expires_label", "1405/01/02"}}));
    QVariantMap v = make().view();
    EXPECT_EQ(v.value(QStringLiteral("timeLeft")).toString(), tirvex::tr(QStringLiteral("۹ روز")));
    // The label's Latin digits are expected as Persian digits in the caption before tr is applied.
    EXPECT_EQ(v.value(QStringLiteral("timeCaption")).toString(), tirvex::tr(QStringLiteral("تا ۱۴۰۵/۰۱/۰۲")));
}

TEST_F(HomeView, ServiceActions) {
    // Builds an account block with subs active subscriptions whose credentials are c0, c1 and so
    // on, so each subscription is distinct.
    auto account = [](int subs) {
        json list = json::array();
        for (int i = 0; i < subs; ++i)
            list.push_back({{"name", "s"}, {"credential", "c" + std::to_string(i)}, {"status", "active"}});
        return json{{"tg_name", "n"}, {"subscriptions", list}};
    };
    struct Case {
        const char* name;
        json app;
        const char* second;
    };
    // The cases fix the precedence: a bot link gives "bot"; two subscriptions give "subs" even
    // with the shop on; one subscription gives "buy" only if the shop is on; otherwise the second
    // action is empty.
    const Case cases[] = {
        {"bot link", {{"bot_link", "https://t.me/x"}}, "bot"},
        {"nothing", json::object(), ""},
        {"two subscriptions win over the shop", {{"account", account(2)}, {"shop", true}}, "subs"},
        {"one subscription with the shop", {{"account", account(1)}, {"shop", true}}, "buy"},
        {"one subscription without the shop", {{"account", account(1)}}, ""},
    };
    for (const Case& c : cases) {
        signInWith(payloadWith(json::array(), json::object(), c.app));
        EXPECT_EQ(make().view().value(QStringLiteral("second")).toString(), QString::fromLatin1(c.second)) << c.name;
    }
    // A renew blocker: the button stays usable and shows the blocker as an error.
    signInWith(payloadWith(json::array(), json::object(), {{"shop", true}, {"renew_blocker", "تمدید ممکن نیست"}}));
    HomeController& h = make();
    // renewReady stays true even though a blocker is set. renew() then shows the blocker text as a
    // single snack and pushes no page.
    EXPECT_TRUE(h.view().value(QStringLiteral("renewReady")).toBool());
    h.renew();
    ASSERT_EQ(snacks.shown.size(), 1);
    EXPECT_EQ(snacks.shown[0].text, QStringLiteral("تمدید ممکن نیست"));
    EXPECT_TRUE(navigator.pushed.isEmpty());
}

TEST_F(HomeView, BellBadgeCounts) {
    signInWith(payloadWith(json::array()));
    QVariantMap v = make().view();
    EXPECT_EQ(v.value(QStringLiteral("badge")).toInt(), 0);
    EXPECT_EQ(v.value(QStringLiteral("bellIcon")).toString(), QStringLiteral("notifications"));
    // The service status is expiring and the app block carries an update, so each one adds to the
    // badge alongside the notice and promo set next.
    json p = payloadWith(json::array(), {{"status", "expiring"}}, {{"update", {{"version", "9.0"}}}});
    p["notices"] = json::array({{{"title", "a"}, {"body", "b"}}});
    p["promo"] = {{"active", true}, {"title", "p"}};
    signInWith(p);
    store->setInbox({AppMessage{QStringLiteral("m1"), QStringLiteral("t"), QStringLiteral("b"), 1},
                     AppMessage{QStringLiteral("m2"), QStringLiteral("t"), QStringLiteral("b"), 2}});
    // Of the two inbox messages only m2 stays unread, so the inbox adds 1 and the badge is 4 + 1 =
    // 5.
    store->markInboxRead({QStringLiteral("m1")});
    v = make().view();
    // notice + update + promo + expiring, and one unread message.
    EXPECT_EQ(v.value(QStringLiteral("badge")).toInt(), 5);
    EXPECT_EQ(v.value(QStringLiteral("badgeRole")).toString(), QStringLiteral("warning"));
    // The bell icon is notifications at badge 0 and notifications_active at badge 5.
    EXPECT_EQ(v.value(QStringLiteral("bellIcon")).toString(), QStringLiteral("notifications_active"));
}

TEST_F(HomeView, SyncBotOpensTheLinkOrCopiesIt) {
    signInWith(payloadWith(json::array(), json::object(), {{"bot_link", "https://t.me/tirvexbot"}}));
    HomeController& h = make();
    // modals.answers queues the confirm dialog's answer for each run. The first run confirms and
    // the tunnel opens the link with no snack.
    modals.answers = {true};
    run(h._syncBot());
    EXPECT_EQ(tunnel.opened, QStringList{QStringLiteral("https://t.me/tirvexbot")});
    EXPECT_TRUE(snacks.shown.isEmpty());
    // Opening now fails, so the confirmed run falls back to a single snack. The failed attempt is
    // still recorded in tunnel.opened.
    tunnel.openAnswer = false;
    modals.answers = {true};
    run(h._syncBot());
    EXPECT_EQ(snacks.shown.size(), 1);
    modals.answers = {false};
    // Declining the dialog opens nothing, so opened stays at 2: the first run's open and the
    // failed one.
    run(h._syncBot());
    EXPECT_EQ(tunnel.opened.size(), 2);
}

TEST_F(HomeView, RenewThroughTheShopRefreshesAndShowsTheRightDialog) {
    signIn();
    HomeController& h = make();
    sim->clearRequests();
    // The coroutine is started but not awaited. It suspends on the pushed shop page, which is why
    // the push can be checked before run().
    QCoro::Task<> renewing = h._renew();
    ASSERT_EQ(navigator.pushed.size(), 1);
    EXPECT_TRUE(navigator.pushed[0].page.toString().endsWith(QStringLiteral("ShopPage.qml")));
    EXPECT_EQ(navigator.pushed[0].properties.value(QStringLiteral("renewCredential")).toString(), credential);
    // Popping with true resolves the shop page's result, and run() then lets _renew finish. It
    // makes exactly one service request, counted from the cleared log, and opens one dialog.
    navigator.pop(true);
    run(std::move(renewing));
    EXPECT_EQ(requestsFor("service"), 1);
    ASSERT_EQ(modals.modals.size(), 1);
    // The service was usable when the shop opened: the renewal was reserved.
    EXPECT_EQ(modals.modals[0].properties.value(QStringLiteral("title")).toString(),
              tirvex::tr(QStringLiteral("تمدید رزرو شد")));
}

} // namespace
} // namespace tirvex::test
