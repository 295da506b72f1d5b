// The formatting helpers under both languages.
#include "i18n/formatting.h"
#include "i18n_test_util.h"

#include <gtest/gtest.h>

using namespace tirvex;
using tirvex::test::LanguageScope;
using namespace std::chrono_literals;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(Formatting, Digits) {
    {
        // LanguageScope(false) puts Persian in force; the inner block closes it before the English
        // scope opens, and each scope's destructor returns the translator to Persian with no plan
        // names.
        LanguageScope fa(false);
        EXPECT_EQ(faDigits(1234567890), u("۱۲۳۴۵۶۷۸۹۰"));
        // Only digits change: Latin letters, the dot and the dash stay, so "v1.7" becomes "v۱.۷".
        EXPECT_EQ(faDigits(u("v1.7 - ab")), u("v۱.۷ - ab"));
        EXPECT_EQ(faDigits(-5), u("-۵"));
    }
    {
        LanguageScope en(true);
        // Under English the same call leaves the digits Latin.
        EXPECT_EQ(faDigits(1234567890), u("1234567890"));
    }
    // latinDigits ignores the language in force and maps both Persian (۰–۹) and Arabic-Indic (٠–٩)
    // digits to Latin, while the separator ٬ stays as it is.
    EXPECT_EQ(latinDigits(u("۰۹۱۲ ٠٣٤٥ abc ۱٬۲")), u("0912 0345 abc 1٬2"));
}

TEST(Formatting, HumanBytes) {
    struct Case {
        qint64 bytes;
        const char* fa;
        const char* en;
    };
    // Units step by 1024 with at most one decimal: 10*1024+100 = 10340 bytes is 10.098 KB, shown
    // as 10.1. 1024³−1 bytes is 1023.999… MB and rounds to 1024 MB without moving up a unit.
    // 5·1024⁵ stays in TB as 5120. Negative sizes keep their sign in bytes.
    const Case cases[] = {
        {0, "۰ بایت", "0 B"},
        {1023, "۱۰۲۳ بایت", "1023 B"},
        {1024, "۱ کیلوبایت", "1 KB"},
        {1536, "۱٫۵ کیلوبایت", "1.5 KB"},
        {10 * 1024 + 100, "۱۰٫۱ کیلوبایت", "10.1 KB"},
        {1048576, "۱ مگابایت", "1 MB"},
        {150LL * 1024 * 1024, "۱۵۰ مگابایت", "150 MB"},
        {1024LL * 1024 * 1024 - 1, "۱۰۲۴ مگابایت", "1024 MB"},
        {5LL * 1024 * 1024 * 1024 * 1024 * 1024, "۵۱۲۰ ترابایت", "5120 TB"},
        {-100, "-۱۰۰ بایت", "-100 B"},
    };
    for (const Case& c : cases) {
        {
            LanguageScope fa(false);
            EXPECT_EQ(humanBytes(c.bytes), u(c.fa)) << c.bytes;
        }
        // The English scope opens only after the Persian one has closed, and it ends with the
        // iteration.
        LanguageScope en(true);
        EXPECT_EQ(humanBytes(c.bytes), u(c.en)) << c.bytes;
    }
}

TEST(Formatting, Money) {
    struct Case {
        qint64 amount;
        const char* fa;
        const char* en;
    };
    // Thousands are grouped with ٬ in Persian and with a comma in English. The qint64 minimum,
    // whose magnitude doesn't fit in qint64, must still print in full.
    const Case cases[] = {
        {0, "۰", "0"},
        {999, "۹۹۹", "999"},
        {1000, "۱٬۰۰۰", "1,000"},
        {1234567, "۱٬۲۳۴٬۵۶۷", "1,234,567"},
        {-5000, "-۵٬۰۰۰", "-5,000"},
        {std::numeric_limits<qint64>::min(), "-۹٬۲۲۳٬۳۷۲٬۰۳۶٬۸۵۴٬۷۷۵٬۸۰۸", "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        {
            LanguageScope fa(false);
            EXPECT_EQ(money(c.amount), u(c.fa)) << c.amount;
        }
        LanguageScope en(true);
        EXPECT_EQ(money(c.amount), u(c.en)) << c.amount;
    }
}

