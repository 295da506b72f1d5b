// Building ServiceInfo and its derived texts.
#include "records/service_info.h"
#include "i18n/tr.h"

namespace tirvex {

// quotaBytes and daysLeft stay none when absent or unparseable, so none is distinct from 0.
// usedBytes reads 0 in both of those cases.
ServiceInfo ServiceInfo::fromJson(const Json& map) {
    const RecordReader r(map, "ServiceInfo");
    ServiceInfo s;
    s.name = r.text("name");
    s.status = r.text("status");
    s.statusLabel = r.translated("status_label");
    s.enabled = r.flag("enabled");
    s.usedBytes = r.integer("used_bytes");
    s.quotaBytes = r.optInteger("quota_bytes");
    s.fairUsage = r.flag("fair_usage");
    s.expiresLabel = r.translated("expires_label");
    s.daysLeft = r.optInteger("days_left");
    s.waitingFirstConnect = r.flag("waiting_first_connect");
    s.statusReason = r.translated("status_reason");
    s.unlimitedNow = r.flag("unlimited_now");
    return s;
}

// enabled alone is not enough. Status values other than "expired" and "disabled", including
// "expiring", "idle" and unknown ones, count as usable when enabled.
bool ServiceInfo::isUsable() const {
    return enabled && status != QLatin1String("expired") && status != QLatin1String("disabled");
}

// Chooses the message from statusReason, not status. The "quota" reason has a fair-usage wording
// and a plain-volume wording, selected by fairUsage. Any other reason, including an empty one,
// falls through to the message that support disabled the service.
QString ServiceInfo::disabledReasonText() const {
    if (statusReason == QLatin1String("expired"))
        return tr(QStringLiteral("زمان اشتراک شما تمام شده است"));
    if (statusReason == QLatin1String("quota"))
        return fairUsage ? tr(QStringLiteral("سقف مصرف منصفانهی اشتراک شما پر شده است"))
                         : tr(QStringLiteral("حجم اشتراک شما تمام شده است"));
    if (statusReason == QLatin1String("devices"))
        return tr(QStringLiteral("اشتراک بهخاطر اتصال دستگاههای بیش از حد مجاز غیرفعال شده است"));
    return tr(QStringLiteral("اشتراک شما توسط پشتیبانی غیرفعال شده است"));
}

} // namespace tirvex
