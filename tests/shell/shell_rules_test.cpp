// App shell rules: text scale, palette, device fields, login-link codes, language choice.
#include "i18n/apply_lang.h"
#include "i18n/i18n.h"
#include "panel/device_fields.h"
#include "shell/login_link.h"
#include "shell/theme.h"
#include "store/store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tirvex;
using json = nlohmann::ordered_json;

TEST(TextScale, SystemScaleTimesFactorClamped) {
    const struct {
        double system, expected;
    } cases[] = {{1.0, 0.81}, {1.5, 0.97}, {0.8, 0.75}, {1.1, 0.891}, {3.0, 0.97}, {0.0, 0.75}};
    for (const auto& c : cases)
        EXPECT_NEAR(textScaleFor(c.system), c.expected, 1e-9) << c.system;
}

TEST(Palette, DarkAndLightColumns) {
    const TirvexColors d = TirvexColors::dark(), l = TirvexColors::light();
    const struct {
        const char* role;
        QColor dark, light;
        quint32 darkArgb, lightArgb;
    } rows[] = {
        {"bg", d.bg, l.bg, 0xFF040A1C, 0xFFF1F5FD},
        {"surface", d.surface, l.surface, 0xFF0A1530, 0xFFFFFFFF},
        {"field", d.field, l.field, 0xFF0E1B3C, 0xFFF7F9FD},
        {"raised", d.raised, l.raised, 0xFF132348, 0xFFEEF3FA},
        {"border", d.border, l.border, 0xFF1C2E58, 0xFFDDE4EF},
        {"text", d.text, l.text, 0xFFE8EDF9, 0xFF16202F},
        {"textMuted", d.textMuted, l.textMuted, 0xFF93A6CC, 0xFF566076},
        {"textFaint", d.textFaint, l.textFaint, 0xFF5E71A0, 0xFF8892A8},
        {"accent", d.accent, l.accent, 0xFF3AA0FF, 0xFF1D6FE8},
        {"accentDeep", d.accentDeep, l.accentDeep, 0xFF1E6BFF, 0xFF1558C9},
        {"accentSoft", d.accentSoft, l.accentSoft, 0x1F3AA0FF, 0x1F1D6FE8},
        {"onAccent", d.onAccent, l.onAccent, 0xFF02112E, 0xFFFFFFFF},
        {"danger", d.danger, l.danger, 0xFFF0506E, 0xFFE11D48},
        {"warning", d.warning, l.warning, 0xFFF5B942, 0xFFC2740A},
        {"success", d.success, l.success, 0xFF34D399, 0xFF059669},
        {"info", d.info, l.info, 0xFF1E6BFF, 0xFF2563EB},
    };
    // QColor::rgba() returns the colour packed with alpha in the top byte. Each row is therefore
    // compared as a whole value, alpha included, against both the dark column and the light
    // column.
    for (const auto& r : rows) {
        EXPECT_EQ(r.dark.rgba(), r.darkArgb) << r.role;
        EXPECT_EQ(r.light.rgba(), r.lightArgb) << r.role;
    }
    // The theme in force is the dark one.
    EXPECT_EQ(nc(), d);
    EXPECT_TRUE(Theme::instance().dark());
    EXPECT_EQ(Theme::instance().fontFamily(), "Vazirmatn");
}

// Fields with empty input are left out altogether. In both shown cases app_version is filled in by
// deviceFieldsFrom itself.
TEST(DeviceFields, OrderAndPresence) {
    const auto full = deviceFieldsFrom("wabc", "PC host", "Linux", "com.tirvexnet.vpn");
    const DeviceFields expected{{"device_id", "wabc"},
                                {"device_model", "PC host"},
                                {"device_os", "Linux"},
                                {"app_version", "1.7.7"},
                                {"app_id", "com.tirvexnet.vpn"}};
    EXPECT_EQ(full, expected);
    const auto bare = deviceFieldsFrom("", "", "", "");
    EXPECT_EQ(bare, (DeviceFields{{"app_version", "1.7.7"}}));
}

// The code is the value of the c query parameter after percent-decoding, so %20 becomes a space
// and the case is kept. A missing parameter, a missing query or an unparsable URL all give an
// empty string.
TEST(LoginLink, CodeAndNormalisation) {
    const struct {
        const char* link;
        const char* code;
    } links[] = {
        {"tirvex://login?c=AB-12", "AB-12"},
        {"https://x.example/a?b=1&c=Ab%20Cd", "Ab Cd"},
        {"tirvex://login?x=1", ""},
        {"tirvex://login", ""},
        {"", ""},
        {"http://[::1", ""}, // not a link
    };
    for (const auto& l : links)
        EXPECT_EQ(loginLinkCode(QString::fromUtf8(l.link)), QString::fromUtf8(l.code)) << l.link;
    // Normalising lowercases the code and drops the hyphen, the space, the underscore and the
    // non-ASCII letter, which leaves only "ab12cd".
    EXPECT_EQ(normalizeCode("AB-12 cd_ک"), "ab12cd");
}

