/*
 * Checks reading JSON leniently: broken text gives no document, odd members give defaults, and
 * engine values convert to JSON with their kinds intact. Text goes through parseJson() first, and
 * the lookups then work on the parsed document. The defaults passed in differ from what a real
 * value would give in the same case, so a result shows which path was taken.
 */
#include "engine/data/Json.h"

#include "engine/data/Value.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::findMember;
using engine::Json;
using engine::jsonInt;
using engine::jsonText;
using engine::memberInt;
using engine::memberText;
using engine::parseJson;
using zerbtest::LogCapture;

TEST(JsonTest, InvalidTextGivesNothingAndOneLogLine) {
    for (const char* text :
         {"", "not json", "{\"world_normal\": [", "{'single': 1}", "[1, 2,]", "\xff\xfe{}"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        // The second argument names the source of the text and has to turn up in the single log
        // line, so that a reader can tell which input was bad.
        EXPECT_EQ(parseJson(text, "ranking answer"), std::nullopt);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find("ranking answer"), std::string::npos);
    }
}

TEST(JsonTest, MembersAreFoundWhateverTheirLetterCase) {
    std::optional<Json> answer = parseJson(R"({"World_Normal": [{"NAME": "zerb"}], "myrank_normal": 4,
                                               "score": 1, "SCORE": 2})",
                                           "answer");
    ASSERT_TRUE(answer);
    const Json* world = findMember(*answer, "world_normal");
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(world->is_array());
    EXPECT_EQ(memberText((*world)[0], "name"), "zerb");
    EXPECT_EQ(memberInt(*answer, "MyRank_Normal"), 4);
    // An exact spelling wins over the others.
    EXPECT_EQ(memberInt(*answer, "SCORE"), 2);
    EXPECT_EQ(memberInt(*answer, "score"), 1);
    // A name has to match in full: neither a shorter nor a longer spelling finds "World_Normal".
    EXPECT_EQ(findMember(*answer, "world"), nullptr);
    EXPECT_EQ(findMember(*answer, "world_normal_"), nullptr);
}

TEST(JsonTest, MembersOfSomethingThatIsNotAnObjectAreAbsent) {
    for (const char* text : {"[1, 2]", "\"text\"", "12", "null", "true"}) {
        SCOPED_TRACE(text);
        std::optional<Json> document = parseJson(text, "answer");
        // This asks whether parsing succeeded, not whether the value is truthy, so the documents
        // null and 12 pass as well.
        ASSERT_TRUE(document);
        EXPECT_EQ(findMember(*document, "world_normal"), nullptr);
        EXPECT_EQ(memberInt(*document, "myrank_normal", -1), -1);
        EXPECT_EQ(memberText(*document, "name", "?"), "?");
    }
}

TEST(JsonTest, TextAndIntegerOfEveryKindWithoutThrowing) {
    // Holds a JSON text with the results expected from jsonText() with the default "fallback" and
    // from jsonInt() with the default -1.
    struct Case {
        const char* json;
        std::string text;
        int integer;
    };
    // Strings give their leading integer, so "12abc" is 12 and "abc" is 0 rather than the default.
    // Numbers out of range stop at INT_MAX or INT_MIN, and fractions are cut towards zero, so -2.9
    // gives -2. The defaults come back for null, arrays and objects.
    const std::vector<Case> cases = {
        {R"("1200")", "1200", 1200},
        {R"("12abc")", "12abc", 12},
        {R"("abc")", "abc", 0},
        {R"(" -5")", " -5", -5},
        {R"("")", "", 0},
        {R"("99999999999999999999")", "99999999999999999999", INT_MAX},
        {R"("-99999999999999999999")", "-99999999999999999999", INT_MIN},
        {"7", "7", 7},
        {"-7", "-7", -7},
        {"2.9", "2.9", 2},
        {"-2.9", "-2.9", -2},
        {"1e300", "1e+300", INT_MAX},
        {"-1e300", "-1e+300", INT_MIN},
        {"18446744073709551615", "18446744073709551615", INT_MAX},
        {"-9223372036854775808", "-9223372036854775808", INT_MIN},
        {"123456789012345678901234567890", "1.2345678901234568e+29", INT_MAX},
        {"true", "true", 1},
        {"false", "false", 0},
        {"null", "fallback", -1},
        {"[1]", "fallback", -1},
        {R"({"a": 1})", "fallback", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::optional<Json> value = parseJson(c.json, "value");
        ASSERT_TRUE(value);
        EXPECT_EQ(jsonText(*value, "fallback"), c.text);
        EXPECT_EQ(jsonInt(*value, -1), c.integer);
    }
}

} // namespace

TEST(JsonTest, PropertyListValuesKeepTheirKindsAndNesting) {
    engine::ValueMap table{
        {"name", "wave"}, {"count", 3}, {"rate", 0.5}, {"on", true}, {"none", engine::Value()}};
    table["list"] = engine::ValueVector{1, "two", engine::ValueMap{{"three", 3.25}}};
    // Braces holding nothing but pairs that start with a string build an object, and other braces
    // build an array. So "list" becomes an array whose third item is an object.
    Json expected = {{"name", "wave"}, {"count", 3},      {"rate", 0.5},
                     {"on", true},     {"none", nullptr}, {"list", {1, "two", {{"three", 3.25}}}}};
    EXPECT_EQ(engine::toJson(table), expected);
    // An integer and a float of the same value can compare equal, so the kind is checked on its
    // own.
    EXPECT_TRUE(engine::toJson(engine::Value(7)).is_number_integer());
    // An empty vector has to become an empty array and not null.
    EXPECT_EQ(engine::toJson(engine::ValueVector{}), Json::array());
}
