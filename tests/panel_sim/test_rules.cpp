// The simulator's own rules: trial and restore, sign-in, devices, stamps, the order life, codes, tickets.
#include "sim_fixture.h"

namespace tirvex::sim::test {
namespace {

// One GiB in bytes, used as the trial quota and as the unit of plan quotas. The `1024LL` keeps the
// whole product in 64-bit arithmetic.
constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// Restore fails with `nothing` until the device has taken a trial. The trial credential is then
// tied to the device, and restore returns that same credential. `forget` unlinks it, so restore
// fails again, but it never grants a second trial on that device. A new device gets a different
// credential.
TEST_F(SimTest, TrialOncePerDeviceAndRestoreByDevice) {
    EXPECT_EQ(refused("restore", {}, "fresh-1"), "nothing");
    const auto trial = ok("trial", {}, "fresh-1");
    const auto credential = trial["credential"].get<std::string>();
    ASSERT_FALSE(credential.empty());
    for (const char* key : {"service", "servers", "notices", "app", "rev"})
        EXPECT_TRUE(trial.contains(key)) << key;
    EXPECT_EQ(refused("trial", {}, "fresh-1"), "trial_used");
    EXPECT_EQ(ok("restore", {}, "fresh-1")["credential"], credential);
    // A trial service carries a quota of exactly 1 GiB.
    EXPECT_EQ(ok("service", {{"credential", credential}}, "fresh-1")["service"]["quota_bytes"], kGiB);

    ok("forget", {{"credential", credential}}, "fresh-1");
    EXPECT_EQ(refused("restore", {}, "fresh-1"), "nothing");
    EXPECT_EQ(refused("trial", {}, "fresh-1"), "trial_used") << "forgetting does not grant a second trial";
    EXPECT_NE(ok("trial", {}, "fresh-2")["credential"], credential);

    // An empty device string makes `call` leave out all device fields, so the trial has no device
    // to bind to.
    EXPECT_EQ(refused("trial", {}, ""), "bad_request") << "a trial needs a device";
    sim.patchSettings({{"trial", false}});
    EXPECT_EQ(refused("trial", {}, "fresh-3"), "trial_off");
}

// Sign-in accepts the account name here, and later, in password mode, the password string. Five
// wrong codes from one device make the sixth attempt `rate_limited` even with a valid credential.
// After 601 seconds the same device may sign in again.
TEST_F(SimTest, SignInAcceptsNameOrPasswordAndLimitsFailures) {
    EXPECT_EQ(ok("service", {{"credential", "demo-user"}, {"login", true}}, "in-1")["app"]["code"], "demo");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(refused("service", {{"credential", "nobody"}, {"login", true}}, "in-2"), "wrong_code");
    EXPECT_EQ(refused("service", {{"credential", "demo"}, {"login", true}}, "in-2"), "rate_limited");
    sim.advanceClock(601);
    EXPECT_TRUE(call("service", {{"credential", "demo"}, {"login", true}}, "in-2").value("success", false));

    sim.patchSettings({{"login_mode", "password"}});
    EXPECT_EQ(ok("service", {{"credential", "tirvx-demo1"}, {"login", true}}, "in-3")["app"]["code"], "demo");
    // Without `login` true, an unknown credential is `invalid_credential` rather than a counted
    // wrong code.
    EXPECT_EQ(refused("service", {{"credential", "stranger"}}, "in-3"), "invalid_credential");
    EXPECT_EQ(refused("service", {{"credential", "demo-blocked"}, {"login", true}}, "in-3"), "account_blocked");
}

// The plan allows 2 devices. Devices a, b and c sign in 10 seconds apart. When c's sign-in exceeds
// the limit, a, idle the longest, is signed out, and its later live call is refused as `kicked`,
// while b stays signed in.
TEST_F(SimTest, DeviceLimitSignsOutTheLongestIdleDevice) {
    const auto cred = sim.createAccount({{"plan", {{"name", "p"}, {"quota_bytes", kGiB}, {"duration_days", 30},
                                                   {"max_devices", 2}}}});
    ok("service", {{"credential", cred}, {"login", true}}, "a");
    sim.advanceClock(10);
    ok("service", {{"credential", cred}, {"login", true}}, "b");
    sim.advanceClock(10);
    ok("service", {{"credential", cred}, {"login", true}}, "c");
    EXPECT_EQ(refused("live", {{"credential", cred}}, "a"), "kicked");
    EXPECT_TRUE(call("live", {{"credential", cred}}, "b").value("success", false));

    const auto devices = ok("devices", {{"credential", cred}}, "c");
    EXPECT_EQ(devices["max"], 2);
    ASSERT_EQ(devices["devices"].size(), 2u);
    // Kicking b by id from c signs b out. Kicking the calling device itself is refused as
    // `bad_request`.
    ok("device.kick", {{"credential", cred}, {"id", "b"}}, "c");
    EXPECT_EQ(refused("service", {{"credential", cred}}, "b"), "kicked");
    EXPECT_EQ(refused("device.kick", {{"credential", cred}, {"id", "c"}}, "c"), "bad_request");
    // Signing in again clears the sign-out.
    ok("service", {{"credential", cred}, {"login", true}}, "b");
    EXPECT_TRUE(call("live", {{"credential", cred}}, "b").value("success", false));
}

// `stamp` is a marker of the whole state that a client can poll. It stays equal between calls and
// changes on a usage report, a pushed message, an expiry and a change of plans. `rev` changes with
// the service's own data.
TEST_F(SimTest, StampAndRevChangeExactlyWhenSomethingChanges) {
    const json cred = {{"credential", "demo"}};
    auto stamp = [&] { return ok("stamp", cred)["stamp"].get<std::string>(); };
    const auto s0 = stamp();
    const auto rev0 = ok("live", cred)["rev"].get<std::string>();
    EXPECT_EQ(stamp(), s0);

    const auto used0 = ok("live", cred)["service"]["used_bytes"].get<std::int64_t>();
    // The report adds `rx` + `tx` to the used bytes: 1000 + 24 = 1024, as checked below.
    ok("report", {{"credential", "demo"}, {"rx", 1000}, {"tx", 24}, {"server", "آلمان ۱"}});
    const auto s1 = stamp();
    EXPECT_NE(s1, s0);
    const auto live = ok("live", cred);
    EXPECT_EQ(live["service"]["used_bytes"].get<std::int64_t>(), used0 + 1024);
    EXPECT_NE(live["rev"].get<std::string>(), rev0);

    sim.pushMessage("demo", "پیام آزمایشی", "متن");
    const auto s2 = stamp();
    EXPECT_NE(s2, s1);
    const auto messages = ok("live", cred)["messages"];
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back()["title"], "پیام آزمایشی");
    EXPECT_TRUE(messages.back()["key"].is_string());

