// Shop actions: plans, promo codes, orders through their whole life, and the wallet.
#include "sim_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tirvex::sim {

namespace {
// Price after a method's percentage discount: whole thousands from 1000 up, else rounded.
std::int64_t priceFor(std::int64_t price, std::int64_t discount) {
    // Worked examples: price 149000 at 7% gives 138570.0, which is floored to 138000. Price 900 at
    // 10% gives 810, which stays below 1000 and is rounded to 810.
    if (discount < 1)
        return price;
    const double x = double(price) * double(100 - discount) / 100.0;
    if (x >= 1000)
        return std::int64_t(std::floor(x / 1000)) * 1000;
    return std::int64_t(std::llround(x));
}

// The plan name with the panel's English plan names put in, longest Persian name first.
std::string englishPlanName(std::string name, const json& settings) {
    // Only non-empty Persian keys with string English values are used. Sorting them longest first
    // keeps a shorter name that appears inside a longer one from being replaced before the longer
    // name matches.
    std::vector<std::pair<std::string, std::string>> names;
    for (auto& [fa, en] : nz(settings, "plan_names_en").items())
        if (en.is_string() && !fa.empty())
            names.emplace_back(fa, en.get<std::string>());
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [fa, en] : names)
        for (auto pos = name.find(fa); pos != std::string::npos; pos = name.find(fa, pos + en.size()))
            name.replace(pos, fa.size(), en);
    return name;
}

// True only for exactly four ASCII digits; aOrderCreate runs latinDigits on the input before this
// check.
bool fourDigits(const std::string& s) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Each order status maps to a Persian label; "cancelled" and any unknown status fall through to
// the last one.
const char* statusLabel(const std::string& s) {
    if (s == "pending") return "در انتظار پرداخت";
    if (s == "review") return "رسید در انتظار بررسی";
    if (s == "paid") return "پرداخت شد";
    if (s == "done") return "انجام شد";
    if (s == "failed") return "پرداخت شد؛ ساخت ناموفق";
    if (s == "partial") return "کمواریز؛ به کیف پول رفت";
    if (s == "expired") return "مهلت تمام شد";
    if (s == "rejected") return "رسید شما تأیید نشد";
    return "لغو شد";
}
} // namespace

json State::aPlans(Ctx&) {
    const auto& st = db["settings"];
    return {{"plans", db["plans"]}, {"methods", db["methods"]},
            {"order_ttl_minutes", st.value("order_ttl_minutes", 30)}, {"show_per_gb", st.value("show_per_gb", false)}};
}

// Validates a promo code for a plan; answers {off, final, label} or throws the refusal.
json State::promoDiscount(const std::string& code, const json& plan, bool renew) const {
    // Checks run in this order: the feature switch, whether the code exists, expiry, the plan
    // restriction, then the new-purchase-only rule. The first one that fails decides the refusal.
    if (!nz(db, "settings").value("promo_code", true))
        throw SimError("promo_off", "کد تخفیف فعلاً فعال نیست.");
    std::string key = code;
    // Codes are upper-cased before lookup, so entries in db["promos"] only match when keyed in
    // upper case.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::toupper(ch); });
    auto it = nz(db, "promos").find(key);
    if (it == nz(db, "promos").end())
        throw SimError("bad_promo", "این کد تخفیف معتبر نیست.");
    const auto& p = *it;
    // Expiry is enforced only when expires_at is an integer; a code stops working at exactly that
    // second.
    if (nz(p, "expires_at").is_number_integer() && now() >= nz(p, "expires_at").get<std::int64_t>())
        throw SimError("promo_expired", "مهلت این کد تخفیف تمام شده است.");
    // The plan restriction applies only when "plans" is an array. Without it, every plan is
    // allowed.
    if (p.contains("plans") && nz(p, "plans").is_array() &&
        std::find(nz(p, "plans").begin(), nz(p, "plans").end(), nz(plan, "id")) == nz(p, "plans").end())
        throw SimError("promo_plan", "این کد برای این پلن نیست.");
    const auto only = p.value("only", "");
    if (only == "new" && renew)
        throw SimError("promo_new_only", "این کد فقط برای خرید تازه است، نه تمدید.");
    const auto price = plan.value("price", std::int64_t(0));
    // A percent code uses integer division: price 150000 with value 15 gives 22500 off and a final
    // price of 127500. Any other kind is a fixed amount.
    std::int64_t off = p.value("kind", "percent") == "percent" ? price * p.value("value", 0) / 100
                                                               : p.value("value", std::int64_t(0));
    // Capped at the price, so final never goes below zero.
    off = std::min(off, price);
    std::string label = p.value("kind", "percent") == "percent"
        ? "تخفیف " + faDigits(p.value("value", 0)) + "٪" : "کد تخفیف اعمال شد";
    return {{"off", off}, {"final", price - off}, {"label", label}};
}

