// Seed data: the panel's catalogue (settings, plans, methods, servers, texts) and the demo world.
#include "sim_state.h"

namespace tirvex::sim {

namespace {
constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;
constexpr std::int64_t kDay = 86400;

// Every top-level member exists from the start, so that references into the document stay valid
// (an ordered JSON object moves its members when a new one is inserted).
const char* kSections[] = {"settings", "plans", "methods", "promos", "servers", "notices", "promo", "bypass",
                           "legal", "accounts", "devices", "orders", "tickets", "ticket_tips", "tg_accounts",
                           "refs", "referral", "pending_codes", "verdicts", "bases", "reviews", "seq"};

// Every demo server points at 127.0.0.1. Its online flag starts equal to available, and its note
// starts empty.
json server(const std::string& id, const std::string& title, const std::string& location, const std::string& proto,
            const std::string& label, int port, const std::string& config, bool available = true) {
    return {{"id", id}, {"title", title}, {"location", location}, {"note", ""}, {"protocol", proto},
            {"label", label}, {"host", "127.0.0.1"}, {"port", port}, {"config", config},
            {"available", available}, {"online", available}};
}

// Servers use the consecutive ports p through p + 6, and each config string embeds the same port
// as its port field. With p = 20001, for example, de-vless gets 20001, de-wg 20005 and fr-ovpn
// 20007.
json demoServers(int p) {
    const auto port = [&](int i) { return std::to_string(p + i); };
    // The port goes into this JSON as a string, and the whole text is base64-encoded when the
    // server is added.
    const std::string vmessJson =
        R"({"v":"2","ps":"VMess Netherlands","add":"127.0.0.1","port":")" + port(1) +
        R"(","id":"b831381d-6324-4d53-ad4f-8cda48b30811","aid":"0","scy":"auto","net":"tcp","type":"none","host":"","path":"","tls":""})";
    // The Endpoint port is p + 4, the same as the de-wg entry's port.
    const std::string wg = "[Interface]\nPrivateKey = yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=\n"
                           "Address = 10.8.0.2/32\nDNS = 1.1.1.1\n\n[Peer]\n"
                           "PublicKey = xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=\n"
                           "AllowedIPs = 0.0.0.0/0, ::/0\nEndpoint = 127.0.0.1:" + port(4) + "\n"
                           "PersistentKeepalive = 25\n";
    json list = json::array();
    list.push_back(server("de-vless", "آلمان ۱", "آلمان", "vless", "TCP", p,
                          "vless://b831381d-6324-4d53-ad4f-8cda48b30811@127.0.0.1:" + port(0) +
                              "?encryption=none&security=none&type=tcp#Germany-VLESS"));
    list.push_back(server("nl-vmess", "هلند", "هلند", "vmess", "TCP", p + 1, "vmess://" + base64Encode(vmessJson)));
    list.push_back(server("fi-trojan", "فنلاند", "فنلاند", "trojan", "TCP", p + 2,
                          "trojan://demo-trojan-pass@127.0.0.1:" + port(2) + "?security=none&type=tcp#Finland-Trojan"));
    list.push_back(server("tr-ss", "ترکیه", "ترکیه", "ss", "", p + 3,
                          "ss://" + base64Encode("chacha20-ietf-poly1305:demo-ss-pass") + "@127.0.0.1:" + port(3) +
                              "#Turkey-SS"));
    auto wgServer = server("de-wg", "آلمان ۲", "آلمان", "wireguard", "UDP", p + 4, wg);
    wgServer["note"] = "دستگاه ۱";
    list.push_back(wgServer);
    // This server is marked unavailable, so it also starts offline.
    list.push_back(server("us-vless", "آمریکا", "آمریکا", "vless", "TCP", p + 5,
                          "vless://b831381d-6324-4d53-ad4f-8cda48b30811@127.0.0.1:" + port(5) +
                              "?encryption=none&security=none&type=tcp#USA-VLESS",
                          false));
    list.push_back(server("fr-ovpn", "فرانسه", "فرانسه", "openvpn", "UDP", p + 6,
                          "client\ndev tun\nproto udp\nremote 127.0.0.1 " + port(6) + "\n"));
    return list;
}

