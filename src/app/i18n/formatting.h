// Formatting helpers: digits, sizes, money, amounts in words, durations, card numbers, flags, versions.
// Each follows the language in force (I18n::english): Persian digits and separators under Persian,
// Latin forms under English.
#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>

namespace tirvex {

// The text form; under Persian every 0..9 becomes ۰..۹.
QString faDigits(const QString& value);
QString faDigits(qint64 value);
// Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits to 0..9; used on typed input.
QString latinDigits(const QString& text);
// "1.5 KB" / "۱٫۵ کیلوبایت"; below 1024 the number of bytes.
QString humanBytes(qint64 bytes);
// Digits grouped by thousands ("," under English, "٬" under Persian), "-" for negatives.
QString money(qint64 amount);
// The amount in Persian words (under English: money(amount)).
QString faWords(qint64 amount);
// "mm:ss" under an hour, else "h:mm:ss"; a negative duration shows as zero.
QString durationLabel(std::chrono::milliseconds duration);
// The digits 0..9 of text in groups of four, separated by single spaces.
QString cardGroups(const QString& text);
// A flag emoji for a server's location (or, failing that, its title); empty when none is known.
QString flagFor(const QString& location, const QString& title);
// The flag of a two-letter country code ("DE" -> regional indicators D, E).
QString flagOfCode(const QString& code);
// Whether version is newer than this program's version (first four dotted parts compared).
bool isNewerVersion(const QString& version);
bool isNewerVersion(const QString& version, const QString& current);

// The amount-field formatter: keeps an amount field as grouped Latin digits, at most 12 digits,
// with the caret after the last character, whatever the language.
struct ThousandsFormatter {
    struct Edit {
        QString text;
        qsizetype caret = 0;
    };
    static Edit apply(const QString& newText);
};

} // namespace tirvex
