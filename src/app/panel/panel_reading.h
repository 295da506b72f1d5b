// Reading the `data` object of a panel answer where an action returns more than one record:
// text forms, integers, flags and required members. A member of the wrong kind raises
// PanelDataError, which is deliberately not an ApiException (the panel broke its own format).
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tirvex {

class PanelDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace panelread {

using json = nlohmann::ordered_json;

// A value's text form: null reads "", a string as it is, anything else as its JSON text.
QString textForm(const json& value);
// The text form of data[key]; absent reads "".
QString text(const json& data, const char* key);
// data[key] as an integer: any JSON number with its fraction dropped; absent or null gives none;
// any other value raises PanelDataError.
std::optional<qint64> integer(const json& data, const char* key);
// true only for the JSON literal true.
bool flag(const json& data, const char* key);
// false only for the JSON literal false.
bool flagDefaultTrue(const json& data, const char* key);
// data[key], which must be an object.
const json& object(const json& data, const char* key);
// data[key], which must be an array whose elements are all objects.
const json& arrayOfObjects(const json& data, const char* key);
// data[key] as a list: absent or null reads as an empty array, anything but an array raises.
json list(const json& data, const char* key);

} // namespace panelread
} // namespace tirvex