// Every field has a default here: quota is null, expiry is 30 days after now, and most flags are
// off. The demo accounts below override only the fields that differ.
json baseAccount(const std::string& code, const std::string& name, std::int64_t now) {
    return {{"code", code}, {"name", name}, {"password", ""}, {"trial", false}, {"plan", ""},
            {"quota_bytes", nullptr}, {"used_bytes", 0}, {"duration_days", 30}, {"max_devices", 3},
            {"fair_usage", false}, {"unlimited_now", false}, {"disabled", ""}, {"blocked", false},
            {"waiting_first_connect", false}, {"expires_at", now + 30 * kDay}, {"devices", json::array()},
            {"kicked", json::array()}, {"kicked_by_app", json::object()}, {"messages", json::array()},
            {"emails", json::array()}, {"phone", nullptr}, {"sms_enabled", false}, {"sms_via", nullptr},
            {"usage", json::object()}, {"reserved", nullptr}, {"tg", nullptr}, {"renew_blocker", ""},
            {"rev", 1}, {"stamp", 1}, {"wallet", 0}, {"wallet_history", json::array()}, {"created_at", now}};
}
} // namespace

void State::seed(bool demo, int peerBasePort) {
    // The clock offset survives a reseed. On a first seed, when db is not yet an object, it starts
    // at 0.
    const auto offset = db.is_object() ? db.value("clock_offset", std::int64_t(0)) : 0;
    db = json::object();
    // All sections start as objects, then six are switched to arrays. promo is set to null.
    for (const char* s : kSections)
        db[s] = json::object();
    for (const char* s : {"plans", "methods", "servers", "notices", "tickets", "reviews"})
        db[s] = json::array();
    db["promo"] = nullptr;
    db["clock_offset"] = offset;
    db["global_rev"] = 1;
    db["peer_base_port"] = peerBasePort;
    // Both the root path and /sub start in ok mode.
    db["bases"] = {{"", "ok"}, {"/sub", "ok"}};
    // now() is read only after the clock offset has been restored into db.
    const auto t = now();

    // All feature switches start on. Codes wait 120 seconds between sends and live 600 seconds.
    // The auto timers of 0 leave automatic steps off, as tickTickets shows for staff replies.
    db["settings"] = {
        {"title", "تیرکس وی‌پی‌ان"}, {"support", "https://t.me/tirvex_support"},
        {"login_mode", ""}, {"login_label", ""},
        {"trial", true}, {"shop", true}, {"email", true}, {"tickets", true}, {"promo_code", true},
        {"sms", true}, {"sms_recover", true}, {"referral", true},
        {"langs", {"fa", "en"}}, {"lang_default", "fa"},
        {"plan_names_en", {{"برنزی", "Bronze"}, {"نقره‌ای", "Silver"}, {"طلایی", "Gold"}}},
        {"refresh_minutes", 30}, {"live_seconds", 30}, {"stamp_seconds", 5},
        {"order_ttl_minutes", 30}, {"show_per_gb", true},
        {"bot_link", "https://t.me/tirvex_bot"},
        {"links", {{"website", "https://tirvex.example"}, {"play", "https://play.google.com/store/apps/details?id=net.tirvex"},
                   {"privacy", "https://tirvex.example/privacy"}, {"terms", "https://tirvex.example/terms"}}},
        {"update", nullptr},
        {"bypass_enabled", true}, {"bypass_default_on", true},
        {"wallet_topup", true}, {"wallet_min", 50000}, {"wallet_presets", {100000, 200000, 500000}},
        {"pay_to", {{"card_number", "6037991234567890"}, {"card_holder", "علی رضایی"}, {"bank", "ملی"}}},
        {"trial_plan", {{"name", "تست رایگان"}, {"quota_bytes", kGiB}, {"duration_days", 1}, {"max_devices", 1}}},
        {"code_wait_seconds", 120}, {"code_ttl_seconds", 600},
        {"auto_pay_seconds", 0}, {"auto_review_seconds", 0}, {"prepare_seconds", 2},
        {"auto_staff_reply_seconds", 0}, {"tickets_per_day", 5},
        {"update_file_size", 65536}};

    // Quotas are in bytes, so 30 * kGiB is 32212254720. Plan 4 carries first_connect.
    db["plans"] = json::array({
        {{"id", 1}, {"name", "برنزی یک ماهه ۳۰ گیگ"}, {"price", 150000}, {"quota_bytes", 30 * kGiB},
         {"duration_days", 30}, {"max_devices", 1}, {"fair_usage", false}, {"featured", false}, {"badge", ""}},
        {{"id", 2}, {"name", "نقره‌ای یک ماهه ۱۰۰ گیگ"}, {"price", 290000}, {"old_price", 350000},
         {"quota_bytes", 100 * kGiB}, {"duration_days", 30}, {"max_devices", 2}, {"fair_usage", false},
         {"featured", true}, {"badge", "پیشنهاد ویژه"}},
        {{"id", 3}, {"name", "طلایی سه ماهه نامحدود"}, {"price", 1250000}, {"quota_bytes", 1000 * kGiB},
         {"duration_days", 90}, {"max_devices", 3}, {"fair_usage", true}, {"featured", false}, {"badge", ""}},
        {{"id", 4}, {"name", "حجمی ۵۰ گیگ از اولین اتصال"}, {"price", 999}, {"quota_bytes", 50 * kGiB},
         {"duration_days", 60}, {"max_devices", 1}, {"fair_usage", false}, {"featured", false}, {"badge", ""},
         {"first_connect", true}},
    });
    // Only the crypto method carries a discount and a currency list. Each currency has its own
    // rate.
    db["methods"] = json::array({
        {{"key", "card_auto"}, {"label", "کارت‌به‌کارت خودکار"}, {"desc", "واریز با همین کارت و مبلغ دقیق فاکتور خودکار شناسایی می‌شود."},
         {"discount", 0}, {"recommended", true}, {"currencies", json::array()}},
        {{"key", "card_manual"}, {"label", "کارت‌به‌کارت با ارسال رسید"}, {"desc", "پرداخت کارت‌به‌کارت بعد از ارسال رسید بررسی می‌شود؛ چند دقیقه صبر کنید."},
         {"discount", 0}, {"recommended", false}, {"currencies", json::array()}},
        {{"key", "crypto"}, {"label", "ارز دیجیتال"}, {"desc", "پرداخت با ارز دیجیتال"}, {"discount", 10},
         {"recommended", false},
         {"currencies", json::array({
             {{"key", "usdt_trc20"}, {"label", "تتر"}, {"symbol", "USDT"}, {"network", "TRC20"}, {"rate", 100000},
              {"address", "TXdemo1111111111111111111111111111"}, {"memo", ""}},
             {{"key", "ton"}, {"label", "تون‌کوین"}, {"symbol", "TON"}, {"network", "TON"}, {"rate", 350000},
              {"address", "UQdemoTonAddress000000000000000000000000000000"}, {"memo", "482913"}},
             {{"key", "trx"}, {"label", "ترون"}, {"symbol", "TRX"}, {"network", "TRC20"}, {"rate", 30000},
              {"address", "TXdemo2222222222222222222222222222"}, {"memo", ""}}})}},
    });
    // OLD expired one day before seeding time, so it starts out unusable. GOLD10 lists only plan
    // id 3.
    db["promos"] = {
        {"OFF20", {{"kind", "percent"}, {"value", 20}}},
        {"FIX50", {{"kind", "fixed"}, {"value", 50000}}},
        {"NEW15", {{"kind", "percent"}, {"value", 15}, {"only", "new"}}},
        {"GOLD10", {{"kind", "percent"}, {"value", 10}, {"plans", {3}}}},
        {"OLD", {{"kind", "percent"}, {"value", 30}, {"expires_at", t - kDay}}},
    };
    db["servers"] = demoServers(peerBasePort);
    // The bypass revision starts at b1. The bypass control operation replaces it with
    // sequence-based values later.
    db["bypass"] = {{"domains", {"ir", "aparat.com", "digikala.com"}},
                    {"cidrs", {"5.160.0.0/16", "185.143.232.0/22"}},
                    {"packages", {"org.telegram.messenger"}}, {"rev", "b1"}};
    db["legal"] = {
        {"privacy", {{"fa", "۱. ما چه چیزهایی را نگه می‌داریم\nشناسه و مدل دستگاه، نسخه‌ی اپ و میزان مصرف.\n\n۲. چیزهایی که هرگز نگه نمی‌داریم\nمحتوای ترافیک شما."},
                     {"en", "1. What we keep\nDevice id and model, app version and usage.\n\n2. What we never keep\nThe content of your traffic."}}},
        {"terms", {{"fa", "این سرویس برای حفظ حریم خصوصی و امنیت اتصال شماست؛ استفاده برای کارهای غیرقانونی، حمله، اسپم یا آزار دیگران ممنوع است و باعث قطع اشتراک می‌شود."},
                   {"en", "This service protects your privacy and the security of your connection; using it for illegal acts, attacks, spam or harassment is forbidden and ends the subscription."}}}};
    // Tips are keyed by ticket category, and the other category has none.
    db["ticket_tips"] = {
        {"conn", {"اینترنت گوشی را یک بار خاموش و روشن کنید (یا بین وای‌فای و دیتا عوض کنید).", "یک سرور دیگر از فهرست امتحان کنید."}},
        {"pay", {"اگر پول از حساب کم شده ولی فاکتور باز است، کد فاکتور و عکس رسید را در تیکت بفرستید."}},
        {"sub", {"نام اشتراک، ", "کد اشتراک را بنویسید."}},
        {"other", json::array()}};
    db["referral"] = {{"enabled", true}, {"join_on", true}, {"join", 10000}, {"comm_on", true}, {"comm_pct", 10},
                      {"referee_reward", 20000}, {"hold_days", 7}};
    // Without demo, only the catalogue is seeded, with no accounts, tickets or Telegram links.
    if (!demo)
        return;

    // ---- the demo world
    auto& st = db["settings"];
    // The listed file size matches update_file_size in settings.
    st["update"] = {{"version", "1.8.0"}, {"notes", "نسخه‌ی جدید اپ منتشر شده است."},
                    {"url", "https://tirvex.example/download"}, {"play", st["links"]["play"]}, {"force", false},
                    {"files", {{"windows", {{"path", "downloads/TirvexVPN-1.8.0.exe"}, {"size", 65536},
                                            {"sha256", ""}}}}}};
    db["notices"] = json::array({{{"title", "به‌روزرسانی سرورها"},
                                  {"body", "سرورهای آلمان امشب ساعت ۲ برای نگهداری چند دقیقه قطع می‌شوند."}}});
    db["promo"] = {{"active", true}, {"title", "تخفیف ۲۰٪ با کد OFF20"}, {"until_label", "تا پایان هفته"}};

    // This account has 37 of 100 GiB used and 21 days left. Its email and phone are stored already
    // normalized, so the recovery lookups can find it.
    auto active = baseAccount("demo", "demo-user", t);
    active["password"] = "tirvx-demo1";
    active["plan"] = "نقره‌ای یک ماهه ۱۰۰ گیگ";
    active["quota_bytes"] = 100 * kGiB;
    active["used_bytes"] = 37 * kGiB;
    active["expires_at"] = t + 21 * kDay;
    active["emails"] = {"demo@example.com"};
    active["phone"] = "09121234567";
    active["sms_enabled"] = true;
    active["sms_via"] = "bot";
    active["tg"] = "tg1";
    // Ten past days of usage are keyed by UTC date. The byte counts cycle through (i % 4 + 1) *
    // 900 MiB, so day 1 is 1800 MiB, day 3 is 3600 MiB and day 4 is 900 MiB.
    for (int i = 1; i <= 10; ++i) {
        std::time_t tt = static_cast<std::time_t>(t - i * kDay);
        std::tm tm{};
        // gmtime_r is the reentrant POSIX form, used to format each day in UTC.
        gmtime_r(&tt, &tm);
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
        active["usage"][buf] = (i % 4 + 1) * 900LL * 1024 * 1024;
    }
    active["devices"] = json::array({{{"id", "demo-phone"}, {"model", "Samsung Galaxy A54"}, {"os", "Android 14"},
                                      {"version", "1.7.5"}, {"last_seen", t - 3600}}});
    active["messages"] = json::array({{{"key", "m-welcome"}, {"title", "خوش آمدید"},
                                       {"body", "اشتراک شما فعال است؛ برای اتصال یک سرور انتخاب کنید."},
                                       {"at", t - 2 * kDay}}});
    db["accounts"]["demo"] = active;

    // This account has 27 of 30 GiB used and 2 days left.
    auto expiring = baseAccount("demo-expiring", "demo-expiring", t);
    expiring["plan"] = "برنزی یک ماهه ۳۰ گیگ";
    expiring["quota_bytes"] = 30 * kGiB;
    expiring["used_bytes"] = 27 * kGiB;
    expiring["expires_at"] = t + 2 * kDay;
    expiring["tg"] = "tg1";
    db["accounts"]["demo-expiring"] = expiring;

    // This account's expiry is 3 days in the past.
    auto expired = baseAccount("demo-expired", "demo-expired", t);
    expired["plan"] = "برنزی یک ماهه ۳۰ گیگ";
    expired["quota_bytes"] = 30 * kGiB;
    expired["used_bytes"] = 12 * kGiB;
    expired["expires_at"] = t - 3 * kDay;
    expired["tg"] = "tg1";
    db["accounts"]["demo-expired"] = expired;

    auto fair = baseAccount("demo-fair", "demo-fair", t);
    fair["plan"] = "طلایی سه ماهه نامحدود";
    fair["quota_bytes"] = 1000 * kGiB;
    fair["fair_usage"] = true;
    fair["unlimited_now"] = true;
    fair["used_bytes"] = 120 * kGiB;
    fair["expires_at"] = t + 80 * kDay;
    // Index 1 is the plan with id 2.
    fair["reserved"] = db["plans"][1];
    db["accounts"]["demo-fair"] = fair;

    auto fresh = baseAccount("demo-fresh", "demo-fresh", t);
    fresh["plan"] = "حجمی ۵۰ گیگ از اولین اتصال";
    fresh["quota_bytes"] = 50 * kGiB;
    fresh["duration_days"] = 60;
    fresh["waiting_first_connect"] = true;
    // Expiry stays null because the 60 days start only at first connect.
    fresh["expires_at"] = nullptr;
    db["accounts"]["demo-fresh"] = fresh;

    auto quota = baseAccount("demo-quota", "demo-quota", t);
    quota["quota_bytes"] = 10 * kGiB;
    // Used bytes equal the quota, so this account is at its limit.
    quota["used_bytes"] = 10 * kGiB;
    quota["renew_blocker"] = "این اشتراک از این اپ قابل تمدید نیست.";
    db["accounts"]["demo-quota"] = quota;

    auto blocked = baseAccount("demo-blocked", "demo-blocked", t);
    blocked["blocked"] = true;
    db["accounts"]["demo-blocked"] = blocked;

    // The wallet of 120000 equals the two history entries, 200000 minus 80000. The three subs are
    // the accounts that point back here through tg.
    db["tg_accounts"]["tg1"] = {{"tg_name", "علی رضایی"}, {"tg_username", "ali_demo"},
                                {"subs", {"demo", "demo-expiring", "demo-expired"}}, {"wallet", 120000},
                                {"wallet_history", json::array({{{"amount", 200000}, {"note", "افزایش موجودی"}, {"at", t - 5 * kDay}},
                                                                {{"amount", -80000}, {"note", "کسر بابت پلن"}, {"at", t - 4 * kDay}}})}};

    // Ticket and message ids come from their sequences, so the seq section must already exist. The
    // staff reply carries a small base64 image payload.
    db["tickets"].push_back({{"id", nextSeq("ticket")}, {"owner", "demo"}, {"subject", "کندی سرور آلمان"},
                             {"category", "conn"}, {"sub", "demo"}, {"status", "answered"}, {"unread", true},
                             {"created_at", t - kDay}, {"updated_at", t - 3600},
                             {"messages", json::array({
                                 {{"id", nextSeq("ticket_message")}, {"from", "user"}, {"body", "از دیشب سرور آلمان خیلی کند است."},
                                  {"image_data", ""}, {"by", ""}, {"at", t - kDay}},
                                 {{"id", nextSeq("ticket_message")}, {"from", "staff"},
                                  {"body", "سلام؛ مشکل برطرف شد. لطفاً دوباره وصل شوید."},
                                  {"image_data", base64Encode(std::string("\x89PNG\r\n\x1a\n", 8) + "demo")}, {"by", "سارا"},
                                  {"at", t - 3600}}})}});
}

void State::load(const json& saved) {
    // A non-object file is refused with bad_state and 400 before db is touched.
    if (!saved.is_object())
        throw SimError("bad_state", "state file is not a JSON object", 400);
    db = saved;
    // The loaded data is kept as it is. Only missing sections are added, and the six list sections
    // are forced to arrays, so later lookups into db find the shape seed creates.
    for (const char* s : kSections)
        if (!db.contains(s))
            db[s] = json::object();
    for (const char* s : {"plans", "methods", "servers", "notices", "tickets", "reviews"})
        if (!db[s].is_array())
            db[s] = json::array();
}

} // namespace tirvex::sim