    // Time alone changes it only when the service's state changes: expiry.
    sim.advanceClock(3600);
    // One hour changes nothing the stamp covers. A further 22 days takes the demo service past its
    // end, which flips the status to expired and so changes the stamp.
    EXPECT_EQ(stamp(), s2);
    sim.advanceClock(22 * 86400);
    EXPECT_NE(stamp(), s2);
    EXPECT_EQ(ok("live", cred)["service"]["status"], "expired");

    // A stamp asked without a credential still changes when the plan list is replaced through
    // `control`.
    const auto shop0 = ok("stamp")["stamp"];
    sim.control("plans", json::array({{{"id", 9}, {"name", "x"}, {"price", 1000}}}));
    EXPECT_NE(ok("stamp")["stamp"], shop0);
}

// The demo-fresh account starts idle, waiting for its first connection, with all 60 days intact.
// Its first report starts the period and marks the service active. The usage for that day is rx +
// tx = 10 + 10 = 20 bytes.
TEST_F(SimTest, FirstReportStartsAPeriodThatWaitsForTheFirstConnection) {
    auto service = ok("service", {{"credential", "demo-fresh"}})["service"];
    EXPECT_EQ(service["status"], "idle");
    EXPECT_EQ(service["waiting_first_connect"], true);
    EXPECT_EQ(service["days_left"], 60);
    ok("report", {{"credential", "demo-fresh"}, {"rx", 10}, {"tx", 10}, {"server", ""}});
    service = ok("service", {{"credential", "demo-fresh"}})["service"];
    EXPECT_EQ(service["waiting_first_connect"], false);
    EXPECT_EQ(service["status"], "active");
    EXPECT_EQ(ok("usage", {{"credential", "demo-fresh"}})["days"].back()["bytes"], 20);
}

// ---------------------------------------------------------------- orders

class OrderTest : public SimTest {
protected:
    // Caller fields override the defaults key by key through `update`: plan 1, `card_auto`, last
    // four 1234, empty currency. The default device is buyer. The created order is returned from
    // the reply's `data`.
    json create(const json& fields, const std::string& device = "buyer") {
        json f = {{"plan_id", 1}, {"method", "card_auto"}, {"card_last_four", "1234"}, {"currency", ""}};
        if (fields.is_object())
            f.update(fields);
        return ok("order.create", f, device)["order"];
    }
    std::string status(const std::string& code) { return ok("order.status", {{"code", code}})["order"]["status"]; }
};

// An automatic card order starts pending at plan 1's 150000. `settleOrder` marks it paid, and a
// 3-second clock step completes it as done with a new credential. That credential then signs in on
// buyer with a 30 GiB quota. A finished order can no longer be cancelled.
TEST_F(OrderTest, AutomaticCardPaymentBecomesANewSubscription) {
    const auto o = create({});
    EXPECT_EQ(o["status"], "pending");
    EXPECT_EQ(o["amount"], 150000);
    EXPECT_EQ(o["kind"], "new");
    EXPECT_EQ(o["pay_to"]["card_number"], "6037991234567890");
    EXPECT_EQ(o["subject_en"], "Buy · Bronze یک ماهه ۳۰ گیگ");
    EXPECT_GT(o["expires_at"].get<std::int64_t>(), o["server_time"].get<std::int64_t>());
    const auto code = o["code"].get<std::string>();
    sim.settleOrder(code);
    EXPECT_EQ(status(code), "paid");
    sim.advanceClock(3);
    const auto done = ok("order.status", {{"code", code}})["order"];
    EXPECT_EQ(done["status"], "done");
    const auto credential = done["credential"].get<std::string>();
    ASSERT_FALSE(credential.empty());
    const auto payload = ok("service", {{"credential", credential}, {"login", true}}, "buyer");
    EXPECT_EQ(payload["service"]["quota_bytes"], 30 * kGiB);
    EXPECT_EQ(refused("order.cancel", {{"code", code}}), "not_pending");
}

TEST_F(OrderTest, ManualReceiptIsReviewedThenApprovedOrRejected) {
    ok("service", {{"credential", "demo"}, {"login", true}}, "buyer");
    auto approve = create({{"method", "card_manual"}, {"card_last_four", ""}});
    const auto a = approve["code"].get<std::string>();
    // A receipt needs text or an image. Text "12 " alone is refused as `empty_receipt`, while
    // "1234" is accepted. A non-empty image must be valid base64, otherwise it is `bad_image`.
    EXPECT_EQ(refused("order.receipt", {{"code", a}, {"text", "12 "}, {"image", ""}}), "empty_receipt");
    EXPECT_EQ(refused("order.receipt", {{"code", a}, {"text", ""}, {"image", "not base64!"}}), "bad_image");
    EXPECT_EQ(ok("order.receipt", {{"code", a}, {"text", "1234"}, {"image", ""}})["order"]["status"], "review");
    // Once under review the order is no longer pending, so cancelling is refused.
    EXPECT_EQ(refused("order.cancel", {{"code", a}}), "not_pending");
    sim.advanceClock(3600); // a receipt under review does not expire
    EXPECT_EQ(status(a), "review");
    sim.approveReceipt(a);
    sim.advanceClock(3);
    EXPECT_EQ(status(a), "done");

    const auto reject = create({{"method", "card_manual"}, {"card_last_four", ""}});
    const auto r = reject["code"].get<std::string>();
    ok("order.receipt", {{"code", r}, {"text", ""}, {"image", "iVBORw0KGgo="}});
    // Rejecting sets the order's error to a fixed prefix followed by the given reason. It also
    // pushes a message to demo, the account the buyer device signed in as.
    sim.rejectReceipt(r, "مبلغ اشتباه");
    const auto rejected = ok("order.status", {{"code", r}})["order"];
    EXPECT_EQ(rejected["status"], "rejected");
    EXPECT_EQ(rejected["error"], "رسید شما تأیید نشد: مبلغ اشتباه");
    const auto messages = ok("live", {{"credential", "demo"}}, "buyer")["messages"];
    EXPECT_EQ(messages.back()["title"], "رسید شما تأیید نشد");
}

// A pending order ends in one of three ways. Cancel ends it at once. Expiry comes between 29 and
// 30 minutes: still pending after 29, expired one minute later. A partial settle marks it partial
// with an error and credits the paid sum to the device's wallet.
TEST_F(OrderTest, PendingOrdersEndByCancelExpiryOrPartialPayment) {
    const auto c1 = create({})["code"].get<std::string>();
    EXPECT_EQ(ok("order.cancel", {{"code", c1}})["order"]["status"], "cancelled");

    const auto c2 = create({{"plan_id", 2}})["code"].get<std::string>();
    sim.advanceClock(29 * 60);
    EXPECT_EQ(status(c2), "pending");
    sim.advanceClock(60);
    EXPECT_EQ(status(c2), "expired");

    const auto before = ok("wallet", {}, "buyer")["balance"].get<std::int64_t>();
    const auto c3 = create({{"plan_id", 3}, {"card_last_four", "9999"}})["code"].get<std::string>();
    // 400000 is below plan 3's 1250000 list price, so the order becomes partial and the wallet
    // balance rises by exactly 400000.
    sim.settleOrder(c3, 400000);
    const auto partial = ok("order.status", {{"code", c3}})["order"];
    EXPECT_EQ(partial["status"], "partial");
    EXPECT_FALSE(partial["error"].get<std::string>().empty());
    EXPECT_EQ(ok("wallet", {}, "buyer")["balance"].get<std::int64_t>(), before + 400000);

    EXPECT_EQ(refused("order.status", {{"code", "TX-nope"}}), "order_not_found");
    const auto c4 = create({{"card_last_four", "4321"}})["code"].get<std::string>();
    // A `"*"` verdict of `order_not_found` refuses even an order that exists, but it only touches
    // order actions, as the plans call shows.
    sim.setVerdict("*", "order_not_found");
    EXPECT_EQ(refused("order.status", {{"code", c4}}), "order_not_found");
    EXPECT_TRUE(call("plans").value("success", false)) << "the verdict concerns order actions only";
}

// A card whose last four digits already back a pending order is `card_busy`. "55" is not four
// digits, so it is `bad_card`. Plan 77 is unknown. An unsupported method is `method_off`, and an
// unknown crypto currency is `bad_currency`.
TEST_F(OrderTest, CreationRulesForCardsCryptoPromoAndMethods) {
    create({{"card_last_four", "5555"}});
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "card_auto"}, {"card_last_four", "5555"},
                                       {"currency", ""}}), "card_busy");
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "card_auto"}, {"card_last_four", "55"},
                                       {"currency", ""}}), "bad_card");
    EXPECT_EQ(refused("order.create", {{"plan_id", 77}, {"method", "card_auto"}, {"card_last_four", "1111"},
                                       {"currency", ""}}), "plan_not_found");
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "gold_bars"}, {"card_last_four", ""},
                                       {"currency", ""}}), "method_off");
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "crypto"}, {"card_last_four", ""},
                                       {"currency", "doge"}}), "bad_currency");
    // Crypto takes its 10% off, rounded down to whole thousands: 1 250 000 -> 1 125 000.
    const auto crypto = create({{"plan_id", 3}, {"method", "crypto"}, {"card_last_four", ""}, {"currency", "usdt_trc20"}});
    EXPECT_EQ(crypto["amount"], 1125000);
    EXPECT_EQ(crypto["list_price"], 1250000);
    EXPECT_EQ(crypto["discount_pct"], 10);
    EXPECT_EQ(crypto["crypto"]["symbol"], "USDT");
    EXPECT_EQ(crypto["crypto"]["amount"], "11.25");
    // A crypto order carries a `crypto` block with symbol and amount, and no card details to pay
    // to.
    EXPECT_FALSE(crypto.contains("pay_to"));
    // A promo code applies before the method's discount; renew-excluded codes refuse renewals.
    EXPECT_EQ(create({{"plan_id", 3}, {"promo", "gold10"}, {"card_last_four", "7777"}})["amount"], 1125000);
    EXPECT_EQ(refused("promo.check", {{"plan_id", 1}, {"code", "GOLD10"}}), "promo_plan");
    EXPECT_EQ(refused("promo.check", {{"plan_id", 1}, {"code", "NEW15"}, {"credential", "demo"}, {"renew", true}}),
              "promo_new_only");
    EXPECT_EQ(refused("promo.check", {{"plan_id", 1}, {"code", "OLD"}}), "promo_expired");
    EXPECT_EQ(refused("promo.check", {{"plan_id", 1}, {"code", "NOPE"}}), "bad_promo");
    // The demo-quota account may not renew, so an order carrying its credential is refused as
    // `renew_blocked`.
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "card_auto"}, {"card_last_four", "1111"},
                                       {"currency", ""}, {"credential", "demo-quota"}}), "renew_blocked");
}