json State::aPromoCheck(Ctx& c) {
    const auto planId = c.integer("plan_id");
    const auto code = c.text("code");
    const bool renew = c.flag("renew");
    // Renewal checks resolve the credential through accountFor; the result is discarded.
    if (renew)
        accountFor(c);
    auto it = std::find_if(db["plans"].begin(), db["plans"].end(), [&](const json& p) { return p["id"] == planId; });
    if (it == db["plans"].end())
        throw SimError("plan_not_found", msg::planNotFound);
    return promoDiscount(code, *it, renew);
}

// Returns the stored order by reference, so callers change it in place. An unknown code throws
// order_not_found.
json& State::orderFor(const std::string& code) {
    auto it = db["orders"].find(code);
    if (it == db["orders"].end())
        throw SimError("order_not_found", msg::orderNotFound);
    return *it;
}

// The client view copies a fixed set of fields, with status defaulting to "pending". server_time
// lets the client count down to expires_at. crypto and pay_to appear only when they are objects,
// and the receipt shows up only as the has_receipt flag.
json State::orderView(const json& o) const {
    json v;
    const auto status = o.value("status", "pending");
    for (const char* k : {"code", "kind", "plan_name", "amount", "card_last_four"})
        v[k] = nz(o, k);
    v["status"] = status;
    v["status_label"] = statusLabel(status);
    v["subject"] = nz(o, "subject");
    v["subject_en"] = nz(o, "subject_en");
    v["expires_at"] = nz(o, "expires_at");
    v["server_time"] = now();
    v["error"] = o.value("error", "");
    v["credential"] = o.value("credential", "");
    v["method"] = nz(o, "method");
    if (nz(o, "crypto").is_object())
        v["crypto"] = nz(o, "crypto");
    v["list_price"] = nz(o, "list_price");
    v["discount_pct"] = nz(o, "discount_pct");
    v["wallet_used"] = nz(o, "wallet_used");
    if (nz(o, "pay_to").is_object())
        v["pay_to"] = nz(o, "pay_to");
    v["has_receipt"] = nz(o, "receipt").is_object();
    return v;
}

