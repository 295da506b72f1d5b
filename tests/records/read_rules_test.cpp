// The shared reading rules, one table per rule: how each JSON value of a member reads.
#include "records/read_rules.h"

#include <gtest/gtest.h>
#include <limits>

using tirvex::Json;
using tirvex::RecordError;
using tirvex::RecordReader;

namespace {

// An object holding the value under "v" ("absent" leaves the member out).
Json holding(const char* valueText) {
    // "absent" is a marker rather than JSON, so it has to be checked before parsing.
    if (std::string(valueText) == "absent")
        return Json::object();
    return Json{{"v", Json::parse(valueText)}};
}

// Each row covers both integer rules at once: where optInteger gives none, integer gives 0.
struct IntCase {
    const char* value;
    std::optional<qint64> optional; // what the optional-integer rule gives
    qint64 integer;                 // what the integer rule gives
};

class IntegerRule : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerRule, ReadsAsExpected) {
    const IntCase& c = GetParam();
    const Json map = holding(c.value);
    const RecordReader r(map, "Test");
    EXPECT_EQ(r.integer("v"), c.integer) << c.value;
    EXPECT_EQ(r.optInteger("v"), c.optional) << c.value;
}

// Both limits appear as rows to show that the whole signed 64-bit range is accepted, while one
// past the maximum, as number or text, is refused rather than wrapped.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Across these rows, a number must have no fraction or exponent. Text must be a plain signed
// decimal with no spaces, hex prefix or non-Latin digits, and anything else reads as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerRule,
    ::testing::Values(IntCase{"3", 3, 3}, IntCase{"-3", -3, -3},
                      // a number with a fraction never reads as an integer, not even 3.0
                      IntCase{"3.0", std::nullopt, 0}, IntCase{"3.5", std::nullopt, 0},
                      IntCase{"1048576.0", std::nullopt, 0}, IntCase{"1e3", std::nullopt, 0},
                      // text holding an integer literal is parsed
                      IntCase{"\"3\"", 3, 3}, IntCase{"\"+15\"", 15, 15}, IntCase{"\"-7\"", -7, -7},
                      IntCase{"\"x\"", std::nullopt, 0}, IntCase{"\"3.0\"", std::nullopt, 0},
                      IntCase{"\" 3\"", std::nullopt, 0}, IntCase{"\"\"", std::nullopt, 0},
                      IntCase{"\"-\"", std::nullopt, 0}, IntCase{"\"0x10\"", std::nullopt, 0},
                      IntCase{"\"۱۲\"", std::nullopt, 0},
                      // other kinds of value
                      IntCase{"true", std::nullopt, 0}, IntCase{"[]", std::nullopt, 0},
                      IntCase{"{}", std::nullopt, 0}, IntCase{"null", std::nullopt, 0},
                      IntCase{"absent", std::nullopt, 0},
                      // the edges of the 64-bit range
                      IntCase{"9223372036854775807", kMax, kMax}, IntCase{"-9223372036854775808", kMin, kMin},
                      IntCase{"\"-9223372036854775808\"", kMin, kMin},
                      IntCase{"\"9223372036854775808\"", std::nullopt, 0},
                      IntCase{"18446744073709551615", std::nullopt, 0}));

struct TextCase {
    const char* value;
    const char* text;
};

class TextRule : public ::testing::TestWithParam<TextCase> {};

