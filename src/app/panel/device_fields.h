// The device fields sent with every panel request, fixed once at start-up.
#pragma once

#include <QString>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace tirvex {

using DeviceFields = std::vector<std::pair<QString, QString>>;

// The process-wide fields, in the order they are sent.
DeviceFields& panelDevice();

// The process-wide fields as a map, the form the background service is given them in.
QVariantMap panelDeviceRecord();

// Builds the fields from the tunnel facade's identity map (keys id, model, os, app_id):
// device_id, device_model, device_os when non-empty, app_version always, app_id when non-empty.
DeviceFields deviceFieldsFrom(const QString& id, const QString& model, const QString& os, const QString& appId);

} // namespace tirvex
