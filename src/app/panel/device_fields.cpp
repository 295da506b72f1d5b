// The process-wide device fields.
#include "panel/device_fields.h"
#include "shell/app_version.h"

namespace tirvex {

DeviceFields& panelDevice() {
    // There is one static list; callers may change it through the returned reference, and its
    // order is the order the fields are sent in.
    static DeviceFields fields;
    return fields;
}

QVariantMap panelDeviceRecord() {
    QVariantMap map;
    // QVariantMap is ordered by key, so this form drops the sending order, and a repeated key
    // keeps its last value.
    for (const auto& [key, value] : panelDevice())
        map.insert(key, value);
    return map;
}

DeviceFields deviceFieldsFrom(const QString& id, const QString& model, const QString& os, const QString& appId) {
    DeviceFields f;
    if (!id.isEmpty())
        f.emplace_back(QStringLiteral("device_id"), id);
    if (!model.isEmpty())
        f.emplace_back(QStringLiteral("device_model"), model);
    if (!os.isEmpty())
        f.emplace_back(QStringLiteral("device_os"), os);
    // app_version is always present, even when every identity value is empty.
    f.emplace_back(QStringLiteral("app_version"), QString::fromLatin1(kAppVersion));
    if (!appId.isEmpty())
        f.emplace_back(QStringLiteral("app_id"), appId);
    return f;
}

} // namespace tirvex
