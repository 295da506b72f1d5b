// Formatting helpers for numbers, sizes, money, words, durations and card numbers.
#include "i18n/formatting.h"

#include "i18n/i18n.h"
#include "i18n/tr.h"

#include <QStringList>
#include <algorithm>

namespace tirvex {

namespace {

// Read on every call, so each helper follows a language switch.
bool english() { return I18n::instance().english(); }

// Decimal digits of a magnitude with sep before every group of three from the right.
QString grouped(quint64 magnitude, QChar sep) {
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

// Negates in unsigned arithmetic, so the qint64 minimum gives 9223372036854775808 without signed
// overflow; faWords and money rely on this for negatives.
quint64 magnitudeOf(qint64 v) { return v < 0 ? quint64(0) - static_cast<quint64>(v) : static_cast<quint64>(v); }

} // namespace

QString faDigits(const QString& value) {
    if (english())
        return value;
    QString out = value;
    // In Persian each ASCII digit d becomes U+06F0 + d ('5' gives U+06F5); other characters stay
    // as they are.
    for (QChar& ch : out)
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9')
            ch = QChar(char16_t(0x06F0 + (ch.unicode() - u'0')));
    return out;
}

QString faDigits(qint64 value) { return faDigits(QString::number(value)); }

QString latinDigits(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        // Both Persian (U+06F0..06F9) and Arabic-Indic (U+0660..0669) digits map to ASCII,
        // whatever the language in force.
        if (c >= 0x06F0 && c <= 0x06F9)
            ch = QChar(char16_t(u'0' + (c - 0x06F0)));
        else if (c >= 0x0660 && c <= 0x0669)
            ch = QChar(char16_t(u'0' + (c - 0x0660)));
    }
    return out;
}

QString humanBytes(qint64 bytes) {
    if (bytes < 1024)
        return tr(faDigits(bytes) + QStringLiteral(" بایت"));
    static const char* const enUnits[] = {"KB", "MB", "GB", "TB"};
    static const char* const faUnits[] = {"کیلوبایت", "مگابایت", "گیگابایت", "ترابایت"};
    double c = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // Divides until under 1024 or at the last unit, so sizes past the terabyte range stay in TB
    // with a larger number.
    while (c >= 1024.0 && unit < 3) {
        c /= 1024.0;
        ++unit;
    }
    // Fewer decimals as the number grows: 1536 bytes gives c = 1.5, two decimals and "1.50",
    // trimmed below to "1.5".
    const int decimals = c >= 100 ? 0 : c >= 10 ? 1 : 2;
    QString number = QString::number(c, 'f', decimals);
    // Trailing zeros and then a bare point are removed only when a point exists, so "100" keeps
    // its zeros and "1.00" becomes "1".
    if (number.contains(u'.')) {
        qsizetype end = number.size();
        while (end > 0 && number[end - 1] == u'0')
            --end;
        if (end > 0 && number[end - 1] == u'.')
            --end;
        number.truncate(end);
    }
    number = faDigits(number);
    const bool en = english();
    // The Persian decimal separator U+066B replaces the point, after the digits have been
    // converted.
    if (!en)
        number.replace(u'.', u'٫');
    return tr(number + u' ' + QString::fromUtf8(en ? enUnits[unit] : faUnits[unit]));
}

QString money(qint64 amount) {
    // The separator follows the language; the sign is added after grouping, and faDigits then
    // converts the digits.
    QString text = grouped(magnitudeOf(amount), english() ? QChar(u',') : QChar(u'٬'));
    if (amount < 0)
        text.prepend(u'-');
    return faDigits(text);
}

namespace {

// Words for 0 to 999: 215 picks hundreds[1] and teens[5], 47 picks tens[2] and ones[6], and 0
// gives an empty string.
QString groupWords(int g) {
    static const char* const hundreds[] = {"یکصد", "دویست", "سیصد", "چهارصد", "پانصد",
                                           "ششصد", "هفتصد", "هشتصد", "نهصد"};
    static const char* const teens[] = {"ده", "یازده", "دوازده", "سیزده", "چهارده",
                                        "پانزده", "شانزده", "هفده", "هجده", "نوزده"};
    static const char* const ones[] = {"یک", "دو", "سه", "چهار", "پنج", "شش", "هفت", "هشت", "نه"};
    static const char* const tens[] = {"بیست", "سی", "چهل", "پنجاه", "شصت", "هفتاد", "هشتاد", "نود"};
    QStringList parts;
    if (g >= 100)
        parts << QString::fromUtf8(hundreds[g / 100 - 1]);
    const int r = g % 100;
    if (r >= 10 && r <= 19) {
        parts << QString::fromUtf8(teens[r - 10]);
    } else if (r >= 1 && r <= 9) {
        parts << QString::fromUtf8(ones[r - 1]);
    } else if (r >= 20) {
        parts << QString::fromUtf8(tens[r / 10 - 2]);
        if (r % 10 != 0)
            parts << QString::fromUtf8(ones[r % 10 - 1]);
    }
    return parts.join(QStringLiteral(" و "));
}

} // namespace

namespace {

// Words of a positive amount; only the five lowest groups of three digits are read.
QString wordsOf(quint64 amount) {
    static const char* const scales[] = {"", "هزار", "میلیون", "میلیارد", "هزار میلیارد"};
    QStringList texts; // highest group first
    // Walks groups from the lowest, prepending each, so the highest group ends up first; all-zero
    // groups are skipped, so 1000005 yields only the million and units parts.
    for (int scale = 0; scale < 5 && amount > 0; ++scale, amount /= 1000) {
        const int g = static_cast<int>(amount % 1000);
        if (g == 0)
            continue;
        // A single thousand is written as the scale word alone, without the word for one before
        // it.
        if (g == 1 && scale == 1) {
            texts.prepend(QStringLiteral("هزار"));
            continue;
        }
        QString t = groupWords(g);
        if (scale > 0)
            t += u' ' + QString::fromUtf8(scales[scale]);
        texts.prepend(t);
    }
    return texts.join(QStringLiteral(" و "));
}

} // namespace

QString faWords(qint64 amount) {
    // In English no words are produced; the grouped figure from money is returned instead.
    if (english())
        return money(amount);
    if (amount == 0)
        return QStringLiteral("صفر");
    if (amount < 0)
        return QStringLiteral("منفی ") + wordsOf(magnitudeOf(amount));
    return wordsOf(static_cast<quint64>(amount));
}

QString durationLabel(std::chrono::milliseconds duration) {
    // Truncates to whole seconds and clamps negatives to 0.
    const qint64 total = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    const qint64 hours = total / 3600;
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    // Under an hour the label is MM:SS, otherwise HH:MM:SS with hours not wrapped: 59 s gives
    // "00:59", 3725 s "01:02:05", 90000 s "25:00:00".
    const QString text = hours < 1 ? two(minutes) + u':' + two(seconds)
                                   : two(hours) + u':' + two(minutes) + u':' + two(seconds);
    return faDigits(text);
}

QString cardGroups(const QString& text) {
    QString digits;
    // Only ASCII digits are kept, so Persian digits and separators are dropped; groups of four
    // follow, the last possibly shorter: "6037-9912 34" gives "6037 9912 34".
    for (QChar ch : text)
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9')
            digits += ch;
    QStringList groups;
    for (qsizetype i = 0; i < digits.size(); i += 4)
        groups << digits.mid(i, 4);
    return groups.join(u' ');
}

} // namespace tirvex
