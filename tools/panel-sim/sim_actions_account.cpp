// Account and service actions: info, service, live, stamp, report, trial, restore, devices and more.
#include "sim_state.h"

#include <algorithm>
#include <ctime>

namespace tirvex::sim {

namespace {
constexpr std::int64_t kDay = 86400;

// Formats a Unix time as its UTC calendar date, e.g. 0 gives "1970-01-01". These strings key each
// account's usage map, so aReport, which writes the buckets, and aUsage, which reads them, depend
// on this one format.
std::string dayLabel(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}
} // namespace

// Builds the app's startup settings from db["settings"] and fills in a default for each missing
// key. Most feature switches default to true and the language list defaults to just "fa". The
// wallet balance is looked up only when the request carries a device id; otherwise it is 0.
json State::aInfo(Ctx& c) {
    const auto& st = db["settings"];
    json d;
    d["login_mode"] = st.value("login_mode", "");
    d["login_label"] = st.value("login_label", "");
    d["title"] = st.value("title", "");
    d["support"] = st.value("support", "");
    d["trial"] = st.value("trial", true);
    d["shop"] = st.value("shop", true);
    d["email"] = st.value("email", true);
    std::int64_t credit = 0;
    if (!c.deviceId().empty())
        credit = walletBalance({{"kind", "device"}, {"id", c.deviceId()}});
    d["wallet"] = credit;
    // The stored value is passed through when present; otherwise an explicit null is sent, so the
    // key is always in the reply.
    d["update"] = st.contains("update") ? st["update"] : json(nullptr);
    d["tickets"] = st.value("tickets", true);
    d["promo_code"] = st.value("promo_code", true);
    d["sms"] = st.value("sms", true);
    d["sms_recover"] = st.value("sms_recover", true);
    d["referral"] = st.value("referral", true);
    d["langs"] = st.contains("langs") ? st["langs"] : json::array({"fa"});
    d["lang_default"] = st.value("lang_default", "fa");
    d["plan_names_en"] = st.contains("plan_names_en") ? st["plan_names_en"] : json::object();
    // Pairs the settings switch with the bypass list's revision, the same rev that aBypass
    // returns, so a client can compare it with the list it already holds.
    d["bypass"] = {{"enabled", st.value("bypass_enabled", true)}, {"rev", db["bypass"].value("rev", "")}};
    d["links"] = st.contains("links") ? st["links"] : json::object();
    return d;
}

// Without the login flag, this returns the payload of the account that accountFor resolves from
// the request. With the flag, "credential" is treated as a typed sign-in code, and the per-device
// failure limit is checked before the lookup.
json State::aService(Ctx& c) {
    const bool login = c.flag("login");
    if (!login)
        return payload(accountFor(c), c.deviceId());
    const auto typed = c.text("credential");
    // Sign-in attempts are limited per device: five failures within ten minutes lock it out.
    json* attempts = nullptr;
    if (!c.deviceId().empty()) {
        attempts = &device(c)["login_failures"];
        if (!attempts->is_array())
            *attempts = json::array();
        // Drops failure timestamps older than 600 seconds. At now=1000, an entry at 399 is removed
        // and one at 400 is kept, which leaves a sliding ten-minute window.
        attempts->erase(std::remove_if(attempts->begin(), attempts->end(),
                                       [&](const json& t) { return t.get<std::int64_t>() < c.now - 600; }),
                        attempts->end());
        // Checked before the lookup, so even a correct code is refused while five recent failures
        // remain.
        if (attempts->size() >= 5)
            throw SimError("rate_limited", msg::loginRateLimited);
    }
    json* acc = findAccount(typed, true);
    if (!acc) {
        // Only unknown codes are counted; a blocked account throws below without adding an entry.
        if (attempts)
            attempts->push_back(c.now);
        // The wording follows login_mode: "password" mode gets the wrong-password message, and
        // every other mode gets the wrong-code one.
        const bool password = db["settings"].value("login_mode", "") == "password";
        throw SimError("wrong_code", password ? msg::wrongPassword : msg::wrongCode);
    }
    if (acc->value("blocked", false))
        throw SimError("account_blocked", msg::accountBlocked);
    linkDevice(*acc, c);
    return payload(*acc, c.deviceId());
}

// Polling reply. The account comes from an explicit credential, else from the device's linked
// account. With neither, the reply is minimal: an empty rev, the global stamp, the device wallet
// if a device id was sent, and no messages.
json State::aLive(Ctx& c) {
    json* acc = nullptr;
    if (auto cred = c.optText("credential"); cred && !cred->empty())
        acc = &accountFor(c);
    else
        acc = deviceAccount(c);
    json d;
    if (!acc) {
        d["rev"] = "";
        // Global stamp form "g" plus global_rev, e.g. "g1" when unset; aStamp returns the same
        // form, so clients can compare the two.
        d["stamp"] = "g" + std::to_string(db.value("global_rev", 1));
        if (!c.deviceId().empty())
            d["wallet"] = walletBalance({{"kind", "device"}, {"id", c.deviceId()}});
        d["messages"] = json::array();
        return d;
    }
    d["service"] = serviceView(*acc);
    d["promo"] = db.contains("promo") ? db["promo"] : json(nullptr);
    d["rev"] = revOf(*acc);
    d["stamp"] = stampOf(*acc);
    const auto app = appBlock(*acc, c.deviceId());
    d["wallet"] = app["wallet"];
    d["renew_blocker"] = app["renew_blocker"];
    d["reserved_plan"] = app["reserved_plan"];
    d["reserved_info"] = app["reserved_info"];
    d["messages"] = (*acc)["messages"];
    return d;
}

// Cheap change check: the account's stamp when a credential is given, otherwise the global "g"
// stamp.
json State::aStamp(Ctx& c) {
    if (auto cred = c.optText("credential"); cred && !cred->empty())
        return {{"stamp", stampOf(accountFor(c))}};
    return {{"stamp", "g" + std::to_string(db.value("global_rev", 1))}};
}

// Records traffic reported by the client. rx and tx must both be non-negative. Their sum goes into
// used_bytes unless unlimited_now is set, and into today's usage bucket in every case.
json State::aReport(Ctx& c) {
    auto& acc = accountFor(c);
    const auto rx = c.integer("rx"), tx = c.integer("tx");
    if (rx < 0 || tx < 0)
        throw SimError("bad_request", msg::badRequest, 400);
    const auto server = c.optText("server").value_or("");
    const auto bytes = rx + tx;
    // An account waiting for its first connection starts its clock here. With duration_days 30 at
    // time T, expires_at becomes T + 2,592,000. The flag is cleared so that later reports do not
    // move the expiry again.
    if (acc.value("waiting_first_connect", false)) {
        acc["waiting_first_connect"] = false;
        acc["expires_at"] = c.now + acc.value("duration_days", 30) * kDay;
    }
    if (!acc.value("unlimited_now", false))
        acc["used_bytes"] = acc.value("used_bytes", std::int64_t(0)) + bytes;
    auto& day = acc["usage"][dayLabel(c.now)];
    // A missing or non-integer bucket counts as 0, so the first report of a UTC day creates it.
    day = (day.is_number_integer() ? day.get<std::int64_t>() : 0) + bytes;
    acc["last_server"] = server;
    touch(acc);
    return {{"ok", true}, {"used_bytes", acc["used_bytes"]}};
}

// Creates at most one trial per device record. It is refused when trials are switched off or
// trial_used is already set. The account is built from settings.trial_plan, or from an empty
// object when that is absent.
json State::aTrial(Ctx& c) {
    const auto& st = db["settings"];
    if (!st.value("trial", true))
        throw SimError("trial_off", msg::trialOff);
    auto& d = device(c);
    if (d.value("trial_used", false))
        throw SimError("trial_used", msg::trialUsed);
    json acc = makeAccount(st.contains("trial_plan") ? st["trial_plan"] : json::object(), true);
    const auto code = acc["code"].get<std::string>();
    // The account is stored first, and linkDevice and pushMessage then act on the entry inside
    // db["accounts"], not on the local acc.
    db["accounts"][code] = acc;
    d["trial_used"] = true;
    auto& stored = db["accounts"][code];
    linkDevice(stored, c);
    pushMessage(stored, "تست رایگان فعال شد", "تست رایگان شما آماده است؛ برای خرید اشتراک کامل به فروشگاه سر بزنید.");
    json out = {{"credential", code}};
    // update overwrites existing keys, so a payload key named "credential" would replace the code
    // set above.
    out.update(payload(stored, c.deviceId()));
    return out;
}

// Recovers the account already linked to this device. A missing device id, no linked account and a
// blocked account all give the same "nothing" error.
json State::aRestore(Ctx& c) {
    json* acc = c.deviceId().empty() ? nullptr : deviceAccount(c);
    if (!acc || acc->value("blocked", false))
        throw SimError("nothing", msg::nothingToRestore);
    linkDevice(*acc, c);
    json out = {{"credential", (*acc)["code"]}};
    out.update(payload(*acc, c.deviceId()));
    return out;
}

json State::aBypass(Ctx&) {
    const auto& b = db["bypass"];
    return {{"domains", b["domains"]}, {"cidrs", b["cidrs"]}, {"packages", b["packages"]}, {"rev", b["rev"]}};
}

// Lists the account's devices, with "current" set on the entry whose id equals the requesting
// device's id. max defaults to 1.
json State::aDevices(Ctx& c) {
    auto& acc = accountFor(c);
    json list = json::array();
    for (const auto& d : acc["devices"]) {
        json e = d;
        e["current"] = d["id"] == c.deviceId();
        list.push_back(e);
    }
    return {{"max", acc.value("max_devices", 1)}, {"devices", list}};
}

// Removes another device from the account. Kicking the requesting device itself is a 400, and an
// id not in the list is not_found.
json State::aDeviceKick(Ctx& c) {
    auto& acc = accountFor(c);
    const auto id = c.text("id");
    if (id == c.deviceId())
        throw SimError("bad_request", msg::badRequest, 400);
    auto& list = acc["devices"];
    auto it = std::find_if(list.begin(), list.end(), [&](const json& d) { return d["id"] == id; });
    if (it == list.end())
        throw SimError("not_found", "گوشی پیدا نشد.");
    list.erase(it);
    acc["kicked"].push_back(id);
    acc["kicked_by_app"][id] = true;
    // The device record is unlinked only if it still points at this account; a device now linked
    // elsewhere keeps that link.
    if (auto d = db["devices"].find(id); d != db["devices"].end() && (*d)["account"] == acc["code"])
        (*d)["account"] = nullptr;
    touch(acc, false);
    return aDevices(c);
}

// Returns up to 30 daily buckets, oldest first, from 29 days ago through today. Days with no entry
// are left out rather than sent as zero.
json State::aUsage(Ctx& c) {
    auto& acc = accountFor(c);
    json days = json::array();
    for (int i = 29; i >= 0; --i) {
        const auto label = dayLabel(c.now - i * kDay);
        auto it = acc["usage"].find(label);
        if (it != acc["usage"].end())
            days.push_back({{"day", label}, {"bytes", *it}});
    }
    return {{"days", days}};
}

// Only "privacy" and "terms" are accepted. Any lang other than "en" falls back to "fa", both in
// the echoed lang and in the text chosen. Missing text gives an empty string.
json State::aLegal(Ctx& c) {
    const auto doc = c.text("doc");
    if (doc != "privacy" && doc != "terms")
        throw SimError("bad_request", msg::badRequest, 400);
    const auto lang = c.optText("lang").value_or("fa");
    const auto& texts = db["legal"][doc];
    return {{"doc", doc}, {"lang", lang == "en" ? "en" : "fa"}, {"text", texts.value(lang == "en" ? "en" : "fa", "")}};
}

json State::aReview(Ctx& c) {
    const auto stars = c.integer("stars");
    if (stars < 1 || stars > 5)
        throw SimError("bad_request", msg::badRequest, 400);
    const auto note = c.optText("note").value_or("");
    // Reviews are only appended; the device id may be empty, and repeat reviews from one device
    // are all kept.
    db["reviews"].push_back({{"device_id", c.deviceId()}, {"stars", stars}, {"note", note}, {"at", c.now}});
    return {{"ok", true}};
}

// Unlinks the requesting device. It is removed from the resolved account's device list: the
// explicit credential's account first, else the device's linked one. The device record's account
// is cleared even when no account was found.
json State::aForget(Ctx& c) {
    auto& d = device(c);
    json* acc = nullptr;
    if (auto cred = c.optText("credential"); cred && !cred->empty())
        acc = &accountFor(c);
    else
        acc = deviceAccount(c);
    if (acc) {
        auto& list = (*acc)["devices"];
        list.erase(std::remove_if(list.begin(), list.end(), [&](const json& x) { return x["id"] == c.deviceId(); }),
                   list.end());
        touch(*acc, false);
    }
    d["account"] = nullptr;
    return {{"ok", true}};
}

} // namespace tirvex::sim
