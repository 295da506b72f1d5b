// The shared reading rules of the panel records.
#include "records/read_rules.h"
#include "i18n/tr.h"

#include <cmath>
#include <limits>
#include <string>

namespace tirvex {

namespace rules {

// Turns any value into text: null gives an empty string and a string is returned unchanged.
// Anything else is dumped as compact JSON with no indentation, and invalid UTF-8 is replaced
// rather than thrown on. For example, true gives "true" and [1,2] gives "[1,2]".
QString textOf(const Json& v) {
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get_ref<const std::string&>());
    return QString::fromStdString(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

namespace {

// [+-]?[0-9]+ within the range of a 64-bit integer.
std::optional<qint64> parseLiteral(const std::string& s) {
    // Accepts only an optional sign followed by digits. Spaces, a point or any other character
    // make the result none.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // An empty string or a lone sign such as "-" has no digits and gives none.
    if (i == s.size())
        return std::nullopt;
    // Accumulate as a negative number so that the smallest 64-bit value fits.
    qint64 value = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // value is never positive here, so the next step value*10 - digit must stay at or above
        // kMin. Integer division rounds toward zero, which makes (kMin + digit) / 10 the smallest
        // value that still fits. One digit more than the range allows therefore gives none instead
        // of wrapping.
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    // With no minus sign, the negative total is flipped. "9223372036854775808" reaches exactly
    // kMin, which has no positive counterpart, so it gives none, while "-9223372036854775808" is
    // accepted.
    if (!negative) {
        if (value == kMin)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace

// Signed integers come back unchanged, and unsigned ones only while they fit in qint64. Strings go
// through parseLiteral. Booleans, arrays and objects are parsed from their text form ("true",
// "[1]"), which never matches the digit pattern, so in practice they give none.
std::optional<qint64> parseInteger(const Json& v) {
    if (v.is_number_integer() && !v.is_number_unsigned())
        return v.get<qint64>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return static_cast<qint64>(u);
        return std::nullopt;
    }
    if (v.is_string())
        return parseLiteral(v.get_ref<const std::string&>());
    if (v.is_number_float())
        return std::nullopt; // the text form of a float always holds a point or an exponent
    return parseLiteral(textOf(v).toStdString());
}

// Lenient for numbers and strict for other types. An unsigned integer above the qint64 range
// saturates to the maximum. A float is truncated toward zero (3.9 gives 3, -3.9 gives -3). A
// string, bool, array or object throws, with what leading the message.
std::optional<qint64> numberAsInteger(const Json& v, const char* what) {
    if (v.is_null())
        return std::nullopt;
    if (v.is_number_integer())
        return parseInteger(v).value_or(std::numeric_limits<qint64>::max());
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        // NaN has no integer meaning and reads as 0. Floats at or beyond the 64-bit range saturate
        // to the matching limit instead of overflowing the cast.
        if (std::isnan(d))
            return 0;
        if (d >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    throw RecordError(std::string(what) + " is not a number");
}

} // namespace rules

// Keeps a reference to map and the record name pointer, not copies. The reader must not outlive
// the JSON it reads, and record must stay valid because every error message uses it.
RecordReader::RecordReader(const Json& map, const char* record) : _map(map), _record(record) {
    if (!map.is_object())
        throw RecordError(std::string(record) + ": not a JSON object");
}

// Builds a message such as "Payload.servers is not a list". Because it always throws, callers can
// treat the code after it as unreachable.
void RecordReader::fail(const char* key, const char* problem) const {
    throw RecordError(std::string(_record) + "." + key + " " + problem);
}

// A missing key and an explicit null are treated the same. Every getter below therefore handles
// "absent" in one place.
const Json* RecordReader::find(const char* key) const {
    const auto it = _map.find(key);
    if (it == _map.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString RecordReader::text(const char* key) const {
    const Json* v = find(key);
    return v ? rules::textOf(*v) : QString();
}

std::optional<QString> RecordReader::optText(const char* key) const {
    const Json* v = find(key);
    if (!v)
        return std::nullopt;
    return rules::textOf(*v);
}

// Translation happens at read time. A language change afterwards does not alter text already
// stored in a record.
QString RecordReader::translated(const char* key) const { return tr(text(key)); }

// Absent and unparseable both read as 0, so the caller cannot tell them apart. optInteger keeps
// that difference.
qint64 RecordReader::integer(const char* key) const {
    const Json* v = find(key);
    return v ? rules::integerOf(*v) : 0;
}

std::optional<qint64> RecordReader::optInteger(const char* key) const {
    const Json* v = find(key);
    return v ? rules::parseInteger(*v) : std::nullopt;
}

// Only a JSON boolean counts. The string "true" or the number 1 reads false.
bool RecordReader::flag(const char* key) const {
    const Json* v = find(key);
    return v && v->is_boolean() && v->get<bool>();
}

// The mirror of flag: only a JSON false gives false. Absent, null, 0 or "false" all read true.
bool RecordReader::flagDefaultTrue(const char* key) const {
    const Json* v = find(key);
    return !(v && v->is_boolean() && !v->get<bool>());
}

const Json* RecordReader::array(const char* key) const {
    const Json* v = find(key);
    if (v && !v->is_array())
        fail(key, "is not a list");
    return v;
}

// Elements are not checked. A null element becomes "" and a number becomes its digits, so the list
// always has as many entries as the array.
QStringList RecordReader::textList(const char* key) const {
    QStringList out;
    if (const Json* a = array(key)) {
        out.reserve(static_cast<qsizetype>(a->size()));
        for (const Json& e : *a)
            out.append(rules::textOf(e));
    }
    return out;
}

// kEmpty is static so the returned reference stays valid after the call when the member is absent.
const Json& RecordReader::object(const char* key, bool emptyWhenAbsent) const {
    static const Json kEmpty = Json::object();
    const Json* v = find(key);
    if (!v) {
        if (emptyWhenAbsent)
            return kEmpty;
        fail(key, "is missing");
    }
    if (!v->is_object())
        fail(key, "is not an object");
    return *v;
}

// Unlike optObject, a present member of the wrong type throws instead of reading as none.
const Json* RecordReader::strictOptObject(const char* key) const {
    const Json* v = find(key);
    if (v && !v->is_object())
        fail(key, "is not an object");
    return v;
}

} // namespace tirvex
