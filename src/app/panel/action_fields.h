// Building an action's request fields in order: `action` first, then its arguments.
#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tirvex::fields {

using json = nlohmann::ordered_json;

inline json action(const char* name) {
    json f = json::object();
    f["action"] = name;
    return f;
}

inline void put(json& f, const char* key, const QString& value) { f[key] = value.toStdString(); }

// Sent only when given.
inline void putIf(json& f, const char* key, const std::optional<QString>& value) {
    if (value)
        put(f, key, *value);
}

// Sent only when not empty.
inline void putIfNonEmpty(json& f, const char* key, const QString& value) {
    if (!value.isEmpty())
        put(f, key, value);
}

inline std::string base64(const QByteArray& bytes) { return bytes.toBase64().toStdString(); }

} // namespace tirvex::fields
