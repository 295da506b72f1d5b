// Panel actions against the simulator: the request fields each method sends (read back from the
// simulator), the defaults of their results, and a real sign-in flow through the simulator's rules.
#include "i18n/i18n.h"
#include "panel_sim_fixture.h"
#include "panel/panel_reading.h"

#include <functional>

namespace tirvex::test {
namespace {

using Call = std::function<void(const PanelApi&)>;

// Runs a call whose answer does not matter here (the simulator may refuse it).
template <class T>
void send(QCoro::Task<T> task) {
    (void)apiError(std::move(task));
}

// One row of the table below: a label shown by SCOPED_TRACE, the call made on the client, the
// action name used to find the recorded request, and the JSON of the fields expected after the
// five device fields.
struct FieldsCase {
    const char* name;
    Call call;
    const char* action;
    const char* fields; // the body after the device fields, in order
};

// Credential passed to every call that takes one; the expected bodies spell it out as "CRED-1".
const QString C = QStringLiteral("CRED-1");

// Adds nothing to PanelSimTest; it only gives these cases their own suite name.
class PanelActionFields : public PanelSimTest {};

// Each case clears the simulator's record, makes one call through send (so a refusal by the
// simulator does not matter), and reads back the last body for its action. It then splits that
// body. The first five keys must be the device keys in their fixed order. Everything after them
// must match the case's expected fields.
TEST_F(PanelActionFields, EachMethodSendsItsFieldsInOrder) {
    // Absent optional arguments leave their keys out entirely, as in live and forget without a
    // credential, a ticket without sub or image, and a ticket reply without an image. Other empty
    // strings are still sent as "", such as currency, card_last_four, server, note and the
    // receipt's image. Flags like "login", "renew" and "use_wallet" appear only when true.
    const std::vector<FieldsCase> cases{
        {"service", [](const PanelApi& a) { send(a.service(C)); }, "service",
         R"({"action":"service","credential":"CRED-1"})"},
        {"service login", [](const PanelApi& a) { send(a.service(C, true)); }, "service",
         R"({"action":"service","credential":"CRED-1","login":true})"},
        {"live without credential", [](const PanelApi& a) { send(a.live(std::nullopt)); }, "live",
         R"({"action":"live"})"},
        {"stamp", [](const PanelApi& a) { send(a.stamp(C)); }, "stamp", R"({"action":"stamp","credential":"CRED-1"})"},
        {"report", [](const PanelApi& a) { send(a.report(C, 1048576, 2048, QString())); }, "report",
         R"({"action":"report","credential":"CRED-1","rx":1048576,"tx":2048,"server":""})"},
        {"devices", [](const PanelApi& a) { send(a.devices(C)); }, "devices",
         R"({"action":"devices","credential":"CRED-1"})"},
        {"device.kick", [](const PanelApi& a) { send(a.devices(C, QStringLiteral("d-2"))); }, "device.kick",
         R"({"action":"device.kick","credential":"CRED-1","id":"d-2"})"},
        {"legal in Persian", [](const PanelApi& a) { send(a.legal(QStringLiteral("terms"))); }, "legal",
         R"({"action":"legal","doc":"terms"})"},
        {"legal in English",
         [](const PanelApi& a) {
             // English makes legal add "lang":"en"; Persian, the default, sends no lang at all.
             // The language is set back at once so that later cases and tests start from Persian.
             I18n::instance().set(true);
             send(a.legal(QStringLiteral("privacy")));
             I18n::instance().set(false);
         },
         "legal", R"({"action":"legal","doc":"privacy","lang":"en"})"},
        {"review", [](const PanelApi& a) { send(a.review(4, QStringLiteral("خوب"))); }, "review",
         R"({"action":"review","stars":4,"note":"خوب"})"},
        {"forget", [](const PanelApi& a) { send(a.forget(std::nullopt)); }, "forget", R"({"action":"forget"})"},
        {"promo without credential",
         [](const PanelApi& a) { send(a.promoCheck(3, QStringLiteral("OFF10"), std::nullopt)); }, "promo.check",
         R"({"action":"promo.check","plan_id":3,"code":"OFF10"})"},
        {"promo for a renewal", [](const PanelApi& a) { send(a.promoCheck(3, QStringLiteral("OFF10"), C)); },
         "promo.check", R"({"action":"promo.check","plan_id":3,"code":"OFF10","credential":"CRED-1","renew":true})"},
        {"order paid from another wallet",
         [](const PanelApi& a) {
             // Arguments in order: plan 3, card_last_four "1234", empty currency, method, no
             // promo, no credential, use_wallet true, and wallet credential "W-1". Without a
             // credential the wallet credential is sent, after use_wallet.
             send(a.orderCreate(3, QStringLiteral("1234"), QString(), QStringLiteral("card_manual"), QString(),
                                std::nullopt, true, QStringLiteral("W-1")));
         },
         "order.create",
         R"({"action":"order.create","plan_id":3,"method":"card_manual","card_last_four":"1234","currency":"",)"
         R"("use_wallet":true,"wallet_credential":"W-1"})"},
        {"renewal with wallet ignores the wallet credential",
         [](const PanelApi& a) {
             // With a credential (a renewal), "W-1" is dropped even though use_wallet is true. A
             // non-empty promo also opens the action's fields, ahead of plan_id.
             send(a.orderCreate(3, QString(), QStringLiteral("usdt"), QStringLiteral("crypto"), QStringLiteral("OFF10"),
                                C, true, QStringLiteral("W-1")));
         },
         "order.create",
         R"({"action":"order.create","promo":"OFF10","plan_id":3,"method":"crypto","card_last_four":"",)"
         R"("currency":"usdt","credential":"CRED-1","use_wallet":true})"},
        {"order without wallet",
         [](const PanelApi& a) {
             // When use_wallet is false, both use_wallet and wallet_credential are left out, even
             // though "W-1" is passed.
             send(a.orderCreate(3, QString(), QString(), QStringLiteral("card_auto"), QString(), std::nullopt, false,
                                QStringLiteral("W-1")));
         },
         "order.create",
         R"({"action":"order.create","plan_id":3,"method":"card_auto","card_last_four":"","currency":""})"},
        {"wallet top-up",
         [](const PanelApi& a) {
             // A top-up goes out under the same order.create action, with "kind":"wallet" and
             // "amount" in place of plan_id.
             send(a.walletTopup(50000, QStringLiteral("1234"), std::nullopt, QString(), QStringLiteral("card_manual")));
         },
         "order.create",
         R"({"action":"order.create","kind":"wallet","amount":50000,"method":"card_manual","card_last_four":"1234",)"
         R"("currency":""})"},
        {"receipt without image",
         [](const PanelApi& a) { send(a.orderReceipt(QStringLiteral("O-1"), std::nullopt, QStringLiteral("t"))); },
         "order.receipt", R"({"action":"order.receipt","code":"O-1","text":"t","image":""})"},
        {"receipt with image",
         [](const PanelApi& a) {
             // Image bytes are sent base64-encoded: "ab" becomes "YWI=". With no image (the
             // previous case) the key is still present, as "".
             send(a.orderReceipt(QStringLiteral("O-1"), QByteArray("ab"), QStringLiteral("t")));
         },
         "order.receipt", R"({"action":"order.receipt","code":"O-1","text":"t","image":"YWI="})"},
        {"wallet", [](const PanelApi& a) { send(a.wallet(C)); }, "wallet", R"({"action":"wallet","credential":"CRED-1"})"},
        {"sms toggle", [](const PanelApi& a) { send(a.sms(QStringLiteral("toggle"), json{{"on", true}})); },
         "sms.toggle", R"({"action":"sms.toggle","on":true})"},
        {"sms status", [](const PanelApi& a) { send(a.sms(QStringLiteral("status"))); }, "sms.status",
         R"({"action":"sms.status"})"},
        {"recover by phone",
         [](const PanelApi& a) { send(a.recoverPhoneVerify(QStringLiteral("09121234567"), QStringLiteral("123456"))); },
         "recover.phone.verify", R"({"action":"recover.phone.verify","phone":"09121234567","code":"123456"})"},
        {"email confirm",
         [](const PanelApi& a) {
             send(a.emailConfirm(C, QStringLiteral("a@b.c"), QStringLiteral("123456")));
         },
         "email.confirm", R"({"action":"email.confirm","credential":"CRED-1","email":"a@b.c","code":"123456"})"},
        {"ticket without subscription or image",
         [](const PanelApi& a) {
             // Unlike order.receipt, a ticket with no image and no subscription omits both the
             // "sub" and "image" keys.
             send(a.ticketCreate(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("other"), std::nullopt,
                                 QString()));
         },
         "ticket.create", R"({"action":"ticket.create","subject":"s","body":"b","category":"other"})"},
        {"ticket about a subscription with image",
         [](const PanelApi& a) {
             // The credential goes out under "sub", followed by the image in base64 ("ab" becomes
             // "YWI=").
             send(a.ticketCreate(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("pay"), QByteArray("ab"), C));
         },
         "ticket.create",
         R"({"action":"ticket.create","subject":"s","body":"b","category":"pay","sub":"CRED-1","image":"YWI="})"},
        {"ticket reply", [](const PanelApi& a) { send(a.ticketReply(7, QStringLiteral("b"), std::nullopt)); },
         "ticket.reply", R"({"action":"ticket.reply","id":7,"body":"b"})"},
        {"ticket rate", [](const PanelApi& a) { send(a.ticketRate(7, 5, QString())); }, "ticket.rate",
         R"({"action":"ticket.rate","id":7,"rating":5,"note":""})"},
        {"ticket image", [](const PanelApi& a) { send(a.ticketImage(12)); }, "ticket.image",
         R"({"action":"ticket.image","mid":12})"},
        {"referral apply", [](const PanelApi& a) { send(a.refApply(QStringLiteral("R1"), QStringLiteral("HW"))); },
         "ref.apply", R"({"action":"ref.apply","code":"R1","hw":"HW"})"},
    };
    // The order in which the transport writes its device fields; the positional check below relies
    // on the body keeping insertion order.
    const std::vector<std::string> deviceKeys{"device_id", "device_model", "device_os", "app_version", "app_id"};
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share an action (four send order.create), so clearing first keeps lastBody
        // from picking up an earlier case's request.
        sim->clearRequests();
        c.call(api());
        const json body = lastBody(c.action);
        // An ASSERT failure here ends the whole test, not just this case.
        ASSERT_TRUE(body.is_object());
        // The device fields open the body; what follows is the action's own.
        json rest = json::object();
        // i counts keys in body order. The first five are checked by position, and the rest are
        // copied into rest in the same order.
        std::size_t i = 0;
        for (auto it = body.begin(); it != body.end(); ++it, ++i) {
            if (i < deviceKeys.size())
                EXPECT_EQ(it.key(), deviceKeys[i]);
            else
                rest[it.key()] = it.value();
        }
        // Comparing dumped text rather than values also makes the order of the action's own fields
        // part of the check.
        EXPECT_EQ(rest.dump(), json::parse(c.fields).dump());
    }
}

using PanelActionResults = PanelSimTest;

// An empty data object gives orderTtlMinutes 30 and showPerGb false. A value of 12.9 is truncated
// to 12, not rounded to 13. The number given as the text "12" is not parsed; it raises
// PanelDataError.
TEST_F(PanelActionResults, PlansDefaultsAndIntegerRule) {
    // answer(...) makes the simulator reply to "plans" with exactly this body, whatever the
    // request.
    sim->setFault("plans", answer(R"({"success":true,"data":{"plans":[],"methods":[]}})"));
    PlanList p = run(api().plans());
    EXPECT_EQ(p.orderTtlMinutes, 30);
    EXPECT_FALSE(p.showPerGb);
    sim->setFault("plans", answer(R"({"success":true,"data":{"order_ttl_minutes":12.9,"show_per_gb":true}})"));
    p = run(api().plans());
    EXPECT_EQ(p.orderTtlMinutes, 12);
    EXPECT_TRUE(p.showPerGb);
    sim->setFault("plans", answer(R"({"success":true,"data":{"order_ttl_minutes":"12"}})"));
    EXPECT_THROW(run(api().plans()), PanelDataError);
}

// If data is empty, smsCode gives back the phone that was sent, a wait of 120 (the two minutes of
// the test name), and resent true; explicit values override all three. For recoverPhoneRequest,
// "resent":"false" is text, not a JSON false, so resent stays true.
TEST_F(PanelActionResults, CodeRequestsDefaultToTwoMinutesAndResent) {
    sim->setFault("sms.code", answer(R"({"success":true,"data":{}})"));
    SmsCode s = run(api().smsCode(QStringLiteral("09120000000")));
    EXPECT_EQ(s.phone, QStringLiteral("09120000000"));
    EXPECT_EQ(s.wait, 120);
    EXPECT_TRUE(s.resent);
    sim->setFault("sms.code", answer(R"({"success":true,"data":{"phone":"+98912","wait":30,"resent":false}})"));
    s = run(api().smsCode(QStringLiteral("09120000000")));
    EXPECT_EQ(s.phone, QStringLiteral("+98912"));
    EXPECT_EQ(s.wait, 30);
    EXPECT_FALSE(s.resent);
    sim->setFault("recover.phone.request", answer(R"({"success":true,"data":{"resent":"false"}})"));
    const CodeWait w = run(api().recoverPhoneRequest(QStringLiteral("09120000000")));
    EXPECT_EQ(w.wait, 120);
    EXPECT_TRUE(w.resent);
}

// A device unknown to the simulator gets an empty optional, and the simulator records the outcome
// "nothing". Any other failure code is raised instead; here device_blocked arrives as an
// ApiException for which isBlocked() is true.
TEST_F(PanelActionResults, RestoreWithNothingGivesNoneButOtherCodesRaise) {
    // A device the simulator has never seen has nothing to restore.
    EXPECT_FALSE(run(api().restore()).has_value());
    EXPECT_EQ(sim->lastRequest("restore")->outcome, "nothing");
    // Starts from the simulator's "error500" fault and overrides only its code.
    sim::Fault blocked = fault("error500");
    blocked.code = "device_blocked";
    sim->setFault("restore", blocked);
    const auto e = apiError(api().restore());
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isBlocked());
}

