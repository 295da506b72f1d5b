// The hand-written scanners of tr against the regular expressions they stand for, on random texts
// drawn from the characters that matter (run starts and ends, inner punctuation, every kind of
// white space, Latin letters and digits, surrogate pairs).
#include "i18n/tr_steps.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace i18n = tirvex::i18n;

namespace {

const QRegularExpression kRun(QStringLiteral(
    "[\\x{0600}-\\x{06FF}\\x{200C}](?:[\\x{0600}-\\x{06FF}\\x{200C}۰-۹\\s،؛؟!.:«»()\\-–—٪/…]*"
    "[\\x{0600}-\\x{06FF}\\x{200C}؟!.»)…])?"));
const QRegularExpression kSplit(QStringLiteral("(?<=[؛.!؟:])\\s+"));
const QRegularExpression kTrailing(QStringLiteral("[؛،.!؟:]+$"));
const QRegularExpression kNumber(QStringLiteral("^[۰-۹0-9.٫٬,]+$"));

QString randomText(std::mt19937& rng) {
    static const QString alphabet = QStringLiteral(
        "الفبپ۱۲٫٬،؛؟!.:«»()-–—٪/…\u200C\u200E aZ09,\t\n\r\u00A0\u0085\u180E\u2028\u2003\u3000\u0600\u06FF\u0700\u05FF");
    const int length = static_cast<int>(rng() % 24);
    QString s;
    for (int i = 0; i < length; ++i) {
        if (rng() % 20 == 0)
            s += QString::fromUtf8("😀");
        else
            s += alphabet[static_cast<qsizetype>(rng() % alphabet.size())];
    }
    return s;
}

TEST(Patterns, ScannersMatchTheRegularExpressions) {
    ASSERT_TRUE(kRun.isValid() && kSplit.isValid() && kTrailing.isValid() && kNumber.isValid());
    std::mt19937 rng(20261215);
    for (int round = 0; round < 20000; ++round) {
        const QString s = randomText(rng);
        const std::string shown = s.toStdString();

        std::vector<std::pair<qsizetype, qsizetype>> expected;
        for (auto it = kRun.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            expected.emplace_back(m.capturedStart(), m.capturedLength());
        }
        ASSERT_EQ(i18n::persianRuns(s), expected) << shown;

        // Split is only ever applied to trimmed text.
        const QString t = s.trimmed();
        ASSERT_EQ(i18n::splitSentences(t), t.split(kSplit)) << shown;

        const auto m = kTrailing.match(t);
        // "$" also matches before a final line break, which trimmed text never has.
        ASSERT_EQ(i18n::trailingPunctuationLength(t), m.hasMatch() ? m.capturedLength() : 0) << shown;

        for (const QString& w : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            ASSERT_EQ(i18n::isNumberWord(w), kNumber.match(w).hasMatch()) << w.toStdString();
    }
}

TEST(Patterns, RunExamples) {
    struct Case {
        const char* text;
        std::vector<const char*> runs;
    };
    const Case cases[] = {
        {"کد: AB۱۲", {"کد", "۱۲"}},
        {"(مصرف منصفانه)", {"مصرف منصفانه)"}},
        {"سرور «آلمان» - ۲", {"سرور «آلمان» - ۲"}},
        {"آلمان : , هلند", {"آلمان", "هلند"}},
        {"\u200C", {"\u200C"}},
        {"a، b", {"،"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.text);
        QStringList got, want;
        for (const auto& [start, length] : i18n::persianRuns(s))
            got << s.mid(start, length);
        for (const char* r : c.runs)
            want << QString::fromUtf8(r);
        EXPECT_EQ(got, want) << c.text;
    }
}

} // namespace