// Creates an order. It is either a wallet top-up or a plan purchase, and a purchase is a renewal
// when a credential is given and new otherwise. The method discount, wallet use and
// method-specific checks are applied next. The order is then stored as pending, and completed at
// once when nothing is left to pay.
json State::aOrderCreate(Ctx& c) {
    const auto& st = db["settings"];
    const auto kind = c.optText("kind").value_or("");
    const auto method = c.text("method");
    const auto cardLastFour = latinDigits(c.optText("card_last_four").value_or(""));
    const auto currency = c.optText("currency").value_or("");
    json* acc = nullptr;
    if (auto cred = c.optText("credential"); cred && !cred->empty())
        acc = &accountFor(c);

    const auto& methods = db["methods"];
    auto m = std::find_if(methods.begin(), methods.end(), [&](const json& x) { return x["key"] == method; });
    // The pseudo-method "wallet" need not appear in db["methods"]; every other method must.
    if (method != "wallet" && m == methods.end())
        throw SimError("method_off", "این روش پرداخت فعال نیست.");

    json o;
    // "TX" plus the order sequence offset by 100000 plus three random characters, e.g. sequence 7
    // gives "TX100007" and the suffix.
    o["code"] = "TX" + std::to_string(100000 + nextSeq("order")) + randomCode(3);
    o["device"] = c.deviceId();
    o["created_at"] = c.now;
    o["method"] = method;
    o["card_last_four"] = cardLastFour;
    o["currency"] = currency;
    o["error"] = "";
    o["receipt"] = nullptr;
    o["crypto"] = nullptr;
    o["pay_to"] = nullptr;
    std::int64_t listPrice = 0;
    json walletOwnerJ;

    // A top-up cannot be paid from the wallet itself, and the amount must be at least wallet_min,
    // default 50000.
    if (kind == "wallet") {
        if (!st.value("wallet_topup", true))
            throw SimError("topup_off", "افزایش موجودی فعلاً فعال نیست.");
        if (method == "wallet")
            throw SimError("method_off", "این روش پرداخت فعال نیست.");
        const auto amount = c.integer("amount");
        if (amount < st.value("wallet_min", std::int64_t(50000)))
            throw SimError("amount_low", "کمتر از حداقل مبلغ شارژ است");
        listPrice = amount;
        walletOwnerJ = walletOwner(acc, c);
        o["kind"] = "wallet";
        o["plan_name"] = "شارژ کیف پول";
        o["subject"] = "شارژ کیف پول";
        o["subject_en"] = "Wallet top-up";
        o["credential"] = acc ? (*acc)["code"] : json("");
        o["plan"] = nullptr;
    } else {
        const auto planId = c.integer("plan_id");
        auto p = std::find_if(db["plans"].begin(), db["plans"].end(), [&](const json& x) { return x["id"] == planId; });
        if (p == db["plans"].end())
            throw SimError("plan_not_found", msg::planNotFound);
        // A renewal is refused when renew_blocker is set, with that text as the error, or when a
        // reserved plan already exists. The shop switch applies only to new purchases.
        if (acc) {
            const auto blocker = acc->value("renew_blocker", "");
            if (!blocker.empty())
                throw SimError("renew_blocked", blocker);
            if ((*acc)["reserved"].is_object())
                throw SimError("already_reserved", "این اشتراک از قبل یک تمدید رزروشده دارد.");
        } else if (!st.value("shop", true)) {
            throw SimError("shop_off", "فروش فعلاً فعال نیست.");
        }
        listPrice = p->value("price", std::int64_t(0));
        if (auto promo = c.optText("promo"); promo && !promo->empty()) {
            // The promo replaces the list price with its discounted final before the method
            // discount, so the two stack. For example, 200000 with a 10% promo becomes 180000,
            // then a 5% method takes it to 171000.
            listPrice = promoDiscount(*promo, *p, acc != nullptr)["final"].get<std::int64_t>();
            o["promo"] = *promo;
        }
        // For a new purchase, the wallet can belong to another account, named by
        // wallet_credential; a renewal always uses the renewed account's wallet.
        json* walletAcc = acc;
        if (!walletAcc && c.flag("use_wallet")) {
            if (auto wc = c.optText("wallet_credential"); wc && !wc->empty()) {
                walletAcc = findAccount(*wc, true);
                if (!walletAcc)
                    throw SimError("invalid_credential", msg::invalidCredential);
            }
        }
        walletOwnerJ = walletOwner(walletAcc, c);
        const bool renew = acc != nullptr;
        const auto planName = p->value("name", "");
        o["kind"] = renew ? "renew" : "new";
        o["plan_name"] = planName;
        o["subject"] = std::string(renew ? "تمدید" : "خرید") + " · " + planName;
        o["subject_en"] = std::string(renew ? "Renew" : "Buy") + " · " + englishPlanName(planName, st);
        o["credential"] = renew ? (*acc)["code"] : json("");
        o["plan"] = *p;
    }

    // The method discount applies only to plan orders paid through a listed method; wallet
    // payments and top-ups get 0.
    const std::int64_t discount = (method == "wallet" || kind == "wallet" || m == methods.end())
        ? 0 : m->value("discount", 0);
    std::int64_t amount = priceFor(listPrice, discount);
    std::int64_t walletUsed = 0;
    // Paying by "wallet" needs a balance that covers the whole discounted amount. Otherwise
    // use_wallet takes what is available up to the amount: a balance of 30000 on 171000 leaves
    // 141000 to pay, and a negative balance is clamped to 0.
    if (method == "wallet") {
        if (walletBalance(walletOwnerJ) < amount)
            throw SimError("wallet_low", msg::walletLow);
        walletUsed = amount;
        amount = 0;
    } else if (kind != "wallet" && c.flag("use_wallet")) {
        walletUsed = std::clamp<std::int64_t>(walletBalance(walletOwnerJ), 0, amount);
        amount -= walletUsed;
    }
    if (amount > 0 && method == "card_auto") {
        if (!fourDigits(cardLastFour))
            throw SimError("bad_card", "۴ رقم آخر کارت را درست وارد کنید.");
        // Refuses a second pending card_auto order with the same last four digits and the same
        // amount, since those two fields are all that set such orders apart.
        for (const auto& [k, other] : db["orders"].items())
            if (other["status"] == "pending" && other["method"] == "card_auto" &&
                other["card_last_four"] == cardLastFour && other["amount"] == amount)
                throw SimError("card_busy", "چند فاکتور همزمان با همین کارت در جریان است؛ چند دقیقه بعد دوباره تلاش کنید.");
    }
    // The currency must be listed under the crypto method. The amount is divided by its rate,
    // default 100000, and printed to two decimals: 141000 gives "1.41".
    if (amount > 0 && method == "crypto") {
        const auto& curs = (*m)["currencies"];
        auto cur = std::find_if(curs.begin(), curs.end(), [&](const json& x) { return x["key"] == currency; });
        if (cur == curs.end())
            throw SimError("bad_currency", "این ارز پشتیبانی نمیشود.");
        const double rate = double(cur->value("rate", std::int64_t(100000)));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", double(amount) / rate);
        o["crypto"] = {{"currency", currency}, {"symbol", (*cur)["symbol"]}, {"network", (*cur)["network"]},
                       {"amount", buf}, {"address", cur->value("address", "")}, {"memo", cur->value("memo", "")},
                       {"note", "فقط روی شبکهی " + cur->value("network", "") + " بفرستید."}};
    }
    if (amount > 0 && (method == "card_auto" || method == "card_manual"))
        o["pay_to"] = st.contains("pay_to") ? st["pay_to"] : json::object();
    o["list_price"] = listPrice;
    o["discount_pct"] = discount;
    o["wallet_used"] = walletUsed;
    o["amount"] = amount;
    o["wallet_owner"] = walletOwnerJ;
    o["status"] = "pending";
    // Expires order_ttl_minutes after creation; the default of 30 gives 1800 seconds.
    o["expires_at"] = c.now + st.value("order_ttl_minutes", 30) * 60;
    // The wallet is charged at creation; finishOrder refunds it when the order is cancelled,
    // expires or is rejected.
    if (walletUsed > 0)
        walletMove(walletOwnerJ, -walletUsed, "کسر بابت پلن " + o.value("plan_name", ""));
    const auto code = o["code"].get<std::string>();
    db["orders"][code] = o;
    // The reference into db["orders"] is what completeOrder changes, so the reply reflects the
    // completed state.
    auto& stored = db["orders"][code];
    if (amount == 0) { // paid in full from the wallet: ready at once
        stored["status"] = "paid";
        stored["paid_at"] = c.now;
        completeOrder(stored);
    }
    bumpGlobal();
    return {{"order", orderView(stored)}};
}