TEST_F(PanelActionResults, SmallResultsAndTheirShapes) {
    // A missing stamp comes back as the text "null", and the number 17 as "17". The result is the
    // member's JSON text, not a number.
    sim->setFault("stamp", answer(R"({"success":true,"data":{}})"));
    EXPECT_EQ(run(api().stamp(C)), QStringLiteral("null"));
    sim->setFault("stamp", answer(R"({"success":true,"data":{"stamp":17}})"));
    EXPECT_EQ(run(api().stamp(C)), QStringLiteral("17"));

    // A max of 3.0 reads as the integer 3. With data empty, max has no value and the device list
    // is empty instead of raising an error.
    sim->setFault("devices", answer(R"({"success":true,"data":{"max":3.0,"devices":[{"id":"a","current":true}]}})"));
    DeviceList d = run(api().devices(C));
    EXPECT_EQ(d.max, 3);
    ASSERT_EQ(d.devices.size(), 1);
    EXPECT_TRUE(d.devices[0].current);
    sim->setFault("devices", answer(R"({"success":true,"data":{}})"));
    d = run(api().devices(C));
    EXPECT_FALSE(d.max.has_value());
    EXPECT_TRUE(d.devices.isEmpty());

    // "YWI=" decodes to "ab". A missing member gives empty bytes, but text that is not valid
    // base64 raises PanelDataError.
    sim->setFault("ticket.image", answer(R"({"success":true,"data":{"data":"YWI="}})"));
    EXPECT_EQ(run(api().ticketImage(1)), QByteArray("ab"));
    sim->setFault("ticket.image", answer(R"({"success":true,"data":{}})"));
    EXPECT_TRUE(run(api().ticketImage(1)).isEmpty());
    sim->setFault("ticket.image", answer(R"({"success":true,"data":{"data":"**not base64**"}})"));
    EXPECT_THROW(run(api().ticketImage(1)), PanelDataError);

    // A numeric credential 5 is turned into the text "5", and a null status into an empty string.
    // A list entry that is not an object (the 1 below) raises PanelDataError.
    sim->setFault("recover.verify",
                  answer(R"({"success":true,"data":{"subscriptions":[{"name":"A","credential":5,"status":null}]}})"));
    const QList<RecoveredSub> subs = run(api().recoverVerify(QStringLiteral("a@b.c"), QStringLiteral("1")));
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0].credential, QStringLiteral("5"));
    EXPECT_EQ(subs[0].status, QString());
    sim->setFault("recover.verify", answer(R"({"success":true,"data":{"subscriptions":[1]}})"));
    EXPECT_THROW(run(api().recoverVerify(QStringLiteral("a@b.c"), QStringLiteral("1"))), PanelDataError);

    // orderStatus requires "order" to be an object: both an array and a missing member raise
    // PanelDataError.
    for (const char* body : {R"({"success":true,"data":{"order":[]}})", R"({"success":true,"data":{}})"}) {
        sim->setFault("order.status", answer(body));
        EXPECT_THROW(run(api().orderStatus(QStringLiteral("O-1"))), PanelDataError) << body;
    }

    // Non-text entries in emails are kept, turned into text (1 becomes "1"), rather than dropped.
    sim->setFault("email.confirm", answer(R"({"success":true,"data":{"emails":["a@b.c",1]}})"));
    EXPECT_EQ(run(api().emailConfirm(C, QStringLiteral("a@b.c"), QStringLiteral("1"))),
              (QStringList{QStringLiteral("a@b.c"), QStringLiteral("1")}));
}

