// The sentence table against its key list, the shape of its English, and the fixed rows.
#include "i18n/i18n.h"
#include "i18n/tables.h"
#include "i18n/tr.h"
#include "i18n_test_util.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace i18n = tirvex::i18n;

namespace {

// Reads the fixed key list, a JSON array of strings, from the fixture folder. An unreadable file
// yields an empty list, so the size assertion fails with a count; malformed JSON or a non-string
// entry makes nlohmann::json throw.
QStringList fixtureKeys() {
    QFile file(QStringLiteral(TIRVEX_I18N_FIXTURES "/table_keys.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringList keys;
    for (const auto& k : nlohmann::json::parse(bytes.constBegin(), bytes.constEnd()))
        keys << QString::fromStdString(k.get<std::string>());
    return keys;
}

TEST(SentenceTable, LoadsWithoutProblems) {
    const auto& table = i18n::sentenceTable();
    // Any problems the loader recorded are printed one per line.
    EXPECT_TRUE(table.problems.isEmpty()) << table.problems.join(u'\n').toStdString();
    EXPECT_FALSE(table.files.isEmpty());
}

// The one row beyond the fixed key list: the name of the program's own monitoring page.
const char* const kMonitoringPageKey = "داشبورد وضعیت سرورها";

TEST(SentenceTable, HoldsExactlyTheListedKeys) {
    QStringList keys = fixtureKeys();
    // The fixture must hold 1569 keys; with the monitoring page key added, the table must hold
    // exactly these 1570 rows.
    ASSERT_EQ(keys.size(), 1569);
    keys << QString::fromUtf8(kMonitoringPageKey);
    const QSet<QString> listed(keys.begin(), keys.end());
    // A set smaller than the list means some key appears twice.
    ASSERT_EQ(listed.size(), keys.size()) << "the key list repeats a key";
    const auto& rows = i18n::sentenceTable().rows;
    QStringList missing, extra;
    // Differences are collected in both directions so that one run reports every missing and every
    // extra row.
    for (const QString& k : keys)
        if (!rows.contains(k))
            missing << k;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (!listed.contains(it.key()))
            extra << it.key();
    // value(0) gives an empty string when the list is empty, so the message can be built either
    // way.
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " missing, e.g. \"" << missing.value(0).toStdString() << '"';
    EXPECT_TRUE(extra.isEmpty()) << extra.size() << " extra, e.g. \"" << extra.value(0).toStdString() << '"';
}

// Every English text is present and keeps the shape of its key: its edge spaces, its final full
// stop, and no Persian digits or Persian punctuation left for the reader.
TEST(SentenceTable, EnglishKeepsTheShapeOfItsKey) {
    const auto& rows = i18n::sentenceTable().rows;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QString& key = it.key();
        const QString& en = it.value();
        const std::string k = key.toStdString();
        EXPECT_FALSE(en.trimmed().isEmpty()) << k;
        // Edge spaces must match one for one: "ارسال دوباره تا " maps to "Resend in ".
        EXPECT_EQ(key.startsWith(u' '), en.startsWith(u' ')) << k << " -> " << en.toStdString();
        EXPECT_EQ(key.endsWith(u' '), en.endsWith(u' ')) << k << " -> " << en.toStdString();
        // Only a final full stop is carried over; a key without one puts no rule on how the
        // English ends.
        if (key.endsWith(u'.')) {
            EXPECT_TRUE(en.endsWith(u'.')) << k << " -> " << en.toStdString();
        }
        // Persian digits U+06F0–U+06F9 and the Persian comma, semicolon and question mark are
        // rejected. Persian letters are not checked, so "فارسی" may translate to itself.
        for (QChar ch : en)
            EXPECT_FALSE((ch.unicode() >= 0x06F0 && ch.unicode() <= 0x06F9) || ch == u'،' || ch == u'؛' || ch == u'؟')
                << k << " -> " << en.toStdString();
    }
}

TEST(SentenceTable, FixedRows) {
    tirvex::test::LanguageScope en(true);
    const char* const months[][2] = {{"فروردین", "Farvardin"}, {"اردیبهشت", "Ordibehesht"}, {"خرداد", "Khordad"},
                                     {"تیر", "Tir"},           {"مرداد", "Mordad"},           {"شهریور", "Shahrivar"},
                                     {"مهر", "Mehr"},          {"آبان", "Aban"},              {"آذر", "Azar"},
                                     {"دی", "Dey"},            {"بهمن", "Bahman"},            {"اسفند", "Esfand"}};
    for (const auto& m : months)
        EXPECT_EQ(tirvex::tr(QString::fromUtf8(m[0])), QString::fromUtf8(m[1]));
    const QString persianDigits = QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
    // Discount labels are built in Persian digits for each percentage from 1 to 90. For 15, the
    // characters '1' and '5' index persianDigits at 1 and 5, giving "تخفیف ۱۵٪", which must become
    // "15% off".
    for (int p = 1; p <= 90; ++p) {
        QString n = QString::number(p);
        for (QChar& ch : n)
            ch = persianDigits[ch.unicode() - u'0'];
        EXPECT_EQ(tirvex::tr(QStringLiteral("تخفیف ") + n + u'٪'), QStringLiteral("%1% off").arg(p));
    }
    // Fragments with edge spaces, a comma phrase, relative times, labels that keep Persian and a
    // text with line breaks must each be found as whole rows.
    const char* const telling[][2] = {
        {"ارسال دوباره تا ", "Resend in "},
        {"ارسال دوبارهی کد", "Resend code"},
        {"کد قبلی هنوز معتبر است", "Your previous code is still valid"},
        {"وارد کنید", "Enter it"},
        {" کد را بزن و یک رمز بگذار تا حسابت ساخته شود.", " Enter the code and choose a password to create your account."},
        {"، ساعت", ", at"},
        {"پاسخ نامعتبر از", "Invalid response from"},
        {"نامعتبر است.", "is invalid."},
        {"نیست.", "isn’t."},
        {"در لینک نیست.", "isn’t in the link."},
        {"همین حالا", "just now"},
        {"دقیقه پیش", "min ago"},
        {"ساعت پیش", "h ago"},
        {"روز پیش", "d ago"},
        {"۱ روز مانده", "1 day left"},
        {"۳ روز مانده", "3 days left"},
        {"یازده", "Eleven"},
        {"بیست", "Twenty"},
        {"پنجاه", "Fifty"},
        {"گوشی", "Phone"},
        {"فارسی", "فارسی"},
        {"زبان / Language", "Language / زبان"},
        {"ظرفیت فروش این اپ پر شده است؛ با پشتیبانی تماس بگیرید.", "This app’s sales capacity is full; contact support."},
        {"کد منقضی شده؛ دوباره درخواست کنید.", "The code has expired; request again."},
        {"تلاشهای زیاد؛ ۱۰ دقیقه بعد دوباره امتحان کنید.", "Too many attempts; try again in 10 minutes."},
        {"موجودی کیف پول برای این پلن کافی نیست.", "Your wallet balance isn’t enough for this plan."},
        {"شماره موبایل معتبر نیست (مثلاً 09121234567).", "Invalid mobile number (e.g. 09121234567)."},
        {"آلمان", "Germany"},
        {"ایران", "Iran"},
        {"سلام،\n\nکد تأیید برای", "Hello,\n\nVerification code for"},
    };
    for (const auto& row : telling)
        EXPECT_EQ(tirvex::tr(QString::fromUtf8(row[0])), QString::fromUtf8(row[1])) << row[0];
}

TEST(SentenceTable, LoaderReportsBrokenFilesAndRepeatedKeys) {
    QTemporaryDir dir;
    // Each file is closed when f leaves scope, before the loader reads the folder.
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("sentences_1.json", R"([["الف","A"],["ب","B"]])");
    write("sentences_2.json", R"([["ب","Other"],["پ"],["ت","T"]])");
    write("sentences_3.json", R"({"not":"a list"})");
    write("other.json", R"([["ث","ignored"]])");
    // Only the three sentences_ files are read and listed; other.json contributes nothing. The
    // rows are الف and ب from the first file and ت from the second, three in all, and the repeated
    // ب keeps its first value B. The three problems are that repeat, the one-element row and the
    // third file holding an object instead of a list.
    const auto table = i18n::loadSentenceTable(dir.path());
    EXPECT_EQ(table.files, (QStringList{QStringLiteral("sentences_1.json"), QStringLiteral("sentences_2.json"),
                                        QStringLiteral("sentences_3.json")}));
    EXPECT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows.value(QStringLiteral("ب")), QStringLiteral("B"));
    EXPECT_EQ(table.problems.size(), 3) << table.problems.join(u'\n').toStdString();
    // A folder that doesn't exist is also reported as a problem.
    EXPECT_FALSE(i18n::loadSentenceTable(dir.filePath(QStringLiteral("none"))).problems.isEmpty());
}

// The word table is separate from the sentence table: here ویژه is Special, while the sentence
// table turns the whole text ویژه into Featured.
TEST(WordTable, HasItsFortyFiveRows) {
    const auto& words = i18n::wordTable();
    EXPECT_EQ(words.size(), 45);
    EXPECT_EQ(words.value(QStringLiteral("ماهه")), QStringLiteral("-month"));
    EXPECT_EQ(words.value(QStringLiteral("ویژه")), QStringLiteral("Special"));
}

} // namespace