// Demo starts with a balance of 120000 from the bot, less than plan 1's 150000, so paying from the
// wallet is `wallet_low`. A top-up of 100000 brings it to 220000. Paying 150000 from the wallet
// then leaves 70000 and finishes the order at once as a renewal.
TEST_F(OrderTest, WalletTopUpThenWalletPaymentReservesTheRenewal) {
    const json demo = {{"credential", "demo"}};
    ok("service", {{"credential", "demo"}, {"login", true}}, "buyer");
    EXPECT_EQ(ok("wallet", demo, "buyer")["balance"], 120000);
    EXPECT_EQ(ok("wallet", demo, "buyer")["source"], "bot");
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "wallet"}, {"card_last_four", ""},
                                       {"currency", ""}, {"credential", "demo"}, {"use_wallet", true}}), "wallet_low");

    const auto topup = ok("order.create", {{"kind", "wallet"}, {"amount", 100000}, {"method", "card_auto"},
                                           {"card_last_four", "2468"}, {"currency", ""}, {"credential", "demo"}},
                          "buyer")["order"];
    EXPECT_EQ(topup["kind"], "wallet");
    sim.settleOrder(topup["code"]);
    sim.advanceClock(3);
    EXPECT_EQ(status(topup["code"]), "done");
    const auto wallet = ok("wallet", demo, "buyer");
    EXPECT_EQ(wallet["balance"], 220000);
    // `history[0]` holds the top-up's 100000.
    EXPECT_EQ(wallet["history"][0]["amount"], 100000);

    const auto paid = create({{"method", "wallet"}, {"card_last_four", ""}, {"credential", "demo"}, {"use_wallet", true}});
    EXPECT_EQ(paid["status"], "done");
    EXPECT_EQ(paid["kind"], "renew");
    EXPECT_EQ(paid["wallet_used"], 150000);
    const auto app = ok("service", demo, "buyer")["app"];
    EXPECT_EQ(app["wallet"], 70000);
    // Since demo's service is still running, the renewal is reserved rather than applied, and a
    // second order while one is reserved is refused as `already_reserved`.
    EXPECT_FALSE(app["reserved_plan"].get<std::string>().empty()) << "an active service gets the plan reserved";
    EXPECT_EQ(refused("order.create", {{"plan_id", 1}, {"method", "card_auto"}, {"card_last_four", "1357"},
                                       {"currency", ""}, {"credential", "demo"}}), "already_reserved");
    // When the running plan ends, the reserved one takes over.
    sim.advanceClock(22 * 86400);
    // After 22 days the running plan has ended and the reserved one has started: the service is
    // active again, usage is reset to 0, and the reservation is cleared.
    const auto after = ok("service", demo, "buyer");
    EXPECT_EQ(after["service"]["status"], "active");
    EXPECT_EQ(after["service"]["used_bytes"], 0);
    EXPECT_EQ(after["app"]["reserved_plan"], "");
}

