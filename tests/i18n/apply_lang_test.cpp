// applyLang: offered languages, the wanted language and the plan names from the sign-in information.
#include "i18n/apply_lang.h"
#include "i18n/i18n.h"
#include "i18n_test_util.h"
#include "store/store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using json = nlohmann::ordered_json;
using tirvex::I18n;

namespace {

// One row of the table: the stored language, the sign-in information as JSON text, and the
// expected English state.
struct Case {
    const char* name;
    const char* storedLang; // nullptr: none stored
    const char* info;       // nullptr: no sign-in information
    bool english;
};

TEST(ApplyLang, ChoosesEnglishOnlyWhenOfferedAndWanted) {
    // From the rows, English results only when "langs" is a list containing "en" and either "en"
    // is stored, or nothing is stored and "lang_default" is "en". The order of "langs" alone does
    // not pick English.
    const Case cases[] = {
        {"no information, English wanted", "en", nullptr, false},
        {"only Persian offered", "en", R"({"langs":["fa"]})", false},
        {"offered and wanted", "en", R"({"langs":["fa","en"]})", true},
        {"offered, Persian wanted", "fa", R"({"langs":["fa","en"],"lang_default":"en"})", false},
        {"offered, panel default English", nullptr, R"({"langs":["fa","en"],"lang_default":"en"})", true},
        {"offered, no default", nullptr, R"({"langs":["en","fa"]})", false},
        {"langs missing", "en", R"({"lang_default":"en"})", false},
        {"langs not a list", "en", R"({"langs":"en"})", false},
    };
    for (const Case& c : cases) {
        tirvex::test::LanguageScope reset(false);
        // A new directory and store for each row, so a language stored by one row cannot reach the
        // next.
        QTemporaryDir dir;
        auto store = tirvex::Store::open(dir.filePath(QStringLiteral("p.json")));
        if (c.storedLang)
            store->setLang(QString::fromUtf8(c.storedLang));
        std::optional<json> info;
        if (c.info)
            info = json::parse(c.info);
        tirvex::applyLang(*store, info);
        EXPECT_EQ(I18n::instance().english(), c.english) << c.name;
    }
}

TEST(ApplyLang, PlanNamesFromTheRawInformation) {
    tirvex::test::LanguageScope reset(false);
    QTemporaryDir dir;
    auto store = tirvex::Store::open(dir.filePath(QStringLiteral("p.json")));
    // Of the four entries, the empty value is dropped and the number 3 is kept as the text "3",
    // leaving three.
    tirvex::applyLang(*store, json::parse(R"({"langs":["fa"],"plan_names_en":{"ویژه":"VIP","طلایی ویژه":"Gold VIP","خالی":"","۳":3}})"));
    const auto& names = I18n::instance().planNames();
    ASSERT_EQ(names.size(), 3u);
    // The test expects the two-word name first, although it appears second in the JSON.
    EXPECT_EQ(names[0], std::make_pair(QStringLiteral("طلایی ویژه"), QStringLiteral("Gold VIP")));
    EXPECT_EQ(names[2], std::make_pair(QStringLiteral("۳"), QStringLiteral("3")));

    // Without the map (or without information) the table is emptied.
    tirvex::applyLang(*store, json::parse(R"({"langs":["fa"],"plan_names_en":["x"]})"));
    // A list in place of the map counts as no map and empties the table.
    EXPECT_TRUE(I18n::instance().planNames().empty());
}

} // namespace
