// Language choice: offered languages from the panel, wanted language from the user, English only when both agree.
#include "i18n/apply_lang.h"
#include "i18n/i18n.h"
#include "records/login_info.h"
#include "records/read_rules.h"
#include "shell/current_info.h"
#include "store/store.h"

namespace tirvex {

void applyLang(const Store& store, const std::optional<nlohmann::ordered_json>& raw) {
    // Sign-in information that does not read as a record counts as none.
    std::optional<LoginInfo> info;
    if (raw && raw->is_object()) {
        try {
            info = LoginInfo::fromJson(*raw);
        } catch (const RecordError&) {
        }
    }
    const QStringList offered = info ? info->langs : QStringList{QStringLiteral("fa")};
    const QString wanted = store.lang().value_or(info ? info->langDefault : QStringLiteral("fa"));
    I18n::instance().setPlanNames(info ? info->planNamesEn().value_or(I18n::PlanNames{}) : I18n::PlanNames{});
    I18n::instance().set(offered.contains(QStringLiteral("en")) && wanted == QStringLiteral("en"));
}

void applyLang(const Store& store) { applyLang(store, currentInfoRaw()); }

} // namespace tirvex