// ---------------------------------------------------------------- codes

TEST_F(SimTest, SmsCodesExpireWaitBeforeResendAndLimitAttempts) {
    // A phone code is refused as `no_account` until the device is signed in to an account. "12345"
    // is refused as `bad_phone`.
    EXPECT_EQ(refused("sms.code", {{"phone", "09120000000"}}, "sms-dev"), "no_account");
    ok("service", {{"credential", "demo-expiring"}, {"login", true}}, "sms-dev");
    EXPECT_EQ(refused("sms.code", {{"phone", "12345"}}, "sms-dev"), "bad_phone");
    // The phone is normalised: "+98 912 000 0000" becomes "09120000000". The first request sends a
    // 6-digit code with a 120-second wait before a resend.
    const auto first = ok("sms.code", {{"phone", "+98 912 000 0000"}}, "sms-dev");
    EXPECT_EQ(first["phone"], "09120000000");
    EXPECT_EQ(first["wait"], 120);
    EXPECT_EQ(first["resent"], true);
    const auto code1 = sim.lastCode("sms", "09120000000");
    ASSERT_TRUE(code1);
    ASSERT_EQ(code1->code.size(), 6u);

    sim.advanceClock(30);
    // 30 seconds later the wait is 120 - 30 = 90. No new code is sent, and the stored code stays
    // the same.
    const auto early = ok("sms.code", {{"phone", "09120000000"}}, "sms-dev");
    EXPECT_EQ(early["resent"], false);
    EXPECT_EQ(early["wait"], 90);
    EXPECT_EQ(sim.lastCode("sms")->code, code1->code) << "no new code inside the wait";

    // The wrong guess is built to differ from the real code, whatever that code happens to be.
    const std::string wrong = code1->code == "000000" ? "111111" : "000000";
    EXPECT_EQ(refused("sms.verify", {{"phone", "09120000000"}, {"code", wrong}}, "sms-dev"), "bad_code");
    // 600 seconds later the real code is refused as `code_expired`.
    sim.advanceClock(600);
    EXPECT_EQ(refused("sms.verify", {{"phone", "09120000000"}, {"code", code1->code}}, "sms-dev"), "code_expired");

    ok("sms.code", {{"phone", "09120000000"}}, "sms-dev");
    const auto code2 = sim.lastCode("sms")->code;
    // Five wrong guesses lock the code, so even the correct code is then refused as
    // `too_many_attempts`.
    for (int i = 0; i < 5; ++i)
        refused("sms.verify", {{"phone", "09120000000"}, {"code", code2 == "000000" ? "111111" : "000000"}}, "sms-dev");
    EXPECT_EQ(refused("sms.verify", {{"phone", "09120000000"}, {"code", code2}}, "sms-dev"), "too_many_attempts");

    sim.advanceClock(600);
    ok("sms.code", {{"phone", "09120000000"}}, "sms-dev");
    // Persian digits are read as Latin ones.
    std::string persian;
    const auto code3 = sim.lastCode("sms")->code;
    for (char ch : code3)
        persian += std::string("\xDB") + char(0xB0 + (ch - '0'));
    const auto status = ok("sms.verify", {{"phone", "09120000000"}, {"code", persian}}, "sms-dev");
    EXPECT_EQ(status["enabled"], true);
    EXPECT_EQ(status["phone"], "09120000000");
    EXPECT_EQ(ok("sms.toggle", {{"on", false}}, "sms-dev")["enabled"], false);
    // `on` must be a JSON boolean. The text "yes" is a `bad_request`.
    EXPECT_EQ(refused("sms.toggle", {{"on", "yes"}}, "sms-dev"), "bad_request");

    // Recovery by phone works from a device that never signed in. It lists the one subscription
    // whose phone was verified above.
    ok("recover.phone.request", {{"phone", "09120000000"}}, "other");
    const auto subs = ok("recover.phone.verify",
                         {{"phone", "09120000000"}, {"code", sim.lastCode("recover_phone")->code}}, "other");
    ASSERT_EQ(subs["subscriptions"].size(), 1u);
    EXPECT_EQ(subs["subscriptions"][0]["credential"], "demo-expiring");
}

