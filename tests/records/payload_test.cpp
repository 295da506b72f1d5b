// Account and service records: Payload and its parts, live merging, LoginInfo and inbox messages.
#include "i18n/i18n.h"
#include "records/login_info.h"
#include "records/payload.h"

#include <gtest/gtest.h>

using namespace tirvex;

namespace {

Json minimalPayload() { return Json::parse(R"({"service": {"status": "active", "enabled": true}})"); }

// Each text either lacks "service" or holds it as null, an array or a string, and every one of
// them must throw RecordError; a top-level array is refused as well.
TEST(Payload, NeedsAServiceObject) {
    for (const char* text : {R"({})", R"({"service": null})", R"({"service": []})", R"({"service": "active"})"})
        EXPECT_THROW(Payload::fromJson(Json::parse(text)), RecordError) << text;
    EXPECT_THROW(Payload::fromJson(Json::array()), RecordError);
}

// Only "service" is given here, so each app field shows its default value and each optional part
// of the payload is absent or empty.
TEST(Payload, WithoutAppEveryAppDefaultHolds) {
    const Payload p = Payload::fromJson(minimalPayload());
    EXPECT_EQ(p.app.title, "Tirvex VPN");
    EXPECT_EQ(p.app.refreshMinutes, 30);
    EXPECT_EQ(p.app.liveSeconds, 30);
    EXPECT_EQ(p.app.stampSeconds, 5);
    EXPECT_FALSE(p.app.shop);
    EXPECT_EQ(p.app.wallet, 0);
    EXPECT_FALSE(p.app.bypass.enabled);
    EXPECT_TRUE(p.app.bypass.rev.isEmpty());
    EXPECT_TRUE(p.app.links.website.isEmpty());
    EXPECT_FALSE(p.app.account);
    EXPECT_FALSE(p.app.update);
    EXPECT_TRUE(p.servers.isEmpty());
    EXPECT_TRUE(p.notices.isEmpty());
    EXPECT_FALSE(p.promo);
    // raw keeps the input map exactly as parsed, so the whole map, not just the typed fields, is
    // available to be written back.
    EXPECT_EQ(p.raw, minimalPayload());
}

// A single member of the wrong JSON kind must make the whole payload throw, whether it is a
// top-level list, the app object, a list inside app or an entry nested as deep as update.files.
TEST(Payload, StructurallyWrongMembersFail) {
    for (const char* member : {R"("servers": {})", R"("servers": [1])", R"("notices": "n")", R"("app": [])",
                               R"("app": {"emails": "a@b"})", R"("app": {"account": {"subscriptions": 1}})",
                               R"("app": {"update": {"files": []}})", R"("app": {"update": {"files": {"windows": 1}}})"}) {
        // Each member is spliced in after an empty service object; for example, "servers": {}
        // gives the text {"service": {}, "servers": {}}.
        const std::string text = std::string(R"({"service": {}, )") + member + "}";
        EXPECT_THROW(Payload::fromJson(Json::parse(text)), RecordError) << text;
    }
}

// Ids and rev of any kind are read as text, so 1 becomes "1" and 7 becomes "7". List order is
// kept, and an unknown member such as login_mode causes no error.
TEST(Payload, ReadsServersNoticesAndPromoInOrder) {
    const Payload p = Payload::fromJson(Json::parse(R"({
        "service": {"name": "S"}, "rev": 7, "login_mode": "ignored",
        "servers": [{"id": 1, "title": "A"}, {"id": "b", "title": "B", "available": false}],
        "notices": [{"title": "T", "body": "B"}],
        "promo": {"active": true, "title": "P", "until_label": "U"}})"));
    // ASSERT rather than EXPECT, so the indexing below never runs on a list that is too short.
    ASSERT_EQ(p.servers.size(), 2);
    EXPECT_EQ(p.servers[0].id, "1");
    EXPECT_EQ(p.servers[1].id, "b");
    EXPECT_EQ(p.rev, "7");
    ASSERT_EQ(p.notices.size(), 1);
    EXPECT_EQ(p.notices[0].body, "B");
    ASSERT_TRUE(p.promo);
    EXPECT_TRUE(p.promo->active);
    EXPECT_EQ(p.promo->untilLabel, "U");
    // a promo that is not an object is simply none
    EXPECT_FALSE(Payload::fromJson(Json::parse(R"({"service": {}, "promo": [1]})")).promo);
}

// Numeric members may arrive as numbers or as numeric text, and both read as integers: "1024"
// gives 1024 and "3" gives 3. Flags are read from JSON booleans.
TEST(ServiceInfo, ReadsItsFields) {
    const ServiceInfo s = ServiceInfo::fromJson(Json::parse(R"({
        "name": "Gold", "status": "expiring", "status_label": "L", "enabled": true, "used_bytes": "1024",
        "quota_bytes": 2048, "fair_usage": true, "expires_label": "E", "days_left": "3",
        "waiting_first_connect": true, "status_reason": "quota", "unlimited_now": true, "expires_at": 5})"));
    EXPECT_EQ(s.usedBytes, 1024);
    EXPECT_EQ(s.quotaBytes, 2048);
    EXPECT_EQ(s.daysLeft, 3);
    EXPECT_TRUE(s.fairUsage && s.waitingFirstConnect && s.unlimitedNow && s.enabled);
    EXPECT_EQ(s.statusLabel, "L");
    // a byte count sent with a fraction reads as 0; an absent quota stays absent
    const ServiceInfo f = ServiceInfo::fromJson(Json::parse(R"({"used_bytes": 1048576.0, "days_left": "x"})"));
    EXPECT_EQ(f.usedBytes, 0);
    EXPECT_FALSE(f.quotaBytes);
    // days_left "x" is not an integer literal, so it reads as absent just like the missing quota.
    EXPECT_FALSE(f.daysLeft);
}

// In this table, a false enabled, or the status "expired" or "disabled", makes a service unusable.
// An unknown status such as "weird" still counts as usable.
TEST(ServiceInfo, IsUsableNeedsEnabledAndALiveStatus) {
    struct Case {
        bool enabled;
        const char* status;
        bool usable;
    };
    for (const Case& c : {Case{true, "active", true}, Case{true, "idle", true}, Case{true, "weird", true},
                          Case{true, "expired", false}, Case{true, "disabled", false}, Case{false, "active", false}}) {
        // Built from an initializer list, so enabled is a real JSON boolean here, unlike the
        // number 1 tried below.
        const ServiceInfo s = ServiceInfo::fromJson(Json{{"enabled", c.enabled}, {"status", c.status}});
        EXPECT_EQ(s.isUsable(), c.usable) << c.status;
    }
    // "enabled" must be the literal true
    EXPECT_FALSE(ServiceInfo::fromJson(Json::parse(R"({"enabled": 1, "status": "active"})")).isUsable());
}

// Maps status_reason and fair_usage to the text shown for a disabled service. fair_usage only
// changes the "quota" case, and both an empty and an unknown reason fall back to the same support
// text.
TEST(ServiceInfo, DisabledReasonText) {
    struct Case {
        const char* reason;
        bool fair;
        const char* text;
    };
    for (const Case& c : {Case{"expired", false, "زمان اشتراک شما تمام شده است"},
                          Case{"quota", true, "سقف مصرف منصفانهی اشتراک شما پر شده است"},
                          Case{"quota", false, "حجم اشتراک شما تمام شده است"},
                          Case{"devices", false, "اشتراک بهخاطر اتصال دستگاههای بیش از حد مجاز غیرفعال شده است"},
                          Case{"", false, "اشتراک شما توسط پشتیبانی غیرفعال شده است"},
                          Case{"other", true, "اشتراک شما توسط پشتیبانی غیرفعال شده است"}}) {
        const ServiceInfo s = ServiceInfo::fromJson(Json{{"status_reason", c.reason}, {"fair_usage", c.fair}});
        // Compared through fromUtf8 because the expected texts are UTF-8 string literals.
        EXPECT_EQ(s.disabledReasonText(), QString::fromUtf8(c.text)) << c.reason;
    }
}

// Each row writes the same value into all three periods. A value that reads as a positive integer
// is kept, whether it is the number 15 or the text "15". Zero, negatives, non-numeric text, null
// and 15.0 all fall back to the defaults.
TEST(AppMeta, PeriodsFallBackWhenNotAboveZero) {
    struct Case {
        const char* value;
        qint64 minutes;
    };
    for (const Case& c : {Case{"0", 30}, Case{"-1", 30}, Case{"\"soon\"", 30}, Case{"\"15\"", 15}, Case{"15", 15},
                          Case{"15.0", 30}, Case{"null", 30}}) {
        // Example: for the value 15 the text is {"refresh_minutes": 15, "live_seconds": 15,
        // "stamp_seconds": 15}.
        const AppMeta a = AppMeta::fromJson(Json::parse(std::string(R"({"refresh_minutes": )") + c.value +
                                                        R"(, "live_seconds": )" + c.value +
                                                        R"(, "stamp_seconds": )" + c.value + "}"));
        EXPECT_EQ(a.refreshMinutes, c.minutes) << c.value;
        EXPECT_EQ(a.liveSeconds, c.minutes) << c.value;
        // The stamp period has its own default of 5, so a fallback row expects 5 while a kept row
        // expects 15.
        EXPECT_EQ(a.stampSeconds, c.minutes == 30 ? 5 : 15) << c.value;
    }
}

// Exercises every nested part of app at once, with mixed-kind values inside its lists and number
// members.
TEST(AppMeta, ReadsItsParts) {
    const AppMeta a = AppMeta::fromJson(Json::parse(R"({
        "title": "", "shop": true, "emails": ["a@x", 3], "wallet": "500", "wallet_topup": true,
        "bypass": {"enabled": true, "default_on": true, "rev": 4}, "links": {"website": "w", "play": "p"},
        "reserved_plan": "Gold", "reserved_info": {"quota_bytes": "10", "duration_days": 30, "name": "x"},
        "account": {"tg_name": "N", "tg_username": "", "subscriptions": [{"name": "s", "status": "active"}]},
        "account_linked": true,
        "update": {"version": "1.8.0", "force": true, "files": {"windows": {"path": "f.exe", "size": "9"}}}})"));
    // An empty title counts as unset, so the default title is used in its place.
    EXPECT_EQ(a.title, "Tirvex VPN");
    // Non-text list elements take their text form, so 3 becomes "3".
    EXPECT_EQ(a.emails, (QStringList{"a@x", "3"}));
    EXPECT_EQ(a.wallet, 500);
    EXPECT_TRUE(a.bypass.enabled && a.bypass.defaultOn);
    EXPECT_EQ(a.bypass.rev, "4");
    EXPECT_EQ(a.links.play, "p");
    ASSERT_TRUE(a.reservedInfo);
    EXPECT_EQ(a.reservedInfo->quotaBytes, 10);
    EXPECT_EQ(a.reservedInfo->durationDays, 30);
    // reserved_info sends no max_devices, so that field stays absent while quota and duration are
    // read, even from the text "10".
    EXPECT_FALSE(a.reservedInfo->maxDevices);
    ASSERT_TRUE(a.account);
    ASSERT_EQ(a.account->subscriptions.size(), 1);
    EXPECT_TRUE(a.accountLinked);
    ASSERT_TRUE(a.update);
    EXPECT_TRUE(a.update->force);
    // file() looks up the platform key under update.files and gives none when the key is missing,
    // as "linux" shows.
    ASSERT_TRUE(a.update->file("windows"));
    EXPECT_EQ(a.update->file("windows")->size, 9);
    EXPECT_FALSE(a.update->file("linux"));
}

// Unlike the members in StructurallyWrongMembersFail, bypass and links of any non-object kind read
// as their defaults instead of throwing.
TEST(AppMeta, BypassAndLinksAcceptAnyValue) {
    for (const char* v : {"null", "[]", "\"on\"", "true", "7"}) {
        const std::string text = std::string(R"({"bypass": )") + v + R"(, "links": )" + v + "}";
        const AppMeta a = AppMeta::fromJson(Json::parse(text));
        EXPECT_FALSE(a.bypass.enabled) << v;
        EXPECT_FALSE(a.bypass.defaultOn) << v;
        EXPECT_TRUE(a.links.website.isEmpty()) << v;
    }
}

// Id 5 reads as "5" and the port text "443" as 443. The protocol is lower-cased when read, so
// "VLESS" is stored as "vless", counts as supported and gets the label VLESS.
TEST(VpnServer, ReadsAndLowerCasesTheProtocol) {
    const VpnServer s = VpnServer::fromJson(Json::parse(
        R"({"id": 5, "protocol": "VLESS", "port": "443", "host": "h", "config": "vless://x", "online": true})"));
    EXPECT_EQ(s.id, "5");
    EXPECT_EQ(s.protocol, "vless");
    EXPECT_TRUE(s.supported());
    EXPECT_EQ(s.protocolLabel(), "VLESS");
    EXPECT_EQ(s.port, 443);
    EXPECT_FALSE(s.isWireguard());
}

// Only the JSON literal false clears available. Absent, null, 0 and the text "false" all leave the
// default true.
TEST(VpnServer, AvailableDefaultsToTrue) {
    for (const auto& [text, available] : std::vector<std::pair<const char*, bool>>{
             {R"({})", true}, {R"({"available": null})", true}, {R"({"available": false})", false},
             {R"({"available": 0})", true}, {R"({"available": "false"})", true}})
        EXPECT_EQ(VpnServer::fromJson(Json::parse(text)).available, available) << text;
}

// The five listed protocols are supported, and "VMess" matches once lower-cased. openvpn has a
// label of its own but is unsupported. hysteria2, with no label, is shown upper-cased, and an
// empty protocol gives an empty label.
TEST(VpnServer, ProtocolLabelsAndSupport) {
    struct Case {
        const char* protocol;
        const char* label;
        bool supported;
    };
    for (const Case& c : {Case{"wireguard", "WireGuard", true}, Case{"vless", "VLESS", true},
                          Case{"VMess", "VMess", true}, Case{"trojan", "Trojan", true}, Case{"ss", "Shadowsocks", true},
                          Case{"openvpn", "OpenVPN", false}, Case{"hysteria2", "HYSTERIA2", false},
                          Case{"", "", false}}) {
        const VpnServer s = VpnServer::fromJson(Json{{"protocol", c.protocol}});
        EXPECT_EQ(s.protocolLabel(), c.label) << c.protocol;
        EXPECT_EQ(s.supported(), c.supported) << c.protocol;
    }
}

// subtitle joins the protocol label, the transport label and the note with " · ", leaving out the
// parts that are empty.
TEST(VpnServer, Subtitle) {
    struct Case {
        const char* protocol;
        const char* label;
        const char* note;
        const char* subtitle;
    };
    for (const Case& c : {
             Case{"vless", "ws", "", "VLESS · ws"},
             Case{"vless", "", "", "VLESS"},
             Case{"vless", "ws", "Fast", "VLESS · ws · Fast"},
             // WireGuard leaves its label out
             Case{"wireguard", "udp", "Fast", "WireGuard · Fast"},
             // a note that only names the device is left out, in Latin or Persian digits
             Case{"wireguard", "udp", "دستگاه ۲", "WireGuard"},
             Case{"vmess", "tcp", " دستگاه 12 ", "VMess · tcp"},
             Case{"vmess", "tcp", "دستگاه اصلی", "VMess · tcp"},
             Case{"vmess", "tcp", "دستگاه", "VMess · tcp"},
             Case{"vmess", "tcp", "دستگاه دوم", "VMess · tcp · دستگاه دوم"},
             Case{"vmess", "tcp", "دستگاه ۲ ویژه", "VMess · tcp · دستگاه ۲ ویژه"},
         }) {
        // These rows mark the edges of the device-note rule. Surrounding spaces do not stop the
        // note from being dropped, and neither the bare word nor the word followed by one number
        // in either script survives. A different following word, or text after the number, keeps
        // the note.
        const VpnServer s = VpnServer::fromJson(Json{{"protocol", c.protocol}, {"label", c.label}, {"note", c.note}});
        EXPECT_EQ(s.subtitle(), QString::fromUtf8(c.subtitle)) << c.note;
    }
}

// display prefers the username, prefixed with @ and a U+200E left-to-right mark so it keeps its
// order inside right-to-left text. It falls back to the name when the username is empty.
TEST(TgAccount, DisplayAndUsableSubscriptions) {
    const TgAccount named = TgAccount::fromJson(Json::parse(R"({"tg_name": "Ali", "tg_username": "ali_m"})"));
    EXPECT_EQ(named.display(), QString(QChar(0x200E)) + "@ali_m");
    const TgAccount plain = TgAccount::fromJson(Json::parse(R"({"tg_name": "Ali", "tg_username": ""})"));
    EXPECT_EQ(plain.display(), "Ali");

    struct Case {
        const char* status;
        bool blocked;
        bool usable;
    };
    // Active and idle subscriptions are usable unless blocked; expired and disabled ones are not.
    for (const Case& c : {Case{"active", false, true}, Case{"idle", false, true}, Case{"expired", false, false},
                          Case{"disabled", false, false}, Case{"active", true, false}}) {
        const TgSub s = TgSub::fromJson(Json{{"status", c.status}, {"blocked", c.blocked}});
        EXPECT_EQ(s.usable(), c.usable) << c.status;
    }
}

// The fixture payload holds every field a live answer can replace, so each test can see what is
// swapped, kept or cleared.
class WithLive : public ::testing::Test {
protected:
    const Payload base = Payload::fromJson(Json::parse(R"({
        "service": {"name": "old", "used_bytes": 1}, "servers": [{"id": "s1"}], "rev": "r1",
        "promo": {"active": true, "title": "old promo"},
        "app": {"title": "T", "wallet": 900, "renew_blocker": "blocked", "reserved_plan": "Gold",
                "reserved_info": {"quota_bytes": 5}}})"));
};

// withLive returns a new payload. Its service, promo, wallet, renew_blocker, reserved plan and
// reserved info are taken from the live answer, in both the typed fields and raw.
TEST_F(WithLive, ReplacesServicePromoAndAppValues) {
    const LiveInfo live = LiveInfo::fromJson(Json::parse(R"({
        "service": {"name": "new", "used_bytes": 2}, "promo": {"active": false, "title": "new promo"},
        "wallet": 1500, "renew_blocker": "wait", "reserved_plan": "Silver", "reserved_info": {"max_devices": 2},
        "rev": "r2", "stamp": "s"})"));
    const Payload p = base.withLive(live);
    EXPECT_EQ(p.service.name, "new");
    EXPECT_EQ(p.service.usedBytes, 2);
    ASSERT_TRUE(p.promo);
    EXPECT_EQ(p.promo->title, "new promo");
    EXPECT_EQ(p.app.wallet, 1500);
    EXPECT_EQ(p.app.renewBlocker, "wait");
    EXPECT_EQ(p.app.reservedPlan, "Silver");
    ASSERT_TRUE(p.app.reservedInfo);
    EXPECT_EQ(p.app.reservedInfo->maxDevices, 2);
    // everything else is kept, also in the raw map that gets cached
    EXPECT_EQ(p.app.title, "T");
    // The live rev "r2" does not replace the payload's rev, and the servers are left as they were.
    EXPECT_EQ(p.rev, "r1");
    ASSERT_EQ(p.servers.size(), 1);
    EXPECT_EQ(p.raw["service"]["name"], "new");
    EXPECT_EQ(p.raw["app"]["wallet"], 1500);
    // the payload it started from is unchanged
    EXPECT_EQ(base.service.name, "old");
    EXPECT_EQ(base.raw["app"]["wallet"], 900);
}

// A live answer that lacks renew_blocker, reserved_plan, reserved_info or promo clears each of
// them, while a missing wallet keeps the base's 900.
TEST_F(WithLive, AbsentValuesClearButAnAbsentWalletKeepsTheBalance) {
    const Payload p = base.withLive(LiveInfo::fromJson(Json::parse(R"({"service": {"name": "new"}})")));
    EXPECT_EQ(p.app.wallet, 900);
    EXPECT_TRUE(p.app.renewBlocker.isEmpty());
    EXPECT_TRUE(p.app.reservedPlan.isEmpty());
    EXPECT_FALSE(p.app.reservedInfo);
    EXPECT_FALSE(p.promo);
}

// A payload with no app member still merges; withLive creates the app object in raw, and the
// wallet text "70" reads as 70.
TEST_F(WithLive, APayloadWithoutAppGetsOne) {
    const Payload bare = Payload::fromJson(minimalPayload());
    const Payload p = bare.withLive(LiveInfo::fromJson(Json::parse(R"({"service": {}, "wallet": "70"})")));
    EXPECT_EQ(p.app.wallet, 70);
    EXPECT_TRUE(p.raw["app"].is_object());
}

// A live service that is not an object, here "x", leaves the old service in place while the other
// live values still apply.
TEST_F(WithLive, ALiveAnswerWithoutServiceKeepsTheService) {
    const Payload p = base.withLive(LiveInfo::fromJson(Json::parse(R"({"service": "x", "wallet": 5})")));
    EXPECT_EQ(p.service.name, "old");
    EXPECT_EQ(p.app.wallet, 5);
}

// LiveInfo keeps service, promo, renew_blocker and the reserved members as raw JSON for withLive
// to merge. A non-object promo reads as none, a non-integer wallet as absent, and a missing member
// as null.
TEST(LiveInfo, ReadsRawPartsAndMessages) {
    const LiveInfo l = LiveInfo::fromJson(Json::parse(R"({
        "service": {"a": 1}, "promo": "no", "rev": 3, "stamp": "st", "wallet": "x",
        "renew_blocker": 5, "messages": [{"key": "k", "title": "t", "body": "b", "at": "10"}]})"));
    ASSERT_TRUE(l.service);
    EXPECT_EQ((*l.service)["a"], 1);
    EXPECT_FALSE(l.promo);
    EXPECT_EQ(l.rev, "3");
    EXPECT_FALSE(l.wallet);
    // renew_blocker stays as raw JSON, so the number 5 compares as a number rather than as text.
    EXPECT_EQ(l.renewBlocker, 5);
    EXPECT_TRUE(l.reservedPlan.is_null());
    ASSERT_EQ(l.messages.size(), 1);
    // The message time "10" goes through the integer rule and reads as 10.
    EXPECT_EQ(l.messages[0].at, 10);
    // messages must be a list; an object there throws instead of reading as empty.
    EXPECT_THROW(LiveInfo::fromJson(Json::parse(R"({"messages": {}})")), RecordError);
}

TEST(AppMessage, ToJsonKeepsTheHeldValues) {
    const AppMessage m = AppMessage::fromJson(Json::parse(R"({"key": 12, "title": null, "body": "b", "at": 1.5, "x": 1})"));
    // toJson writes only key, title, body and at, holding the values as they were read: 12 became
    // "12", the null title became "", the fractional 1.5 became 0, and the unknown "x" is gone.
    EXPECT_EQ(m.toJson().dump(), R"({"key":"12","title":"","body":"b","at":0})");
    // Reading toJson's output back gives the same key and body.
    const AppMessage back = AppMessage::fromJson(m.toJson());
    EXPECT_EQ(back.key, m.key);
    EXPECT_EQ(back.body, m.body);
}

// An empty object yields "fa" as the only and the default language, so English is not offered and
// there is no plan-name table or update.
TEST(LoginInfo, DefaultsAndLanguages) {
    const LoginInfo empty = LoginInfo::fromJson(Json::object());
    EXPECT_EQ(empty.langs, QStringList{"fa"});
    EXPECT_EQ(empty.langDefault, "fa");
    EXPECT_FALSE(empty.offersEnglish());
    EXPECT_FALSE(empty.planNamesEn());
    EXPECT_FALSE(empty.update);

    const LoginInfo i = LoginInfo::fromJson(Json::parse(R"({
        "login_mode": "password", "trial": true, "wallet": "20", "langs": ["fa", "en"], "lang_default": "",
        "sms_recover": true, "promo_code": true, "update": {"version": "2"},
        "plan_names_en": {"طلایی": "Gold", "نقره": 2}, "bypass": 1})"));
    EXPECT_EQ(i.loginMode, "password");
    EXPECT_TRUE(i.trial && i.smsRecover && i.promoCode);
    EXPECT_EQ(i.wallet, 20);
    EXPECT_TRUE(i.offersEnglish());
    // An empty lang_default falls back to "fa" even when English is listed.
    EXPECT_EQ(i.langDefault, "fa");
    ASSERT_TRUE(i.update);
    // planNamesEn gives the table as pairs of key and text, so the number 2 reads as "2".
    const auto names = i.planNamesEn();
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 2u);
    EXPECT_EQ((*names)[0].first, "طلایی");
    EXPECT_EQ((*names)[1].second, "2");
    // an empty list is taken as sent; a non-list fails
    EXPECT_TRUE(LoginInfo::fromJson(Json::parse(R"({"langs": []})")).langs.isEmpty());
    EXPECT_THROW(LoginInfo::fromJson(Json::parse(R"({"langs": "en"})")), RecordError);
}

} // namespace

namespace {

// Puts English in force for one test and Persian back afterwards.
class UnderEnglish : public ::testing::Test {
protected:
    void SetUp() override { tirvex::I18n::instance().set(true); }
    // TearDown runs even when a test fails, so English never carries over into later tests.
    void TearDown() override { tirvex::I18n::instance().set(false); }
};

// Translation happens inside fromJson, so title and body are stored already in English. toJson
// therefore writes English, and a later switch back to Persian leaves them as they are.
TEST_F(UnderEnglish, TextsAreTranslatedWhenTheRecordIsBuilt) {
    const char* persian = "زمان اشتراک شما تمام شده است";
    const AppMessage m = AppMessage::fromJson(Json{{"key", "k"}, {"title", persian}, {"body", persian}});
    EXPECT_EQ(m.title, "Your subscription time has ended");
    // the stored inbox keeps the texts as held
    EXPECT_EQ(m.toJson()["body"], "Your subscription time has ended");
    // a record built under English keeps its English after a switch back
    tirvex::I18n::instance().set(false);
    EXPECT_EQ(m.title, "Your subscription time has ended");
    // Once Persian is back in force, a newly built record keeps the Persian text as sent.
    EXPECT_EQ(AppMessage::fromJson(Json{{"title", persian}}).title, QString::fromUtf8(persian));
}

// Unlike the message texts, disabledReasonText follows whichever language is in force when it is
// called, so the same record gives English and then Persian.
TEST_F(UnderEnglish, DisabledReasonFollowsTheLanguageWhenRead) {
    const ServiceInfo s = ServiceInfo::fromJson(Json{{"status_reason", "quota"}});
    EXPECT_EQ(s.disabledReasonText(), "Your subscription volume has run out");
    tirvex::I18n::instance().set(false);
    EXPECT_EQ(s.disabledReasonText(), "حجم اشتراک شما تمام شده است");
}

} // namespace