json State::aOrderStatus(Ctx& c) {
    return {{"order", orderView(orderFor(c.text("code")))}};
}

// Only pending orders can be cancelled; finishOrder returns any wallet share.
json State::aOrderCancel(Ctx& c) {
    auto& o = orderFor(c.text("code"));
    if (o["status"] != "pending")
        throw SimError("not_pending", "این فاکتور دیگر در انتظار پرداخت نیست.");
    finishOrder(o, "cancelled", "");
    return {{"order", orderView(o)}};
}

json State::aOrderReceipt(Ctx& c) {
    auto& o = orderFor(c.text("code"));
    const auto text = c.optText("text").value_or("");
    const auto image = c.optText("image").value_or("");
    if (o["method"] != "card_manual")
        throw SimError("not_manual", "این فاکتور رسید لازم ندارد.");
    if (o["status"] != "pending")
        throw SimError("not_pending", "این فاکتور دیگر در انتظار پرداخت نیست.");
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    // Needs an image or at least 4 bytes of trimmed text. Because size counts bytes, two Persian
    // letters in UTF-8 already reach 4.
    if (image.empty() && trimmed.size() < 4)
        throw SimError("empty_receipt",
                       "عکس رسید را انتخاب کنید یا شمارهی پیگیری واریز را بنویسید، بعد «ارسال رسید» را بزنید.");
    // The image must be Base64, with at most 12 MiB of encoded text.
    if (!image.empty() && (!isBase64(image) || image.size() > 12 * 1024 * 1024))
        throw SimError("bad_image", "این فایل عکس نیست");
    // Only the decoded size is kept, not the image. The status moves to review, where tickOrders
    // can auto-approve it after auto_review_seconds.
    o["receipt"] = {{"text", trimmed}, {"image_bytes", base64Decode(image).size()}, {"at", c.now}};
    o["status"] = "review";
    bumpGlobal();
    return {{"order", orderView(o)}};
}