TEST_F(SimTest, EmailBindingThenRecoveryFindsTheSubscription) {
    EXPECT_EQ(refused("email.request", {{"credential", "demo-fair"}, {"email", "not-an-address"}}), "bad_email");
    ok("email.request", {{"credential", "demo-fair"}, {"email", "Fair@Example.com"}});
    const auto code = sim.lastCode("email", "fair@example.com");
    ASSERT_TRUE(code);
    const auto bound = ok("email.confirm", {{"credential", "demo-fair"}, {"email", "fair@example.com"}, {"code", code->code}});
    EXPECT_EQ(bound["emails"], json::array({"fair@example.com"}));
    // A confirmed code is used up, so using it again is refused as `code_expired`.
    EXPECT_EQ(refused("email.confirm", {{"credential", "demo-fair"}, {"email", "fair@example.com"}, {"code", code->code}}),
              "code_expired") << "a code works once";

    // Recovery by email fails with `not_found` for an address bound to no account. For the bound
    // address it lists the one subscription and its status.
    EXPECT_EQ(refused("recover.request", {{"email", "nobody@example.com"}}), "not_found");
    ok("recover.request", {{"email", "fair@example.com"}});
    const auto subs = ok("recover.verify", {{"email", "fair@example.com"},
                                            {"code", sim.lastCode("recover_email")->code}})["subscriptions"];
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]["credential"], "demo-fair");
    EXPECT_EQ(subs[0]["status"], "active");
}

