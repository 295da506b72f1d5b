// Flags for server locations, version comparison and the amount-field formatter.
#include "i18n/formatting.h"

#include "shell/app_version.h"

#include <QStringList>
#include <iterator>

namespace tirvex {

namespace {

struct FlagKey {
    const char* key;
    const char* code;
};

// Searched in order; the first key contained in the (lower-cased) text wins. Persian and English
// keys both exist because location texts are translated when English is in force.
const FlagKey kFlagTable[] = {
    {"آلمان", "DE"}, {"germany", "DE"}, {"هلند", "NL"}, {"netherlands", "NL"}, {"holland", "NL"},
    {"فرانسه", "FR"}, {"france", "FR"}, {"انگلیس", "GB"}, {"انگلستان", "GB"}, {"بریتانیا", "GB"},
    {"england", "GB"}, {"united kingdom", "GB"}, {"london", "GB"}, {"آمریکا", "US"}, {"امریکا", "US"},
    {"usa", "US"}, {"united states", "US"}, {"ترکیه", "TR"}, {"turkey", "TR"}, {"türkiye", "TR"},
    {"فنلاند", "FI"}, {"finland", "FI"}, {"سوئد", "SE"}, {"sweden", "SE"}, {"کانادا", "CA"},
    {"canada", "CA"}, {"ایران", "IR"}, {"iran", "IR"}, {"امارات", "AE"}, {"دبی", "AE"},
    {"uae", "AE"}, {"dubai", "AE"}, {"روسیه", "RU"}, {"russia", "RU"}, {"ارمنستان", "AM"},
    {"armenia", "AM"}, {"لهستان", "PL"}, {"poland", "PL"}, {"اتریش", "AT"}, {"austria", "AT"},
    {"سوئیس", "CH"}, {"switzerland", "CH"}, {"ایتالیا", "IT"}, {"italy", "IT"}, {"اسپانیا", "ES"},
    {"spain", "ES"}, {"ژاپن", "JP"}, {"japan", "JP"}, {"سنگاپور", "SG"}, {"singapore", "SG"},
    {"هنگ کنگ", "HK"}, {"hong kong", "HK"}, {"قطر", "QA"}, {"qatar", "QA"}, {"رومانی", "RO"},
    {"romania", "RO"}, {"عمان", "OM"}, {"oman", "OM"}, {"عراق", "IQ"}, {"iraq", "IQ"},
    {"گرجستان", "GE"}, {"georgia", "GE"}, {"بلغارستان", "BG"}, {"bulgaria", "BG"}, {"لیتوانی", "LT"},
    {"lithuania", "LT"}, {"لتونی", "LV"}, {"latvia", "LV"}, {"استونی", "EE"}, {"estonia", "EE"},
    {"نروژ", "NO"}, {"norway", "NO"}, {"دانمارک", "DK"}, {"denmark", "DK"}, {"بلژیک", "BE"},
    {"belgium", "BE"}, {"ایرلند", "IE"}, {"ireland", "IE"}, {"هند", "IN"}, {"india", "IN"},
    {"استرالیا", "AU"}, {"australia", "AU"}, {"کره", "KR"}, {"korea", "KR"}, {"قزاقستان", "KZ"},
    {"kazakhstan", "KZ"}, {"آذربایجان", "AZ"}, {"azerbaijan", "AZ"}, {"مجارستان", "HU"},
    {"hungary", "HU"}, {"چک", "CZ"}, {"czech", "CZ"},
};
// Fails the build when rows are added or removed without updating this count.
static_assert(std::size(kFlagTable) == 92);

// Only lower-case a to z are accepted; the caller lower-cases first, so "de" and "DE" both pass.
bool isTwoLatinLetters(const QString& s) {
    return s.size() == 2 && s[0] >= u'a' && s[0] <= u'z' && s[1] >= u'a' && s[1] <= u'z';
}

// A bare two-letter text is taken as a country code ("nl" gives the flag for NL); longer text is
// searched for a table key as a substring, earlier rows first, and empty or unmatched text gives
// an empty string.
QString flagOfText(const QString& raw) {
    const QString text = raw.trimmed().toLower();
    if (text.isEmpty())
        return {};
    if (isTwoLatinLetters(text))
        return flagOfCode(text.toUpper());
    for (const FlagKey& row : kFlagTable)
        if (text.contains(QString::fromUtf8(row.key)))
            return flagOfCode(QString::fromLatin1(row.code));
    return {};
}

// Missing or non-numeric parts read as 0, so "1.2" equals "1.2.0" and "1.x" compares as "1.0".
int versionPart(const QStringList& parts, int i) {
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// Each character is shifted into the regional indicator range: 'D' (68) becomes U+1F1E9 and 'E'
// (69) U+1F1EA, and the pair renders as a flag; the code is not checked, so other characters shift
// to other code points.
QString flagOfCode(const QString& code) {
    QString flag;
    for (QChar ch : code) {
        const char32_t indicator = char32_t(ch.unicode()) + 127397;
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

QString flagFor(const QString& location, const QString& title) {
    // Location is tried before title; the first text that yields a flag wins.
    for (const QString& text : {location, title})
        if (QString flag = flagOfText(text); !flag.isEmpty())
            return flag;
    return {};
}

// Compares at most four dot-separated parts numerically, so "1.10" is newer than "1.9" (10 > 9);
// equal versions give false, and a fifth part is ignored.
bool isNewerVersion(const QString& version, const QString& current) {
    const QStringList mine = version.split(u'.');
    const QStringList base = current.split(u'.');
    for (int i = 0; i < 4; ++i) {
        const int a = versionPart(mine, i);
        const int b = versionPart(base, i);
        if (a != b)
            return a > b;
    }
    return false;
}

bool isNewerVersion(const QString& version) { return isNewerVersion(version, QString::fromLatin1(kAppVersion)); }

ThousandsFormatter::Edit ThousandsFormatter::apply(const QString& newText) {
    QString digits;
    // Persian and Arabic-Indic digits become Latin ones first; every other character, separators
    // included, is dropped, and no digits at all gives a default Edit.
    for (QChar ch : latinDigits(newText))
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9')
            digits += ch;
    if (digits.isEmpty())
        return {};
    // Keeps the first 12 digits typed; further keystrokes are discarded.
    digits.truncate(12);
    // Parsed as a number, so leading zeros vanish; 12 digits always fit.
    const QString plain = QString::number(digits.toULongLong());
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A comma goes before each position whose remaining count is a multiple of three:
        // "1234567" gives "1,234,567", and "007" has already become "7".
        if (i > 0 && (plain.size() - i) % 3 == 0)
            out += u',';
        out += plain[i];
    }
    // The second field is the caret position, placed at the end of the formatted text.
    return {out, out.size()};
}

} // namespace tirvex
