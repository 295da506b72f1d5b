// SMS alerts, recovery by e-mail or phone, and e-mail binding: all driven by six-digit codes.
#include "sim_state.h"

#include <algorithm>
#include <regex>

namespace tirvex::sim {

namespace {
// Iranian mobile numbers in the one form the panel keeps: 09xxxxxxxxx.
std::string normalPhone(const std::string& raw) {
    // Each character is checked one by one and only spaces, dashes and parentheses are dropped.
    // Any other stray character stays in and makes the regex below reject the input.
    std::string s;
    for (char ch : latinDigits(raw))
        if (ch != ' ' && ch != '-' && ch != '(' && ch != ')')
            s += ch;
    // Prefix rewrites are tried in order and the first match wins. For example "+989121234567",
    // "00989121234567", "989121234567" (12 chars) and "9121234567" (10 chars) all become
    // "09121234567". The size checks stop a string that merely starts with 98 or 9 from being
    // rewritten.
    if (s.rfind("+98", 0) == 0)
        s = "0" + s.substr(3);
    else if (s.rfind("0098", 0) == 0)
        s = "0" + s.substr(4);
    else if (s.size() == 12 && s.rfind("98", 0) == 0)
        s = "0" + s.substr(2);
    else if (s.size() == 10 && s[0] == '9')
        s = "0" + s;
    // Only the 11-digit 09 form gets past this point. Callers therefore always key codes and
    // accounts on the same spelling of a number, however it was typed.
    static const std::regex ok("^09[0-9]{9}$");
    if (!std::regex_match(s, ok))
        throw SimError("bad_phone", msg::badPhone);
    return s;
}

// Blanks are trimmed, the address is lowercased, and a loose shape check follows. For an all-blank
// input, find_first_not_of returns npos and erase(0, npos) empties the string. find_last_not_of
// then returns npos, npos + 1 wraps to 0, and the empty string fails the regex.
std::string normalEmail(const std::string& raw) {
    std::string s = raw;
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // The address needs exactly one @, no whitespace, and at least one dot after the @.
    static const std::regex ok("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$");
    if (!std::regex_match(s, ok))
        throw SimError("bad_email", msg::badEmail);
    return s;
}
} // namespace

json State::smsView(const json& acc) const {
    // When settings has no sms key, the feature counts as available.
    const bool available = nz(db, "settings").value("sms", true);
    json v = {{"available", available}, {"enabled", acc.value("sms_enabled", false)},
              {"phone", acc.contains("phone") ? nz(acc, "phone") : json(nullptr)},
              {"via", acc.contains("sms_via") ? nz(acc, "sms_via") : json(nullptr)},
              {"events", json::array({"expiry", "quota"})}};
    return v;
}

// Without a device account, the reply has the same flags as smsView but no events list.
json State::aSmsStatus(Ctx& c) {
    json* acc = deviceAccount(c);
    if (!acc)
        return {{"available", false}, {"enabled", false}, {"phone", nullptr}, {"via", nullptr}};
    return smsView(*acc);
}

json State::aSmsCode(Ctx& c) {
    // The feature switch is checked before sign-in, so with SMS off even a device with no account
    // gets sms_off.
    if (!db["settings"].value("sms", true))
        throw SimError("sms_off", "اطلاعرسانی پیامکی فعلاً فعال نیست.");
    if (!deviceAccount(c))
        throw SimError("no_account", msg::signInFirst);
    const auto phone = normalPhone(c.text("phone"));
    json out = issueCode("sms", phone);
    // Only the wait and resent values from issueCode are passed on.
    return {{"phone", phone}, {"wait", out["wait"]}, {"resent", out["resent"]}};
}

json State::aSmsVerify(Ctx& c) {
    json* acc = deviceAccount(c);
    if (!acc)
        throw SimError("no_account", msg::signInFirst);
    const auto phone = normalPhone(c.text("phone"));
    // The account is changed only after checkCode returns without throwing. The stored phone is
    // the normalized one the code was issued for.
    checkCode("sms", phone, c.text("code"));
    (*acc)["phone"] = phone;
    (*acc)["sms_enabled"] = true;
    (*acc)["sms_via"] = "app";
    touch(*acc, false);
    return smsView(*acc);
}

json State::aSmsToggle(Ctx& c) {
    json* acc = deviceAccount(c);
    if (!acc)
        throw SimError("no_account", msg::signInFirst);
    // A missing "on" is a 400 and is not read as false.
    if (!c.has("on"))
        throw SimError("bad_request", msg::badRequest, 400);
    const bool on = c.flag("on");
    // Turning alerts on needs a stored phone string, but turning them off is always allowed.
    if (on && !(*acc)["phone"].is_string())
        throw SimError("no_phone", "پیامک تنظیم نشده است.");
    (*acc)["sms_enabled"] = on;
    touch(*acc, false);
    return smsView(*acc);
}

json State::aSmsRemove(Ctx& c) {
    json* acc = deviceAccount(c);
    if (!acc)
        throw SimError("no_account", msg::signInFirst);
    (*acc)["phone"] = nullptr;
    (*acc)["sms_via"] = nullptr;
    (*acc)["sms_enabled"] = false;
    touch(*acc, false);
    return smsView(*acc);
}

// Every account is scanned in the stored order, and each match is reported under its account key
// as the credential. Its status comes from serviceView.
json State::subscriptionsFor(const std::function<bool(const json&)>& pick) const {
    json list = json::array();
    for (const auto& [code, acc] : nz(db, "accounts").items())
        if (pick(acc))
            list.push_back({{"name", acc.value("name", "")}, {"credential", code},
                            {"status", serviceView(acc)["status"]}});
    return list;
}

json State::aRecoverRequest(Ctx& c) {
    if (!db["settings"].value("email", true))
        throw SimError("recover_off", "بازیابی با ایمیل فعال نیست.");
    const auto email = normalEmail(c.text("email"));
    auto subs = subscriptionsFor([&](const json& a) {
        return a.contains("emails") && std::find(a["emails"].begin(), a["emails"].end(), email) != a["emails"].end();
    });
    // No code is issued unless at least one account lists this normalized email.
    if (subs.empty())
        throw SimError("not_found", "اشتراکی با این ایمیل ثبت نشده است.");
    json out = issueCode("recover_email", email);
    return {{"sent", true}, {"wait", out["wait"]}, {"resent", out["resent"]}};
}

json State::aRecoverVerify(Ctx& c) {
    const auto email = normalEmail(c.text("email"));
    checkCode("recover_email", email, c.text("code"));
    // The match is re-run after the code check, so accounts that gained or lost the address in
    // between are reflected. It relies on emails being stored normalized, as aEmailConfirm does.
    return {{"subscriptions", subscriptionsFor([&](const json& a) {
                 return a.contains("emails") &&
                        std::find(a["emails"].begin(), a["emails"].end(), email) != a["emails"].end();
             })}};
}

json State::aRecoverPhoneRequest(Ctx& c) {
    if (!db["settings"].value("sms_recover", true))
        throw SimError("recover_off", "بازیابی با شماره فعال نیست.");
    const auto phone = normalPhone(c.text("phone"));
    // A null or missing phone never equals a string, so accounts without a phone are never
    // matched.
    auto subs = subscriptionsFor([&](const json& a) { return a.value("phone", json()) == phone; });
    if (subs.empty())
        throw SimError("not_found", "اشتراکی با این شماره ثبت نشده است.");
    // Unlike the email path, this returns the full issueCode result.
    return issueCode("recover_phone", phone);
}

json State::aRecoverPhoneVerify(Ctx& c) {
    const auto phone = normalPhone(c.text("phone"));
    checkCode("recover_phone", phone, c.text("code"));
    return {{"subscriptions", subscriptionsFor([&](const json& a) { return a.value("phone", json()) == phone; })}};
}

json State::aEmailRequest(Ctx& c) {
    if (!db["settings"].value("email", true))
        throw SimError("email_off", "ارسال ایمیل فعلاً فعال نیست؛ با پشتیبانی تماس بگیرید.");
    // accountFor is called only for its effect, before the email is validated; its result is not
    // used here.
    accountFor(c);
    const auto email = normalEmail(c.text("email"));
    json out = issueCode("email", email);
    return {{"sent", true}, {"wait", out["wait"]}, {"resent", out["resent"]}};
}

json State::aEmailConfirm(Ctx& c) {
    auto& acc = accountFor(c);
    const auto email = normalEmail(c.text("email"));
    checkCode("email", email, c.text("code"));
    auto& emails = acc["emails"];
    // A repeated confirmation leaves the list unchanged, but the account is still touched.
    if (std::find(emails.begin(), emails.end(), email) == emails.end())
        emails.push_back(email);
    touch(acc);
    return {{"emails", emails}};
}

} // namespace tirvex::sim