// ---------------------------------------------------------------- tickets and referral

TEST_F(SimTest, TicketsCarryStaffRepliesImagesRatingsAndClosing) {
    // The device signs in first, so its tickets belong to demo-expiring. A blank subject is
    // refused as `empty`. An empty category is stored as other. An attached image is marked on the
    // message and returned unchanged by message id. Another device cannot see the ticket, and a
    // ticket cannot be rated before staff answer.
    ok("service", {{"credential", "demo-expiring"}, {"login", true}}, "t-dev");
    const std::string png = "iVBORw0KGgoAAAANSUhEUg==";
    EXPECT_EQ(refused("ticket.create", {{"subject", " "}, {"body", "x"}, {"category", "conn"}}, "t-dev"), "empty");
    const auto created = ok("ticket.create", {{"subject", "قطعی"}, {"body", "وصل نمی‌شوم"}, {"category", ""},
                                              {"image", png}}, "t-dev")["ticket"];
    const auto id = created["id"].get<std::int64_t>();
    EXPECT_EQ(created["status"], "open");
    EXPECT_EQ(created["category"], "other");
    EXPECT_EQ(created["messages"][0]["image"], true);
    EXPECT_EQ(ok("ticket.image", {{"mid", created["messages"][0]["id"]}}, "t-dev")["data"], png);
    EXPECT_EQ(refused("ticket.get", {{"id", id}}, "someone-else"), "not_found");
    EXPECT_EQ(refused("ticket.rate", {{"id", id}, {"rating", 5}, {"note", ""}}, "t-dev"), "not_answered");

    // A staff reply makes the ticket unread, with the last message from staff. Reading it with
    // `ticket.get` clears the unread mark.
    sim.staffReply(id, "بررسی شد", "سارا");
    auto list = ok("ticket.list", {}, "t-dev");
    EXPECT_TRUE(list["tips"].is_object());
    EXPECT_EQ(list["tickets"][0]["unread"], true);
    EXPECT_EQ(list["tickets"][0]["last"]["from"], "staff");
    const auto got = ok("ticket.get", {{"id", id}}, "t-dev")["ticket"];
    EXPECT_EQ(got["messages"].back()["by"], "سارا");
    EXPECT_EQ(ok("ticket.list", {}, "t-dev")["tickets"][0]["unread"], false);

    // After the reply the ticket can be rated and closed. A new user reply reopens a closed
    // ticket.
    EXPECT_EQ(ok("ticket.rate", {{"id", id}, {"rating", 4}, {"note", "خوب"}}, "t-dev")["ticket"]["rating"], 4);
    EXPECT_EQ(ok("ticket.close", {{"id", id}}, "t-dev")["ticket"]["status"], "closed");
    EXPECT_EQ(ok("ticket.reply", {{"id", id}, {"body", "باز هم قطع شد"}}, "t-dev")["ticket"]["status"], "open");
}