json State::aWallet(Ctx& c) {
    json* acc = nullptr;
    if (auto cred = c.optText("credential"); cred && !cred->empty())
        acc = &accountFor(c);
    const auto owner = walletOwner(acc, c);
    const auto& w = walletRef(owner);
    const auto& st = db["settings"];
    json methods = json::array();
    for (const auto& m : db["methods"])
        methods.push_back(m);
    // source is "bot" when the owner kind is "tg", else "app"; min and presets come from settings.
    return {{"balance", w.value("wallet", std::int64_t(0))},
            {"source", owner["kind"] == "tg" ? "bot" : "app"},
            {"min", st.value("wallet_min", std::int64_t(50000))},
            {"topup", st.value("wallet_topup", true)},
            {"presets", st.contains("wallet_presets") ? st["wallet_presets"] : json::array()},
            {"methods", methods},
            {"history", w["wallet_history"]}};
}

// Moves an order to a final status other than done; returns what came from the wallet.
void State::finishOrder(json& o, const std::string& status, const std::string& error) {
    o["status"] = status;
    o["error"] = error;
    o["closed_at"] = now();
    // Only cancelled, expired and rejected orders return wallet_used; failed and partial keep it.
    const auto used = o.value("wallet_used", std::int64_t(0));
    if (used > 0 && (status == "cancelled" || status == "expired" || status == "rejected"))
        walletMove(o["wallet_owner"], used, "بازگشت وجه");
    // The account to notify comes from the order's credential, else from the ordering device's
    // linked account.
    json* acc = o.value("credential", "").empty() ? nullptr : findAccount(o["credential"].get<std::string>(), false);
    if (!acc && !o.value("device", "").empty()) {
        auto d = db["devices"].find(o["device"].get<std::string>());
        if (d != db["devices"].end() && (*d)["account"].is_string())
            acc = findAccount((*d)["account"].get<std::string>(), false);
    }
    if (acc) {
        if (status == "rejected")
            pushMessage(*acc, "رسید شما تأیید نشد", error);
        else if (status == "partial")
            pushMessage(*acc, "مبلغ واریزی کمتر بود", error);
        else if (status == "failed")
            pushMessage(*acc, "پرداخت شد؛ ساخت ناموفق", error);
        touch(*acc);
    }
    bumpGlobal();
}

