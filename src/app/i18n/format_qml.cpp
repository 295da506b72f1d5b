// Fmt: forwards to the formatting helpers.
#include "i18n/format_qml.h"

#include "i18n/formatting.h"

#include <QQmlEngine>
#include <cmath>

namespace tirvex {

namespace {
// NaN and infinities become 0; other values round to the nearest whole number with halves away
// from zero, so 2.5 gives 3 and -2.5 gives -3.
qint64 whole(double v) { return std::isfinite(v) ? static_cast<qint64>(std::llround(v)) : 0; }
} // namespace

// Factory the QML engine calls for the singleton; both engine arguments are unused.
Fmt* Fmt::create(QQmlEngine*, QJSEngine*) { return new Fmt; }

QString Fmt::faDigits(const QVariant& value) const { return tirvex::faDigits(value.toString()); }
QString Fmt::latinDigits(const QString& text) const { return tirvex::latinDigits(text); }
QString Fmt::humanBytes(double bytes) const { return tirvex::humanBytes(whole(bytes)); }
QString Fmt::money(double amount) const { return tirvex::money(whole(amount)); }
QString Fmt::faWords(double amount) const { return tirvex::faWords(whole(amount)); }
QString Fmt::durationLabel(double seconds) const {
    // Whole seconds become std::chrono::seconds, which converts to the milliseconds the helper
    // takes.
    return tirvex::durationLabel(std::chrono::seconds(whole(seconds)));
}
QString Fmt::cardGroups(const QString& text) const { return tirvex::cardGroups(text); }
QString Fmt::flagFor(const QString& location, const QString& title) const { return tirvex::flagFor(location, title); }
bool Fmt::isNewerVersion(const QString& version) const { return tirvex::isNewerVersion(version); }
// Only the text of the edit is returned; the caret field is dropped.
QString Fmt::amountText(const QString& typed) const { return ThousandsFormatter::apply(typed).text; }

} // namespace tirvex
