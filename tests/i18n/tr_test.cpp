// tr under both languages: whole entries, runs, sentences, words, plan names, Latin forms.
#include "i18n/i18n.h"
#include "i18n/tables.h"
#include "i18n/tr.h"
#include "i18n/tr_steps.h"
#include "i18n_test_util.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using tirvex::I18n;
using tirvex::tr;
using tirvex::test::LanguageScope;
namespace i18n = tirvex::i18n;

namespace {

struct Case {
    const char* input;
    const char* expected;
};

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(Tr, PersianReturnsEveryTextUnchanged) {
    LanguageScope fa(false);
    for (const char* text : {"پاسخ نامعتبر از سرور.", "۳ ماهه ۵۰ گیگ", "کد: AB۱۲", "", "Hello ۱۲", "زبان / Language"})
        EXPECT_EQ(tr(u(text)), u(text)) << text;
}

TEST(Tr, EnglishTable) {
    LanguageScope en(true);
    const Case cases[] = {
        // whole entries
        {"پاسخ نامعتبر از سرور.", "Invalid response from the server."},
        {"رمز اشتباه است.", "Wrong password."},
        {"فروردین", "Farvardin"},
        {"تخفیف ۹٪", "9% off"},
        {"فارسی", "فارسی"},
        // whole entries the run path cannot see: edge spaces, Latin letters, a leading bracket
        {"ارسال دوباره تا ", "Resend in "},
        {"زبان / Language", "Language / زبان"},
        {"شماره موبایل معتبر نیست (مثلاً 09121234567).", "Invalid mobile number (e.g. 09121234567)."},
        {"سلام،\n\nکد تأیید برای", "Hello,\n\nVerification code for"},
        // word by word: numbers in Latin digits, "-month" joined to its number
        {"۳ ماهه ۵۰ گیگ", "3-month 50 GB"},
        {"۱۲ ماهه نامحدود", "12-month Unlimited"},
        {"پلن طلایی", "Plan Gold"},
        {"۲٫۵ گیگابایت", "2.5 GB"},
        // an untranslatable word keeps its whole run Persian, digits become Latin
        {"۳ ماهه زرشکی", "3 ماهه زرشکی"},
        // Latin text around a Persian run
        {"کد: AB۱۲", "Code: AB12"},
        {"Tirvex ۲۰۲۶ – OK؟", "Tirvex 2026 – OK?"},
        // two sentences, only the first known
        {"پاسخ نامعتبر از سرور. زرشک پلو خوشمزه است.", "Invalid response from the server. زرشک پلو خوشمزه است."},
        // a sentence found without its final punctuation keeps the punctuation
        {"پاسخ نامعتبر از سرور! رمز اشتباه است.", "Invalid response from the server! Wrong password."},
        // a sentence entry wins over the word table; the word table wins inside _words
        {"ویژه", "Featured"},
        {"پلن ویژه", "Plan Special"},
        // runs separated by Latin text are translated one by one
        {"آلمان / Germany / هلند", "Germany / Germany / Netherlands"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tr(u(c.input)), u(c.expected)) << c.input;
}

TEST(Tr, PlanNamesLongestFirstThenTables) {
    LanguageScope en(true, {{u("ویژه"), u("VIP")}, {u("طلایی ویژه"), u("Gold VIP")}, {u(""), u("x")}, {u("y"), u("")}});
    ASSERT_EQ(I18n::instance().planNames().size(), 2u);
    EXPECT_EQ(I18n::instance().planNames().front().first, u("طلایی ویژه"));
    const Case cases[] = {
        {"طلایی ویژه", "Gold VIP"},
        {"ویژه", "VIP"},
        {"پلن طلایی ویژه ۳ ماهه", "Plan Gold VIP 3-month"},
        {"پلن ویژه", "Plan VIP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tr(u(c.input)), u(c.expected)) << c.input;
}

TEST(TrSteps, Latin) {
    EXPECT_EQ(i18n::_latin(u("۰۱۲۳۴۵۶۷۸۹ ۱٬۲۳۴٫۵ الف، ب؛ ج؟ ٠١")), u("0123456789 1,234.5 الف, ب; ج? ٠١"));
}

TEST(TrSteps, WordsGivesNothingOutsideOneToEightKnownWords) {
    EXPECT_FALSE(i18n::_words(u("")).has_value());
    EXPECT_FALSE(i18n::_words(u("   ")).has_value());
    EXPECT_FALSE(i18n::_words(u("۳ ماهه زرشکی")).has_value());
    EXPECT_EQ(i18n::_words(u("یک دو سه چهار پنج شش نه دوازده")), u("1 2 3 4 5 6 9 12"));
    EXPECT_FALSE(i18n::_words(u("یک دو سه چهار پنج شش نه دوازده یک")).has_value());
    EXPECT_EQ(i18n::_words(u("  ۶\tماهه\n۲ کاربره ")), u("6-month 2-user"));
    EXPECT_EQ(i18n::_words(u("1,000 تومان")), u("1,000 Toman"));
}

TEST(TrSteps, OneFallsBackToItself) {
    EXPECT_EQ(i18n::_one(u("زرشک")), u("زرشک"));
    EXPECT_EQ(i18n::_one(u("زرشک. پلو.")), u("زرشک. پلو."));
}

TEST(I18nState, ChangedCountsRealSwitchesOnly) {
    LanguageScope fa(false);
    I18n& state = I18n::instance();
    QSignalSpy spy(&state, &I18n::changed);
    const int before = state.changeCount();
    state.set(false);
    EXPECT_EQ(state.changeCount(), before);
    state.set(true);
    EXPECT_EQ(state.changeCount(), before + 1);
    state.set(true);
    EXPECT_EQ(state.changeCount(), before + 1);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