// A paid order delivers: a new account, a renewal (reserved while the current one runs) or credit.
void State::completeOrder(json& o) {
    // A top-up credits list_price, the undiscounted top-up amount. A renewal is reserved while the
    // current service is active, expiring or idle, and applied at once otherwise. A new purchase
    // creates an account and writes its code into the order's credential, so orderView shows it.
    const auto kind = o.value("kind", "new");
    json* notify = nullptr;
    if (kind == "wallet") {
        walletMove(o["wallet_owner"], o.value("list_price", std::int64_t(0)), "افزایش موجودی");
        if (!o.value("credential", "").empty())
            notify = findAccount(o["credential"].get<std::string>(), false);
        if (notify)
            pushMessage(*notify, "کیف پول شارژ شد", "مبلغ به کیف پول اضافه شد.");
    } else if (kind == "renew") {
        notify = findAccount(o["credential"].get<std::string>(), false);
        if (notify) {
            const auto status = serviceView(*notify)["status"].get<std::string>();
            if (status == "active" || status == "expiring" || status == "idle") {
                (*notify)["reserved"] = o["plan"];
                pushMessage(*notify, "تمدید رزرو شد",
                            "پلن جدید ثبت شد و بعد از تمام شدن حجم یا زمان اشتراک فعلی، خودکار فعال میشود.");
            } else {
                applyPlan(*notify, o["plan"]);
                pushMessage(*notify, "اشتراک تمدید شد", "اشتراک شما تمدید شد و آمادهی اتصال است.");
            }
            touch(*notify);
        }
    } else {
        json acc = makeAccount(o["plan"], false);
        const auto code = acc["code"].get<std::string>();
        db["accounts"][code] = acc;
        o["credential"] = code;
        // notify stays null for new purchases, so the closing payment-confirmed message below goes
        // only to top-up and renewal accounts.
        pushMessage(db["accounts"][code], "اشتراک شما فعال شد", "اشتراک تازه ساخته شد");
        // The buyer's referral: a commission for the friend who invited this device.
        auto d = db["devices"].find(o.value("device", ""));
        if (d != db["devices"].end() && d->contains("ref_by")) {
            // Commission is list_price times comm_pct, default 10, over 100: 180000 earns the
            // referrer 18000.
            auto& ref = refRecord((*d)["ref_by"].get<std::string>());
            ref["earned"] = ref.value("earned", std::int64_t(0)) +
                            o.value("list_price", std::int64_t(0)) * db["referral"].value("comm_pct", 10) / 100;
        }
    }
    // Marked done even when the renewal's account was not found.
    o["status"] = "done";
    o["closed_at"] = now();
    if (notify)
        pushMessage(*notify, "پرداخت تأیید شد", o.value("subject", ""));
    bumpGlobal();
}

// Sweeps all orders once. A pending order past expires_at expires; since that is tested first, an
// expired order is never auto-paid. When auto_pay_seconds or auto_review_seconds are above 0,
// pending non-manual orders and reviewed receipts turn paid after that delay. A paid order
// completes prepare_seconds after paid_at, default 2.
void State::tickOrders() {
    const auto t = now();
    const auto& st = db["settings"];
    const auto autoPay = st.value("auto_pay_seconds", 0);
    const auto autoReview = st.value("auto_review_seconds", 0);
    const auto prepare = st.value("prepare_seconds", 2);
    for (auto& [code, o] : db["orders"].items()) {
        const auto status = o.value("status", "");
        if (status == "pending" && t >= o.value("expires_at", std::int64_t(0))) {
            finishOrder(o, "expired", "");
        } else if (status == "pending" && autoPay > 0 && o["method"] != "card_manual" &&
                   t >= o.value("created_at", std::int64_t(0)) + autoPay) {
            o["status"] = "paid";
            o["paid_at"] = t;
        } else if (status == "review" && autoReview > 0 && o["receipt"].is_object() &&
                   t >= o["receipt"].value("at", std::int64_t(0)) + autoReview) {
            o["status"] = "paid";
            o["paid_at"] = t;
        }
        // Reads the status again after the changes above, so an order just marked paid completes
        // in the same sweep only when prepare is 0.
        if (o["status"] == "paid" && t >= o.value("paid_at", std::int64_t(0)) + prepare)
            completeOrder(o);
    }
}

} // namespace tirvex::sim