// The text rule gives an empty string for absent and null and a string's own content; any other
// value gives its compact JSON text, so 3.0 stays "3.0" and [1,"a"] keeps its brackets.
TEST_P(TextRule, ReadsAsExpected) {
    const Json map = holding(GetParam().value);
    const RecordReader r(map, "Test");
    EXPECT_EQ(r.text("v"), QString::fromUtf8(GetParam().text)) << GetParam().value;
    // translated text is the same text here, Persian being in force
    EXPECT_EQ(r.translated("v"), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextRule,
                         ::testing::Values(TextCase{"absent", ""}, TextCase{"null", ""}, TextCase{"\"abc\"", "abc"},
                                           TextCase{"\"سلام\"", "سلام"}, TextCase{"5", "5"},
                                           TextCase{"-5", "-5"}, TextCase{"3.0", "3.0"}, TextCase{"true", "true"},
                                           TextCase{"false", "false"}, TextCase{"[1,\"a\"]", "[1,\"a\"]"},
                                           TextCase{"{\"a\":1}", "{\"a\":1}"}));

// optText differs from text only for absent and null, which give none instead of an empty string;
// the number 98 gives "98".
TEST(OptionalTextRule, AbsentAndNullAreNone) {
    for (const char* v : {"absent", "null"}) {
        const Json map = holding(v);
        EXPECT_FALSE(RecordReader(map, "Test").optText("v")) << v;
    }
    const Json map = holding("98");
    EXPECT_EQ(RecordReader(map, "Test").optText("v"), QStringLiteral("98"));
}

struct FlagCase {
    const char* value;
    bool flag;
    bool flagDefaultTrue;
};

class FlagRule : public ::testing::TestWithParam<FlagCase> {};

// flag is true only for the literal true, and flagDefaultTrue is false only for the literal false.
// Text, numbers, null and absent all take the rule's default.
TEST_P(FlagRule, OnlyTheJsonLiteralsCount) {
    const Json map = holding(GetParam().value);
    const RecordReader r(map, "Test");
    EXPECT_EQ(r.flag("v"), GetParam().flag) << GetParam().value;
    EXPECT_EQ(r.flagDefaultTrue("v"), GetParam().flagDefaultTrue) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagRule,
                         ::testing::Values(FlagCase{"true", true, true}, FlagCase{"false", false, false},
                                           FlagCase{"\"true\"", false, true}, FlagCase{"\"false\"", false, true},
                                           FlagCase{"1", false, true}, FlagCase{"0", false, true},
                                           FlagCase{"null", false, true}, FlagCase{"absent", false, true}));

// A minimal record type with the static fromJson that list and optObject call for each element.
struct Item {
    QString name;
    static Item fromJson(const Json& map) { return Item{RecordReader(map, "Item").text("name")}; }
};

// Absent, null and an empty array all read as empty lists; a string, an object, even one with
// numeric keys, a number or a boolean throws under both list rules.
TEST(ListRule, AbsentReadsEmptyAndANonArrayFails) {
    for (const char* v : {"absent", "null", "[]"}) {
        const Json map = holding(v);
        const RecordReader r(map, "Test");
        EXPECT_TRUE(r.textList("v").isEmpty()) << v;
        EXPECT_TRUE(r.list<Item>("v").isEmpty()) << v;
    }
    for (const char* v : {"\"a\"", "{}", "{\"0\":\"a\"}", "1", "false"}) {
        const Json map = holding(v);
        const RecordReader r(map, "Test");
        EXPECT_THROW(r.textList("v"), RecordError) << v;
        EXPECT_THROW(r.list<Item>("v"), RecordError) << v;
    }
}

// A null element becomes an empty string, and every other non-text element becomes its JSON text.
TEST(ListRule, TextElementsTakeTheirTextForm) {
    const Json map = holding(R"(["a", 1, 2.5, true, null, {"k": "v"}])");
    EXPECT_EQ(RecordReader(map, "Test").textList("v"),
              (QStringList{"a", "1", "2.5", "true", "", "{\"k\":\"v\"}"}));
}

// Each element goes through Item::fromJson, so a number there reads as text. One element that is
// not an object, even after a good one, throws for the whole list.
TEST(ListRule, RecordElementsMustBeObjects) {
    const Json good = holding(R"([{"name": "a"}, {"name": 2}, {}])");
    const auto items = RecordReader(good, "Test").list<Item>("v");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1].name, "2");
    EXPECT_EQ(items[2].name, "");
    for (const char* v : {R"([{"name": "a"}, 1])", R"([null])", R"([[]])", R"(["x"])"}) {
        const Json map = holding(v);
        EXPECT_THROW(RecordReader(map, "Test").list<Item>("v"), RecordError) << v;
    }
}

// Unlike list, optObject never throws in these rows: any value other than an object gives none.
TEST(OptionalObjectRule, OnlyAnObjectGivesARecord) {
    const Json present = holding(R"({"name": "n"})");
    const auto item = RecordReader(present, "Test").optObject<Item>("v");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "n");
    for (const char* v : {"absent", "null", "[]", "\"x\"", "0", "true"}) {
        const Json map = holding(v);
        EXPECT_FALSE(RecordReader(map, "Test").optObject<Item>("v")) << v;
    }
}

// object throws when the member is absent or null unless the second argument is true, which gives
// an empty object instead; a value of the wrong kind throws either way.
TEST(ObjectRule, RequiredOrEmptyWhenAbsent) {
    for (const char* v : {"absent", "null"}) {
        const Json map = holding(v);
        const RecordReader r(map, "Test");
        EXPECT_THROW(r.object("v"), RecordError) << v;
        EXPECT_TRUE(r.object("v", true).empty()) << v;
    }
    for (const char* v : {"[]", "\"x\"", "1"}) {
        const Json map = holding(v);
        const RecordReader r(map, "Test");
        EXPECT_THROW(r.object("v"), RecordError) << v;
        EXPECT_THROW(r.object("v", true), RecordError) << v;
    }
}

// The constructor checks the map itself, so a reader over a non-object, null included, throws at
// once.
TEST(RecordReader, ANonObjectCannotBeARecord) {
    for (const char* v : {"[]", "null", "1", "\"x\""})
        EXPECT_THROW(RecordReader(Json::parse(v), "Test"), RecordError) << v;
    // RecordError is its own kind of error, never confused with a panel failure
    static_assert(std::is_base_of_v<std::runtime_error, RecordError>);
}

// numberAsInteger truncates toward zero and clamps values that are too large, so 1e300 gives kMax.
// It gives none for null and throws for text, booleans and arrays. Unlike the integer rule, it
// drops a fraction instead of refusing the value.
TEST(NumberAsInteger, DropsTheFractionAndRefusesOtherKinds) {
    using tirvex::rules::numberAsInteger;
    EXPECT_EQ(numberAsInteger(Json(4), "x"), 4);
    EXPECT_EQ(numberAsInteger(Json(4.9), "x"), 4);
    EXPECT_EQ(numberAsInteger(Json(-4.9), "x"), -4);
    EXPECT_EQ(numberAsInteger(Json(1e300), "x"), kMax);
    EXPECT_FALSE(numberAsInteger(Json(), "x"));
    EXPECT_THROW(numberAsInteger(Json("5"), "x"), RecordError);
    EXPECT_THROW(numberAsInteger(Json(true), "x"), RecordError);
    EXPECT_THROW(numberAsInteger(Json::array(), "x"), RecordError);
}

} // namespace