// An unknown order is not an empty result: the simulator's failure arrives as an ApiException with
// code "order_not_found".
TEST_F(PanelActionResults, OrderNotFoundArrivesAsItsCode) {
    const auto e = apiError(api().orderStatus(QStringLiteral("NO-SUCH-ORDER")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("order_not_found"));
}

class PanelActionFlow : public PanelSimTest {
protected:
    PanelActionFlow() : PanelSimTest(false, true) {}
};

// These steps depend on their order. The trial's credential is what service, live and stamp
// accept. Once the trial exists, restore finds something, unlike the unknown device above. A
// created ticket then appears in tickets. The second trial must come last, because it is the one
// the simulator refuses.
TEST_F(PanelActionFlow, TrialThenServiceLiveStampAndTicketsThroughTheSimulator) {
    const LoginInfo info = run(api().info());
    EXPECT_FALSE(info.raw.empty());
    const SignIn s = run(api().trial());
    ASSERT_FALSE(s.credential.isEmpty());
    EXPECT_FALSE(s.payload.servers.isEmpty());

    const Payload p = run(api().service(s.credential));
    EXPECT_EQ(p.service.name, s.payload.service.name);
    const LiveInfo live = run(api().live(s.credential));
    EXPECT_TRUE(live.service.has_value());
    // A real credential gets a stamp value, unlike the empty answer that read as "null".
    EXPECT_NE(run(api().stamp(s.credential)), QStringLiteral("null"));
    EXPECT_TRUE(run(api().restore()).has_value());

    const PlanList plans = run(api().plans());
    EXPECT_FALSE(plans.plans.isEmpty());
    EXPECT_FALSE(plans.methods.isEmpty());

    const Ticket t = run(
        api().ticketCreate(QStringLiteral("اتصال"), QStringLiteral("وصل نمی‌شود"), QStringLiteral("other"), std::nullopt,
                           QString()));
    const TicketList list = run(api().tickets());
    bool found = false;
    // Scans the whole list, since the test does not depend on where the new ticket sits in it.
    for (const Ticket& x : list.tickets)
        found = found || x.id == t.id;
    EXPECT_TRUE(found);
    EXPECT_TRUE(list.raw.contains("tickets"));

    // A second trial on the same device is refused by the panel with its own code and message.
    const auto e = apiError(api().trial());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("trial_used"));
}

// A credential the simulator does not know is classed as an auth error, and its message is the
// simulator's invalidCredential text passed through unchanged.
TEST_F(PanelActionFlow, UnknownCredentialIsAnAuthError) {
    const auto e = apiError(api().service(QStringLiteral("NO-SUCH-ACCOUNT")));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isAuthError()) << e->code().toStdString();
    EXPECT_EQ(e->message().toStdString(), sim::msg::invalidCredential);
}

} // namespace
} // namespace tirvex::test
