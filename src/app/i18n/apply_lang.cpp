// Language choice: offered languages from the panel, wanted language from the user, English only when both agree.
#include "i18n/apply_lang.h"
#include "i18n/i18n.h"
#include "shell/current_info.h"
#include "store/store.h"

namespace tirvex {

namespace {

using json = nlohmann::ordered_json;

QString textOf(const json& v) {
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

} // namespace

void applyLang(const Store& store, const std::optional<json>& info) {
    QStringList offered{QStringLiteral("fa")};
    std::optional<QString> wanted = store.lang();
    std::vector<std::pair<QString, QString>> planNames;
    if (info && info->is_object()) {
        offered.clear();
        if (auto it = info->find("langs"); it != info->end() && it->is_array())
            for (const json& l : *it)
                offered.append(textOf(l));
        if (!wanted)
            if (auto it = info->find("lang_default"); it != info->end())
                wanted = textOf(*it);
        if (auto it = info->find("plan_names_en"); it != info->end() && it->is_object())
            for (auto p = it->begin(); p != it->end(); ++p)
                planNames.emplace_back(QString::fromStdString(p.key()), textOf(p.value()));
    }
    I18n::instance().setPlanNames(planNames);
    I18n::instance().set(offered.contains(QStringLiteral("en")) && wanted.value_or(QStringLiteral("fa")) == QStringLiteral("en"));
}

void applyLang(const Store& store) { applyLang(store, currentInfoRaw()); }

} // namespace tirvex