// Each test has its own store file. route() sends a link through openLoginLink, and the callback
// records every code it is asked to open and reports success.
class LoginLinkRouting : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<Store> store = Store::open(dir.filePath("p.json"));
    QStringList opened;
    void route(const QString& link) {
        openLoginLink(*store, link, [this](const QString& code) {
            opened << code;
            return true;
        });
    }
};

TEST_F(LoginLinkRouting, SameAccountOpensNothingOtherCodeOpensLoginUnchanged) {
    // The stored credential normalises to "ab12cd".
    store->saveLogin("ab12-CD", json{{"service", json::object()}});
    // Both of these links normalise to the stored account's code, so the login screen must not
    // open for either of them.
    route("tirvex://login?c=AB 12cd");
    route("tirvex://login?c=ab-12-cd");
    EXPECT_TRUE(opened.isEmpty());
    route("tirvex://login?c=Other-Code");
    // The code is passed on as it appears in the link, not in its normalised form.
    EXPECT_EQ(opened, QStringList{"Other-Code"});
}

TEST_F(LoginLinkRouting, SignedOutOpensLoginAndEmptyCodeNothing) {
    // An empty c value opens nothing, even though nobody is signed in.
    route("tirvex://login?c=");
    route("tirvex://login?c=XY-1");
    EXPECT_EQ(opened, QStringList{"XY-1"});
}

class ApplyLang : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<Store> store = Store::open(dir.filePath("p.json"));
    // Each case switches the shared I18n instance, so it is reset to non-English after each test.
    void TearDown() override { I18n::instance().set(false); }
};

// Taken together, the cases show that English is chosen only when "en" is in langs and either "en"
// is stored, or nothing is stored and lang_default is "en". A stored "fa" wins over an English
// default.
TEST_F(ApplyLang, EnglishOnlyWhenOfferedAndWanted) {
    const struct {
        const char* name;
        std::optional<QString> stored;
        std::optional<json> info;
        bool english;
    } cases[] = {
        {"no info, en stored", QString("en"), std::nullopt, false},
        {"only fa offered", QString("en"), json{{"langs", {"fa"}}}, false},
        {"en offered and stored", QString("en"), json{{"langs", {"fa", "en"}}}, true},
        {"en offered, fa stored", QString("fa"), json{{"langs", {"fa", "en"}}, {"lang_default", "en"}}, false},
        {"nothing stored, default en", std::nullopt, json{{"langs", {"fa", "en"}}, {"lang_default", "en"}}, true},
        {"nothing stored, no default", std::nullopt, json{{"langs", {"fa", "en"}}}, false},
    };
    for (const auto& c : cases) {
        // Wiping first keeps a language stored by an earlier case from leaking into this one.
        store->wipe();
        if (c.stored)
            store->setLang(*c.stored);
        applyLang(*store, c.info);
        EXPECT_EQ(I18n::instance().english(), c.english) << c.name;
    }
}

// The second applyLang asks for the state that is already in force, so the changed signal and
// changeCount must move only once.
TEST_F(ApplyLang, ChangeCountedOncePerRealSwitch) {
    QSignalSpy spy(&I18n::instance(), &I18n::changed);
    const int before = I18n::instance().changeCount();
    store->setLang("en");
    const json info{{"langs", {"fa", "en"}}};
    applyLang(*store, info);
    applyLang(*store, info);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(I18n::instance().changeCount(), before + 1);
}

TEST_F(ApplyLang, PlanNamesLongestFirstWithoutEmpties) {
    // Entries with an empty key or an empty value are dropped. The rest are ordered by key length,
    // longest first, so "پلن ویژه" comes before "ویژه".
    applyLang(*store, json{{"langs", {"fa"}},
                           {"plan_names_en", {{"ویژه", "Special"}, {"پلن ویژه", "Special plan"}, {"", "x"}, {"خالی", ""}}}});
    const auto& names = I18n::instance().planNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].first, "پلن ویژه");
    EXPECT_EQ(names[1].first, "ویژه");
    // A plan_names_en that is not an object clears the list left by the call above.
    applyLang(*store, json{{"langs", {"fa"}}, {"plan_names_en", "not an object"}});
    EXPECT_TRUE(I18n::instance().planNames().empty());
}
