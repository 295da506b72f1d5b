// Reading rules shared by every panel record: how a JSON member becomes text, an integer, a flag,
// a list or a nested record, and RecordError for a member of the wrong structure.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tirvex {

using Json = nlohmann::ordered_json;

// A record could not be built from its JSON object (a member of the wrong structure).
// Deliberately not the panel client's error: callers that read caches report the value as absent.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Value-level rules, also used for elements of lists and maps.
namespace rules {

// Text form of any value: null is "", a string as is, anything else its JSON text (5 -> "5").
QString textOf(const Json& v);
// An integer value unchanged; anything else parsed from its text form as [+-]digits, else absent.
// A number with a fraction (3.5, also 3.0) therefore does not parse.
std::optional<qint64> parseInteger(const Json& v);
// parseInteger, 0 when it fails.
inline qint64 integerOf(const Json& v) { return parseInteger(v).value_or(0); }
// A JSON number taken as an integer (fraction dropped); absent for null; RecordError otherwise.
std::optional<qint64> numberAsInteger(const Json& v, const char* what);

} // namespace rules

// Reads the members of one JSON object by the shared rules. A missing member and a null member
// are both "absent". Throws RecordError when the value is not an object.
class RecordReader {
public:
    RecordReader(const Json& map, const char* record);

    const Json& map() const { return _map; }
    // The member, or nullptr when it is missing or null.
    const Json* find(const char* key) const;

    // text: absent reads "", other values their text form.
    QString text(const char* key) const;
    // text or none: absent reads none.
    std::optional<QString> optText(const char* key) const;
    // translated text: the text passed through tr once, now.
    QString translated(const char* key) const;
    // integer: see rules::parseInteger; 0 when it fails.
    qint64 integer(const char* key) const;
    // optional integer: absent stays absent, and so does a value that does not parse.
    std::optional<qint64> optInteger(const char* key) const;
    // flag: true only for the JSON literal true.
    bool flag(const char* key) const;
    // flag, default true: false only for the JSON literal false.
    bool flagDefaultTrue(const char* key) const;
    // list of text: absent reads empty, a non-array fails, elements in their text form.
    QStringList textList(const char* key) const;
    // The array at key (nullptr when absent); a present non-array fails.
    const Json* array(const char* key) const;
    // The object at key; absent fails unless emptyWhenAbsent, then it reads as {}; a non-object fails.
    const Json& object(const char* key, bool emptyWhenAbsent = false) const;
    // Fails when the member is present and not an object (an optional object that must be well formed).
    const Json* strictOptObject(const char* key) const;

    // list of records: absent reads empty, a non-array or a non-object element fails.
    template <class T>
    QList<T> list(const char* key) const {
        QList<T> out;
        if (const Json* a = array(key)) {
            out.reserve(static_cast<qsizetype>(a->size()));
            for (const Json& e : *a) {
                if (!e.is_object())
                    fail(key, "holds an element that is not an object");
                out.append(T::fromJson(e));
            }
        }
        return out;
    }

    // optional object: a record only when the member is an object; anything else gives none.
    template <class T>
    std::optional<T> optObject(const char* key) const {
        const Json* v = find(key);
        if (!v || !v->is_object())
            return std::nullopt;
        return T::fromJson(*v);
    }

    [[noreturn]] void fail(const char* key, const char* problem) const;

private:
    const Json& _map;
    const char* _record;
};

} // namespace tirvex
