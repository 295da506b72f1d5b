// Building LoginInfo.
#include "records/login_info.h"

namespace tirvex {

LoginInfo LoginInfo::fromJson(const Json& map) {
    const RecordReader r(map, "LoginInfo");
    LoginInfo i;
    i.loginMode = r.text("login_mode");
    i.loginLabel = r.translated("login_label");
    i.title = r.translated("title");
    i.support = r.text("support");
    i.trial = r.flag("trial");
    i.shop = r.flag("shop");
    i.email = r.flag("email");
    i.wallet = r.integer("wallet");
    i.update = r.optObject<AppUpdate>("update");
    i.tickets = r.flag("tickets");
    i.promoCode = r.flag("promo_code");
    i.sms = r.flag("sms");
    i.smsRecover = r.flag("sms_recover");
    i.referral = r.flag("referral");
    // langs is replaced only when `langs` is an array; otherwise the default {"fa"} stays.
    if (r.array("langs"))
        i.langs = r.textList("langs");
    // An empty or missing lang_default keeps "fa".
    if (QString lang = r.text("lang_default"); !lang.isEmpty())
        i.langDefault = lang;
    // raw is kept because planNamesEn() reads from it later rather than from parsed fields.
    i.raw = map;
    return i;
}

std::optional<std::vector<std::pair<QString, QString>>> LoginInfo::planNamesEn() const {
    // This reads the raw map, so plan names work without a parsed field.
    const auto it = raw.find("plan_names_en");
    if (it == raw.end() || !it->is_object())
        return std::nullopt;
    std::vector<std::pair<QString, QString>> out;
    // Each member becomes a pair of its key and its value as text through rules::textOf. An empty
    // object gives an empty list, not none.
    for (auto e = it->begin(); e != it->end(); ++e)
        out.emplace_back(QString::fromStdString(e.key()), rules::textOf(e.value()));
    return out;
}

} // namespace tirvex
