// Base addresses and candidate bases of the panel client, and ApiException's classification.
#include "i18n/i18n.h"
#include "panel/panel_api.h"

#include <gtest/gtest.h>

namespace tirvex {
namespace {

// A raw address as typed, and the base that normalizeBase should make of it.
struct BaseCase {
    const char* input;
    const char* expected;
};

class NormalizeBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(NormalizeBase, GivesTheExpectedBase) {
    EXPECT_EQ(PanelApi::normalizeBase(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeBase,
    ::testing::Values(
        BaseCase{"  panel.example.com/api/app.php?action=info  ", "https://panel.example.com"},
        BaseCase{"HTTP://Panel.example.com/s.php?c=1", "HTTP://Panel.example.com"},
        BaseCase{"https://panel.example.com/sub///", "https://panel.example.com/sub"},
        BaseCase{"", ""},
        BaseCase{"   ", ""},
        BaseCase{"https://p.example.com/API/APP.PHP", "https://p.example.com"},
        BaseCase{"http://p.example.com:8080/x/#frag", "http://p.example.com:8080/x"},
        BaseCase{"https://p.example.com/panel/s.php/api/app.php", "https://p.example.com/panel"}));

TEST(PanelBases, PlainBaseHasItselfThenSub) {
    // Clears the shared record of a base that worked before, so the candidates depend on the
    // address alone.
    PanelApi::forgetWorkingBases();
    EXPECT_EQ(PanelApi(QStringLiteral("https://a.example"))._bases(),
              (QStringList{QStringLiteral("https://a.example"), QStringLiteral("https://a.example/sub")}));
}

// A base that already ends in "/sub", matched without regard to case, gets no second "/sub"
// candidate.
TEST(PanelBases, BaseEndingInSubInAnyCaseHasOne) {
    PanelApi::forgetWorkingBases();
    for (const char* b : {"https://a.example/sub", "https://a.example/SuB"})
        EXPECT_EQ(PanelApi(QString::fromLatin1(b))._bases(), QStringList{QString::fromLatin1(b)});
}

TEST(PanelBases, ApiAndFileUrlsUseTheBaseUntilAnotherWorked) {
    PanelApi::forgetWorkingBases();
    const PanelApi api(QStringLiteral("https://a.example"));
    EXPECT_EQ(api.apiUrl(), QStringLiteral("https://a.example/api/app.php"));
    EXPECT_EQ(api.fileUrl(QStringLiteral("files/app.exe")), QStringLiteral("https://a.example/files/app.exe"));
}

// Codes are matched exactly: "Kicked" with a capital K is not kicked. Both app_blocked and
// device_blocked count as blocked.
TEST(PanelApiException, ClassifiesCodes) {
    struct Case {
        const char* code;
        bool auth, kicked, blocked;
    };
    for (const Case& c : {Case{"invalid_credential", true, false, false}, Case{"kicked", false, true, false},
                          Case{"app_blocked", false, false, true}, Case{"device_blocked", false, false, true},
                          Case{"network", false, false, false}, Case{"Kicked", false, false, false}}) {
        const ApiException e(QString::fromLatin1(c.code), QStringLiteral("x"));
        EXPECT_EQ(e.isAuthError(), c.auth) << c.code;
        EXPECT_EQ(e.isKicked(), c.kicked) << c.code;
        EXPECT_EQ(e.isBlocked(), c.blocked) << c.code;
    }
}

TEST(PanelApiException, KeepsTheTextAndExposesItAsWhat) {
    const ApiException e(QStringLiteral("error"), QStringLiteral("خطای نامشخص"));
    EXPECT_EQ(e.text(), QStringLiteral("خطای نامشخص"));
    EXPECT_EQ(e.message(), QStringLiteral("خطای نامشخص"));
    EXPECT_STREQ(e.what(), "خطای نامشخص");
}

// message() follows the language in force when it is called, not when the exception was made.
// text() always keeps the original text.
TEST(PanelApiException, MessageFollowsALanguageSwitchMadeAfterTheError) {
    const ApiException e(QStringLiteral("error"), QStringLiteral("خطای نامشخص"));
    I18n::instance().set(true);
    EXPECT_EQ(e.message(), QStringLiteral("Unknown error"));
    EXPECT_EQ(e.text(), QStringLiteral("خطای نامشخص"));
    I18n::instance().set(false);
    EXPECT_EQ(e.message(), QStringLiteral("خطای نامشخص"));
}

} // namespace
} // namespace tirvex
