// tirvexctl fmt [--en] KIND ARG...: prints one formatting helper's result for the given arguments.
#include "commands.h"

#include "i18n/formatting.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

using tirvex::ctl::registerCommand;

// Each fmt kind. minArgs and maxArgs bound the arguments after KIND and are checked before run is
// called, so run may index a[0] without its own check.
struct Kind {
    int minArgs;
    int maxArgs;
    std::function<std::optional<QString>(const QStringList&)> run; // nothing: a bad argument
};

// Whole numbers may be typed with Persian digits; anything else is an error.
bool wholeNumber(const QString& text, qint64& out) {
    bool ok = false;
    // Digits are made Latin first; toLongLong leaves ok false for empty text, other characters or
    // a value beyond qint64.
    out = tirvex::latinDigits(text).toLongLong(&ok);
    return ok;
}

// The table is built once, on first use, and is keyed by the KIND word.
const std::map<QString, Kind>& kinds() {
    static const std::map<QString, Kind> all = {
        {QStringLiteral("bytes"), {1, 1, [](const QStringList& a) -> std::optional<QString> {
             qint64 n = 0;
             // The four number kinds share one rule: text that is not a whole number gives an
             // empty optional, which the command reports as "not a whole number".
             return wholeNumber(a[0], n) ? tirvex::humanBytes(n) : std::optional<QString>();
         }}},
        {QStringLiteral("money"), {1, 1, [](const QStringList& a) -> std::optional<QString> {
             qint64 n = 0;
             return wholeNumber(a[0], n) ? tirvex::money(n) : std::optional<QString>();
         }}},
        {QStringLiteral("words"), {1, 1, [](const QStringList& a) -> std::optional<QString> {
             qint64 n = 0;
             return wholeNumber(a[0], n) ? tirvex::faWords(n) : std::optional<QString>();
         }}},
        {QStringLiteral("duration"), {1, 1, [](const QStringList& a) -> std::optional<QString> {
             qint64 n = 0;
             return wholeNumber(a[0], n) ? tirvex::durationLabel(std::chrono::seconds(n)) : std::optional<QString>();
         }}},
        {QStringLiteral("card"), {1, 8, [](const QStringList& a) -> std::optional<QString> {
             // All arguments, up to eight, are joined with single spaces, so "fmt card 1234 5678"
             // and "fmt card '1234 5678'" give the same text.
             return tirvex::cardGroups(a.join(u' '));
         }}},
        {QStringLiteral("flag"), {1, 2, [](const QStringList& a) -> std::optional<QString> {
             // a.value(1) gives an empty title when only LOCATION is given.
             return tirvex::flagFor(a[0], a.value(1));
         }}},
        {QStringLiteral("newer"), {1, 1, [](const QStringList& a) -> std::optional<QString> {
             return tirvex::isNewerVersion(a[0]) ? QStringLiteral("true") : QStringLiteral("false");
         }}},
        {QStringLiteral("amount"), {1, 1, [](const QStringList& a) -> std::optional<QString> {
             return tirvex::ThousandsFormatter::apply(a[0]).text;
         }}},
    };
    return all;
}

constexpr const char* kUsage =
    "fmt [--en] KIND ARG...  (KIND: bytes N | money N | words N | duration SECONDS | card TEXT |"
    " flag LOCATION [TITLE] | newer VERSION | amount TEXT)";

const bool registered = registerCommand("fmt", kUsage, [](const QStringList& argsIn) {
    QStringList args = argsIn;
    tirvex::ctl::takeEnglishSwitch(args);
    // "--en" has already been removed, so it may stand anywhere, even before KIND.
    if (args.isEmpty() || !kinds().contains(args.first())) {
        std::fprintf(stderr, "usage: tirvexctl %s\n", kUsage);
        return 2;
    }
    // After takeFirst only the ARG list remains: "fmt words 12" leaves ["12"], whose size 1 lies
    // within words' bounds of 1 to 1.
    const Kind& kind = kinds().at(args.takeFirst());
    if (args.size() < kind.minArgs || args.size() > kind.maxArgs) {
        std::fprintf(stderr, "usage: tirvexctl %s\n", kUsage);
        return 2;
    }
    const std::optional<QString> out = kind.run(args);
    if (!out) {
        // Only the number kinds return an empty optional, so this message covers every failing
        // case.
        std::fputs("not a whole number\n", stderr);
        return 2;
    }
    std::printf("%s\n", out->toUtf8().constData());
    return 0;
});

} // namespace
