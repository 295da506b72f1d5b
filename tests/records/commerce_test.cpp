// Commerce and support records: orders, plans, payment methods, wallet, referral, tickets and the rest.
#include "i18n/i18n.h"
#include "records/app_order.h"
#include "records/bypass_data.h"
#include "records/device_records.h"
#include "records/ref_info.h"
#include "records/shop_records.h"
#include "records/ticket_records.h"
#include "records/wallet_info.h"

#include <gtest/gtest.h>

using namespace tirvex;

namespace {

// discount is a percentage taken off the price. Zero or a negative value leaves the price
// unchanged, and 100 gives 0.
TEST(PayMethod, PriceFor) {
    struct Case {
        qint64 discount;
        qint64 price;
        qint64 expected;
    };
    // 50% off 1999 is 999.5, which is below 1000 and so rounds to 1000 instead of being floored to
    // a thousand; 10% off 1250000 is exactly 1125000.
    for (const Case& c : {Case{0, 1250000, 1250000}, Case{-5, 1250000, 1250000}, Case{10, 1250000, 1125000},
                          // 1 111 110.3 is rounded down to the thousand
                          Case{10, 1234567, 1111000},
                          // below 1000 the result is rounded to the nearest unit: 929.07 and 929.5
                          Case{7, 999, 929}, Case{50, 1859, 930}, Case{50, 1999, 1000}, Case{100, 5000, 0},
                          Case{10, 0, 0}}) {
        // Only discount is set; every other field keeps its default.
        const PayMethod m = PayMethod::fromJson(Json{{"discount", c.discount}});
        EXPECT_EQ(m.priceFor(c.price), c.expected) << c.discount << "% of " << c.price;
    }
}

TEST(PayMethod, ReadsCurrencies) {
    const PayMethod m = PayMethod::fromJson(Json::parse(R"({
        "key": "crypto", "label": "L", "desc": "D", "discount": "5", "recommended": true,
        "currencies": [{"key": "usdt", "label": "Tether", "symbol": "USDT", "network": "TRC20"}]})"));
    // discount arrives as the text "5" and is read as the number 5.
    EXPECT_EQ(m.discount, 5);
    ASSERT_EQ(m.currencies.size(), 1);
    EXPECT_EQ(m.currencies[0].network, "TRC20");
    // A currency entry that is a string instead of an object makes the whole record fail with
    // RecordError.
    EXPECT_THROW(PayMethod::fromJson(Json::parse(R"({"currencies": ["usdt"]})")), RecordError);
}

TEST(AppOrder, MethodDefaultsToCardAuto) {
    // An empty method becomes "card_auto", which is neither manual nor crypto; "card_manual" and
    // "crypto" select the other two kinds.
    const AppOrder o = AppOrder::fromJson(Json::parse(R"({"code": "A1", "method": ""})"));
    EXPECT_EQ(o.method, "card_auto");
    EXPECT_FALSE(o.isManual());
    EXPECT_FALSE(o.isCrypto());
    EXPECT_TRUE(AppOrder::fromJson(Json::parse(R"({"method": "card_manual"})")).isManual());
    EXPECT_TRUE(AppOrder::fromJson(Json::parse(R"({"method": "crypto"})")).isCrypto());
}

TEST(AppOrder, CryptoAndPayToMustBeObjectsWhenPresent) {
    // crypto and pay_to may be absent or null, but an array, a string or a number there throws.
    for (const char* text : {R"({"crypto": []})", R"({"crypto": "btc"})", R"({"pay_to": [1]})", R"({"pay_to": 5})"})
        EXPECT_THROW(AppOrder::fromJson(Json::parse(text)), RecordError) << text;
    const AppOrder none = AppOrder::fromJson(Json::parse(R"({"crypto": null})"));
    EXPECT_TRUE(none.crypto.address.isEmpty());
    EXPECT_TRUE(none.payTo.cardNumber.isEmpty());
    // Numbers inside these objects are kept as text: amount 12.5 becomes "12.5", and the card
    // number 6037991234567890 keeps every digit. A null memo becomes empty.
    const AppOrder o = AppOrder::fromJson(Json::parse(R"({
        "crypto": {"currency": "usdt", "amount": 12.5, "address": "T9", "memo": null},
        "pay_to": {"card_number": 6037991234567890, "card_holder": "H", "bank": "B"}})"));
    EXPECT_EQ(o.crypto.amount, "12.5");
    EXPECT_EQ(o.crypto.address, "T9");
    EXPECT_TRUE(o.crypto.memo.isEmpty());
    EXPECT_EQ(o.payTo.cardNumber, "6037991234567890");
}

TEST(AppOrder, StatusAndKind) {
    // Final states match exactly and in lower case, so "DONE", empty text and in-progress states
    // such as "pending" or "review" are not final.
    for (const char* s : {"done", "failed", "cancelled", "expired", "partial", "rejected"})
        EXPECT_TRUE(AppOrder::fromJson(Json{{"status", s}}).isFinal()) << s;
    for (const char* s : {"pending", "review", "", "DONE"})
        EXPECT_FALSE(AppOrder::fromJson(Json{{"status", s}}).isFinal()) << s;
    EXPECT_TRUE(AppOrder::fromJson(Json{{"status", "pending"}}).isPending());
    EXPECT_TRUE(AppOrder::fromJson(Json{{"kind", "wallet"}}).isWallet());
    EXPECT_TRUE(AppOrder::fromJson(Json{{"kind", "renew"}}).isRenew());
    // The text amount "250000" is read as a number. discount_pct "x" and a null wallet_used become
    // empty optionals, and the fractional expires_at 9.5 becomes 0, not 9.
    const AppOrder o = AppOrder::fromJson(Json::parse(
        R"({"amount": "250000", "list_price": 300000, "discount_pct": "x", "wallet_used": null, "expires_at": 9.5})"));
    EXPECT_EQ(o.amount, 250000);
    EXPECT_EQ(o.listPrice, 300000);
    EXPECT_FALSE(o.discountPct);
    EXPECT_FALSE(o.walletUsed);
    EXPECT_EQ(o.expiresAt, 0);
}

TEST(AppOrder, SubjectFollowsTheLanguageInForce) {
    // set(true) selects subject_en when it is non-empty and falls back to subject otherwise;
    // set(false) always gives subject.
    const AppOrder both = AppOrder::fromJson(Json::parse(R"({"subject": "خرید", "subject_en": "Purchase"})"));
    const AppOrder faOnly = AppOrder::fromJson(Json::parse(R"({"subject": "خرید", "subject_en": ""})"));
    I18n::instance().set(false);
    EXPECT_EQ(both.subjectText(), "خرید");
    I18n::instance().set(true);
    EXPECT_EQ(both.subjectText(), "Purchase");
    EXPECT_EQ(faOnly.subjectText(), "خرید");
    // The language flag is process-wide, so it goes back to false for the tests that follow.
    I18n::instance().set(false);
}

TEST(ShopPlan, ReadsOptionalLimits) {
    // id "12" and max_devices "2" are read from text, an absent quota stays an empty optional, and
    // featured needs a real boolean, so "yes" counts as false.
    const ShopPlan p = ShopPlan::fromJson(Json::parse(R"({
        "id": "12", "name": "N", "price": 100000, "old_price": 120000, "duration_days": 30,
        "max_devices": "2", "fair_usage": true, "featured": "yes", "badge": "B"})"));
    EXPECT_EQ(p.id, 12);
    EXPECT_EQ(p.oldPrice, 120000);
    EXPECT_FALSE(p.quotaBytes);
    EXPECT_EQ(p.maxDevices, 2);
    EXPECT_TRUE(p.fairUsage);
    EXPECT_FALSE(p.featured);
}

TEST(WalletInfo, PresetsAndLists) {
    const WalletInfo w = WalletInfo::fromJson(Json::parse(R"({
        "balance": 5000, "source": "bot", "min": "10000", "topup": true,
        "presets": ["50000", 100000, "lots", 2.5, null],
        "methods": [{"key": "card_auto"}], "history": [{"amount": -3000, "note": "n", "at": 7}]})"));
    // Numbers and numeric text are kept. Other text, fractions and null become 0 but keep their
    // place, so all five entries remain.
    EXPECT_EQ(w.presets, (QList<qint64>{50000, 100000, 0, 0, 0}));
    EXPECT_EQ(w.min, 10000);
    ASSERT_EQ(w.history.size(), 1);
    EXPECT_EQ(w.history[0].amount, -3000);
    ASSERT_EQ(w.methods.size(), 1);
    // presets must be an array, each methods entry an object, and history an array; anything else
    // throws.
    for (const char* text : {R"({"presets": 5})", R"({"methods": [5]})", R"({"history": {}})"})
        EXPECT_THROW(WalletInfo::fromJson(Json::parse(text)), RecordError) << text;
}

TEST(RefInfo, StatsAreNumbersTakenAsIntegers) {
    // join is read from the text "20000", which stats values do not allow.
    const RefInfo r = RefInfo::fromJson(Json::parse(R"({
        "enabled": true, "code": "C", "join_on": true, "join": "20000", "comm_pct": 10, "hold_days": 0,
        "stats": {"invites": 4, "pending": 15000.7, "gone": null}})"));
    // stat truncates fractions, 15000.7 to 15000, and gives 0 for a null or missing key.
    EXPECT_EQ(r.stat("invites"), 4);
    EXPECT_EQ(r.stat("pending"), 15000);
    EXPECT_EQ(r.stat("gone"), 0);
    EXPECT_EQ(r.stat("missing"), 0);
    EXPECT_EQ(r.join, 20000);
    EXPECT_TRUE(RefInfo::fromJson(Json::object()).stats.isEmpty());
    // Stat values that are text or booleans, and a stats value that is not an object, throw
    // RecordError.
    for (const char* text : {R"({"stats": {"invites": "4"}})", R"({"stats": {"invites": true}})", R"({"stats": []})"})
        EXPECT_THROW(RefInfo::fromJson(Json::parse(text)), RecordError) << text;
}

TEST(Ticket, RatingIsANumberOrNone) {
    struct Case {
        const char* rating;
        bool fails;
        std::optional<qint64> value;
    };
    // rating accepts absent, null or a whole number, and 4.0 reads as 4; a numeric string, a
    // boolean or an array throws.
    for (const Case& c : {Case{"absent", false, std::nullopt}, Case{"null", false, std::nullopt},
                          Case{"5", false, 5}, Case{"4.0", false, 4}, Case{"\"5\"", true, std::nullopt},
                          Case{"true", true, std::nullopt}, Case{"[5]", true, std::nullopt}}) {
        // Each case builds a fresh ticket, so the "absent" case truly has no rating key.
        Json t = Json::object();
        if (std::string(c.rating) != "absent")
            t["rating"] = Json::parse(c.rating);
        if (c.fails) {
            EXPECT_THROW(Ticket::fromJson(t), RecordError) << c.rating;
        } else {
            EXPECT_EQ(Ticket::fromJson(t).rating, c.value) << c.rating;
        }
    }
}

TEST(Ticket, CategoryLastMessageAndConversation) {
    // An empty category becomes "other". With no messages and no preview, the staff flag, last
    // body and closed state are all false or empty.
    const Ticket empty = Ticket::fromJson(Json::parse(R"({"category": ""})"));
    EXPECT_EQ(empty.category, "other");
    EXPECT_FALSE(empty.lastFromStaff());
    EXPECT_TRUE(empty.lastBody().isEmpty());
    EXPECT_FALSE(empty.closed());

    // lastFromStaff follows last.from. lastBody stays empty because this preview carries no body.
    const Ticket t = Ticket::fromJson(Json::parse(R"({
        "id": "44", "subject": "S", "status": "closed", "category": "billing", "unread": true,
        "last": {"from": "staff"}, "created_at": 1,
        "messages": [{"id": 1, "from": "user", "body": "hi", "at": 5},
                     {"id": 2, "from": "staff", "body": "yes", "image": true, "by": "Sara"}]})"));
    EXPECT_EQ(t.id, 44);
    EXPECT_TRUE(t.closed());
    EXPECT_EQ(t.category, "billing");
    EXPECT_TRUE(t.lastFromStaff());
    EXPECT_TRUE(t.lastBody().isEmpty());
    ASSERT_EQ(t.messages.size(), 2);
    EXPECT_FALSE(t.messages[0].fromStaff());
    // fromStaff comes from each message's own from field.
    EXPECT_TRUE(t.messages[1].fromStaff());
    EXPECT_TRUE(t.messages[1].image);
    EXPECT_EQ(t.messages[1].by, "Sara");
    // a last message that is not an object is no preview at all
    EXPECT_FALSE(Ticket::fromJson(Json::parse(R"({"last": "x"})")).last);
}

TEST(SmallRecords, SmsDevicesAndUsage) {
    // A null phone and an absent via both become empty optionals.
    const SmsStatus none = SmsStatus::fromJson(Json::parse(R"({"available": true, "phone": null})"));
    EXPECT_TRUE(none.available);
    EXPECT_FALSE(none.phone);
    EXPECT_FALSE(none.via);
    const SmsStatus set = SmsStatus::fromJson(Json::parse(R"({"enabled": true, "phone": "0912", "via": "bot"})"));
    EXPECT_EQ(set.phone, QStringLiteral("0912"));
    EXPECT_EQ(set.via, QStringLiteral("bot"));

    const AppDevice d = AppDevice::fromJson(Json::parse(R"({"id": 3, "model": "M", "last_seen": "99", "current": true})"));
    // A numeric id becomes the string "3", and the text last_seen "99" becomes 99.
    EXPECT_EQ(d.id, "3");
    EXPECT_EQ(d.lastSeen, 99);
    EXPECT_TRUE(d.current);

    const UsageDay u = UsageDay::fromJson(Json::parse(R"({"day": "1403-01-02", "bytes": 1e6})"));
    EXPECT_EQ(u.day, "1403-01-02");
    // 1e6 parses as a floating-point JSON number, so bytes reads it as 0, not one million.
    EXPECT_EQ(u.bytes, 0);
}

TEST(BypassData, RoundTrip) {
    const BypassData b = BypassData::fromJson(Json::parse(
        R"({"domains": ["ir", "example.ir"], "cidrs": ["10.0.0.0/8"], "packages": [], "rev": 12, "extra": 1})"));
    const Json j = b.toJson();
    // toJson writes only domains, cidrs, packages and rev, in that order. It drops the unknown
    // extra key and turns the numeric rev 12 into the string "12".
    EXPECT_EQ(j.dump(), R"({"domains":["ir","example.ir"],"cidrs":["10.0.0.0/8"],"packages":[],"rev":"12"})");
    // Reading the written form back gives the same lists and rev.
    const BypassData back = BypassData::fromJson(j);
    EXPECT_EQ(back.domains, b.domains);
    EXPECT_EQ(back.cidrs, b.cidrs);
    EXPECT_EQ(back.packages, b.packages);
    EXPECT_EQ(back.rev, b.rev);
    // domains given as a single string instead of an array throws.
    EXPECT_THROW(BypassData::fromJson(Json::parse(R"({"domains": "ir"})")), RecordError);
}

} // namespace