// Each device has its own invite code. Applying it on the same device is `own_code`, and an
// unknown code is `bad_ref`. Another device can apply it only once, after which `can_apply` is
// false and a repeat is `ref_applied`. The owner's stats then count 1 invite.
TEST_F(SimTest, InviteCodesApplyOncePerDeviceAndNeverToOneself) {
    const auto mine = ok("ref.info", {{"hw", ""}}, "ref-a");
    EXPECT_TRUE(mine["can_apply"].get<bool>());
    const auto code = mine["code"].get<std::string>();
    EXPECT_EQ(refused("ref.apply", {{"code", code}, {"hw", ""}}, "ref-a"), "own_code");
    EXPECT_EQ(refused("ref.apply", {{"code", "ZZZZZZ"}, {"hw", ""}}, "ref-b"), "bad_ref");
    const auto applied = ok("ref.apply", {{"code", code}, {"hw", ""}}, "ref-b");
    EXPECT_EQ(applied["applied"], true);
    EXPECT_EQ(applied["can_apply"], false);
    EXPECT_FALSE(applied["message"].get<std::string>().empty());
    EXPECT_EQ(refused("ref.apply", {{"code", code}, {"hw", ""}}, "ref-b"), "ref_applied");
    EXPECT_EQ(ok("ref.info", {{"hw", ""}}, "ref-a")["stats"]["invites"], 1);
}

} // namespace
} // namespace tirvex::sim::test
