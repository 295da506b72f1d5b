// Readers for the members of panel answers.
#include "panel/panel_reading.h"

#include <cmath>
#include <limits>

namespace tirvex::panelread {

namespace {

// Yields null both when data is not an object and when the key is missing, so every reader treats
// the two cases alike.
const json* member(const json& data, const char* key) {
    if (!data.is_object())
        return nullptr;
    auto it = data.find(key);
    return it == data.end() ? nullptr : &*it;
}

[[noreturn]] void fail(const char* key, const char* what) {
    throw PanelDataError(std::string("panel answer: member \"") + key + "\" " + what);
}

} // namespace

QString textForm(const json& value) {
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    // Dumps compactly, with the replace handler so invalid UTF-8 inside a string does not throw.
    // For example 12 reads "12" and {"a":1} reads {"a":1}.
    return QString::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

QString text(const json& data, const char* key) {
    const json* v = member(data, key);
    return v ? textForm(*v) : QString();
}

std::optional<qint64> integer(const json& data, const char* key) {
    const json* v = member(data, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_number_integer() && !v->is_number_unsigned())
        return v->get<qint64>();
    // Unsigned values above the qint64 maximum clamp to that maximum instead of wrapping negative.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
            ? std::numeric_limits<qint64>::max()
            : static_cast<qint64>(u);
    }
    if (v->is_number_float()) {
        // Truncates toward zero, so -2.7 gives -2. Values at or beyond ±9.2e18, just inside the
        // qint64 range, clamp to the limits before the cast.
        const double d = std::trunc(v->get<double>());
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    fail(key, "is not a number");
}

bool flag(const json& data, const char* key) {
    const json* v = member(data, key);
    return v && v->is_boolean() && v->get<bool>();
}

bool flagDefaultTrue(const json& data, const char* key) {
    const json* v = member(data, key);
    // Absent, null or non-boolean values all read true; only the literal false reads false.
    return !(v && v->is_boolean() && !v->get<bool>());
}

const json& object(const json& data, const char* key) {
    const json* v = member(data, key);
    if (!v || !v->is_object())
        fail(key, "is not an object");
    return *v;
}

// Every element is checked up front, so callers can read each one as an object without testing it
// again.
const json& arrayOfObjects(const json& data, const char* key) {
    const json* v = member(data, key);
    if (!v || !v->is_array())
        fail(key, "is not a list");
    for (const json& e : *v)
        if (!e.is_object())
            fail(key, "holds an element that is not an object");
    return *v;
}

// Returns a copy, which is why callers may iterate over the result after data changes.
json list(const json& data, const char* key) {
    const json* v = member(data, key);
    if (!v || v->is_null())
        return json::array();
    if (!v->is_array())
        fail(key, "is not a list");
    return *v;
}

} // namespace tirvex::panelread
