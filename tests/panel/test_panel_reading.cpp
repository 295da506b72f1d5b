// Reading action results that are not whole records: integers, flags, required members, ticket tips.
#include "panel/panel_api.h"
#include "panel/panel_reading.h"

#include <gtest/gtest.h>

namespace tirvex {
namespace {

using json = nlohmann::ordered_json;

// Fractions are dropped toward zero (-3.9 gives -3). Null and missing both give nullopt. Numbers
// beyond qint64, such as 1e300 or the largest unsigned 64-bit value, are clamped to qint64's
// maximum. Text, booleans and arrays raise PanelDataError.
TEST(PanelRead, IntegerDropsTheFractionAndRefusesNonNumbers) {
    struct Case {
        const char* doc;
        std::optional<qint64> expected;
    };
    for (const Case& c : {Case{R"({"v": 30})", 30}, Case{R"({"v": 3.9})", 3}, Case{R"({"v": -3.9})", -3},
                          Case{R"({"v": 3.0})", 3}, Case{R"({"v": null})", std::nullopt}, Case{R"({})", std::nullopt},
                          Case{R"({"v": 1e300})", std::numeric_limits<qint64>::max()},
                          Case{R"({"v": 18446744073709551615})", std::numeric_limits<qint64>::max()}})
        EXPECT_EQ(panelread::integer(json::parse(c.doc), "v"), c.expected) << c.doc;
    for (const char* doc : {R"({"v": "5"})", R"({"v": true})", R"({"v": [1]})"})
        EXPECT_THROW(panelread::integer(json::parse(doc), "v"), PanelDataError) << doc;
}

// flag is true only for a JSON true; flagDefaultTrue is false only for a JSON false, so "true", 1,
// null and a missing key all fall to the default. text renders numbers and booleans as JSON text
// and objects as compact JSON, and gives null or missing as empty.
TEST(PanelRead, FlagsAndTextForms) {
    const json d = json::parse(R"({"t": true, "f": false, "s": "true", "n": 1, "z": null, "num": 5, "o": {"a": 1}})");
    EXPECT_TRUE(panelread::flag(d, "t"));
    for (const char* k : {"f", "s", "n", "z", "missing"})
        EXPECT_FALSE(panelread::flag(d, k)) << k;
    EXPECT_FALSE(panelread::flagDefaultTrue(d, "f"));
    for (const char* k : {"t", "s", "n", "z", "missing"})
        EXPECT_TRUE(panelread::flagDefaultTrue(d, k)) << k;
    EXPECT_EQ(panelread::text(d, "num"), QStringLiteral("5"));
    EXPECT_EQ(panelread::text(d, "t"), QStringLiteral("true"));
    EXPECT_EQ(panelread::text(d, "z"), QString());
    EXPECT_EQ(panelread::text(d, "missing"), QString());
    EXPECT_EQ(panelread::text(d, "o"), QStringLiteral(R"({"a":1})"));
}

// object accepts only an object. arrayOfObjects accepts an empty array but refuses a mixed list,
// an object or a missing member.
TEST(PanelRead, RequiredObjectsAndObjectLists) {
    const json d = json::parse(R"({"o": {}, "l": [{}, {}], "mixed": [{}, 1], "a": []})");
    EXPECT_NO_THROW(panelread::object(d, "o"));
    for (const char* k : {"l", "missing", "a"})
        EXPECT_THROW(panelread::object(d, k), PanelDataError) << k;
    EXPECT_EQ(panelread::arrayOfObjects(d, "l").size(), 2u);
    EXPECT_EQ(panelread::arrayOfObjects(d, "a").size(), 0u);
    for (const char* k : {"mixed", "o", "missing"})
        EXPECT_THROW(panelread::arrayOfObjects(d, k), PanelDataError) << k;
}

// Tips keep the panel's key order ("pay" before "other"), and non-text entries become text (2
// becomes "2"). A missing "tips" or "tickets" member gives an empty result, not an error.
TEST(PanelTickets, TipsKeepTheOrderAndTextForms) {
    const TicketTips tips = PanelApi::tipsFrom(json::parse(R"({"tips": {"pay": ["a", 2], "other": []}})"));
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].first, QStringLiteral("pay"));
    EXPECT_EQ(tips[0].second, (QStringList{QStringLiteral("a"), QStringLiteral("2")}));
    EXPECT_EQ(tips[1].first, QStringLiteral("other"));
    EXPECT_TRUE(tips[1].second.isEmpty());
    EXPECT_TRUE(PanelApi::tipsFrom(json::parse(R"({})")).empty());
    EXPECT_TRUE(PanelApi::ticketsFrom(json::parse(R"({})")).isEmpty());
}

// Only the exception base type is checked, since these shape failures do not all have to come from
// the panel reading helpers.
TEST(PanelTickets, TipsThatAreNotListsFail) {
    for (const char* doc : {R"({"tips": {"pay": null}})", R"({"tips": {"pay": "x"}})", R"({"tips": [1]})"})
        EXPECT_THROW(PanelApi::tipsFrom(json::parse(doc)), std::exception) << doc;
    EXPECT_THROW(PanelApi::ticketsFrom(json::parse(R"({"tickets": [1]})")), std::exception);
    EXPECT_THROW(PanelApi::ticketsFrom(json::parse(R"({"tickets": {}})")), std::exception);
}

} // namespace
} // namespace tirvex
