// Reads and writes the preference file: {"key": text | integer | boolean | [text, ...]}.
// A damaged file (truncated, empty, NUL-filled, not JSON) reads as empty and is kept aside as
// "<file>.corrupt" so that the next write does not destroy what someone may still want to look at.
#include "store/settings_format.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace tirvex {

namespace {

using json = nlohmann::ordered_json;

void keepCorruptCopy(QIODevice& device, const QByteArray& bytes) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file || file->fileName().isEmpty())
        return;
    QFile copy(file->fileName() + QStringLiteral(".corrupt"));
    if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        copy.write(bytes);
        copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

bool readPreferences(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true; // a new or emptied file: no values
    json doc = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        keepCorruptCopy(device, bytes);
        return true; // the values are lost; reading them as absent lets the program start
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const json& v = it.value();
        if (v.is_string()) {
            map.insert(key, QString::fromStdString(v.get<std::string>()));
        } else if (v.is_boolean()) {
            map.insert(key, v.get<bool>());
        } else if (v.is_number_integer()) {
            map.insert(key, v.is_number_unsigned() ? static_cast<qint64>(v.get<quint64>()) : v.get<qint64>());
        } else if (v.is_array()) {
            QStringList list;
            bool allText = true;
            for (const json& e : v) {
                if (!e.is_string()) {
                    allText = false;
                    break;
                }
                list.append(QString::fromStdString(e.get<std::string>()));
            }
            if (allText)
                map.insert(key, list);
        }
        // Anything else (null, fractions, objects) is not a value we write: skipped.
    }
    return true;
}

bool writePreferences(QIODevice& device, const QSettings::SettingsMap& map) {
    json doc = json::object();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant& v = it.value();
        switch (v.typeId()) {
        case QMetaType::QString:
            doc[key] = v.toString().toStdString();
            break;
        case QMetaType::Bool:
            doc[key] = v.toBool();
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            doc[key] = v.toLongLong();
            break;
        case QMetaType::QStringList: {
            json list = json::array();
            for (const QString& s : v.toStringList())
                list.push_back(s.toStdString());
            doc[key] = std::move(list);
            break;
        }
        default:
            break; // the store never writes other kinds
        }
    }
    const std::string text = doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
    return device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

} // namespace

QSettings::Format preferenceFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readPreferences, writePreferences);
    return format;
}

} // namespace tirvex