TEST(Formatting, Words) {
    LanguageScope fa(false);
    struct Case {
        qint64 amount;
        const char* words;
    };
    // 1000 and the thousands of 2,000,001,000 read as a bare "هزار", yet 10^12 is "یک هزار
    // میلیارد". Zero has its own word, and negatives take the prefix "منفی".
    const Case cases[] = {
        {0, "صفر"},
        {1, "یک"},
        {15, "پانزده"},
        {20, "بیست"},
        {101, "یکصد و یک"},
        {999, "نهصد و نود و نه"},
        {1000, "هزار"},
        {1001, "هزار و یک"},
        {2000, "دو هزار"},
        {1250000, "یک میلیون و دویست و پنجاه هزار"},
        {1000000000, "یک میلیارد"},
        {1000000000000, "یک هزار میلیارد"},
        {2000001000, "دو میلیارد و هزار"},
        {-21, "منفی بیست و یک"},
        {1000000000000000 + 7, "هفت"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(faWords(c.amount), u(c.words)) << c.amount;
    // Under English, faWords gives the amount as grouped Latin digits instead of words.
    LanguageScope en(true);
    EXPECT_EQ(faWords(1250000), u("1,250,000"));
}

TEST(Formatting, DurationLabel) {
    struct Case {
        std::chrono::milliseconds d;
        const char* en;
        const char* fa;
    };
    // Under an hour the label is mm:ss; from an hour on it is hh:mm:ss, with hours allowed past
    // two digits. Milliseconds are dropped (360001.5 s gives 100:00:01), and negative durations
    // show zero.
    const Case cases[] = {
        {0s, "00:00", "۰۰:۰۰"},
        {65s, "01:05", "۰۱:۰۵"},
        {3599s, "59:59", "۵۹:۵۹"},
        {3725s, "01:02:05", "۰۱:۰۲:۰۵"},
        {360000s + 1500ms, "100:00:01", "۱۰۰:۰۰:۰۱"},
        {-5s, "00:00", "۰۰:۰۰"},
    };
    for (const Case& c : cases) {
        {
            LanguageScope en(true);
            EXPECT_EQ(durationLabel(c.d), u(c.en)) << c.en;
        }
        LanguageScope fa(false);
        EXPECT_EQ(durationLabel(c.d), u(c.fa)) << c.en;
    }
}

TEST(Formatting, CardGroups) {
    // Dashes and spaces are dropped and the digits regrouped in fours, with the last group taking
    // what remains. Input with letters gives an empty string.
    EXPECT_EQ(cardGroups(u("6037-9911 2345 678")), u("6037 9911 2345 678"));
    EXPECT_EQ(cardGroups(u("6037991123456789")), u("6037 9911 2345 6789"));
    EXPECT_EQ(cardGroups(u("۶۰۳۷ abc")), u(""));
    EXPECT_EQ(cardGroups(u("")), u(""));
}

TEST(Formatting, Flags) {
    const QString de = flagOfCode(u("DE"));
    EXPECT_EQ(de, u("🇩🇪"));
    struct Case {
        const char* location;
        const char* title;
        const char* code; // nullptr: none
    };
    // The location is matched before the title ("United Kingdom" beats "Germany"), trimmed and
    // case-insensitive, by code or by an English or Persian country name within the text. A blank
    // location falls back to the title, and text naming no known country, such as "D1", gives no
    // flag.
    const Case cases[] = {
        {"DE", "", "DE"},
        {" de ", "", "DE"},
        {"Frankfurt, Germany", "", "DE"},
        {"Romania", "", "RO"},
        {"", "Iran server 2", "IR"},
        {"   ", "سرور آلمان", "DE"},
        {"United Kingdom", "Germany", "GB"},
        {"Mars", "Venus", nullptr},
        {"Türkiye", "", "TR"},
        {"هنگ کنگ ۲", "", "HK"},
        {"D1", "", nullptr},
        {"", "", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flagFor(u(c.location), u(c.title)), c.code ? flagOfCode(u(c.code)) : QString()) << c.location;
}

TEST(Formatting, NewerVersion) {
    struct Case {
        const char* version;
        bool newer;
    };
    // The cases put the line between 1.7.7 and 1.7.7.1. Strings with letters, the empty string and
    // the five-part "1.7.7.0.9" are never counted newer.
    const Case cases[] = {
        {"1.7.10", true}, {"1.8", true},   {"1.7.7.1", true}, {"2", true},      {"1.7.7", false},
        {"1.7.6.9", false}, {"abc", false}, {"", false},      {"1.7.7.0.9", false}, {"1.7.x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNewerVersion(u(c.version)), c.newer) << c.version;
}

TEST(Formatting, AmountField) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Persian and Arabic-Indic digits are read, other characters dropped and leading zeros removed
    // (000 gives 0), and at most twelve digits are kept: the 14-digit input keeps its first
    // twelve.
    const Case cases[] = {
        {"۱۲۳۴۵", "12,345"},
        {"12345678901234", "123,456,789,012"},
        {"", ""},
        {"abc", ""},
        {"00012", "12"},
        {"000", "0"},
        {"1,234,5", "12,345"},
        {"٣٤٥٦", "3,456"},
    };
    for (const Case& c : cases) {
        const auto edit = ThousandsFormatter::apply(u(c.typed));
        EXPECT_EQ(edit.text, u(c.shown)) << c.typed;
        // After each edit the caret sits at the end of the shown text.
        EXPECT_EQ(edit.caret, edit.text.size()) << c.typed;
    }
}

} // namespace
