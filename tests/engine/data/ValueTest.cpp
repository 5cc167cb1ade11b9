/*
 * Pins down how a Value of one kind reads as another. A table of values is read as int, double,
 * bool and string, with numbers out of int range, texts without digits and containers among its
 * rows. Separate tests check that the process locale has no influence and that asking for the
 * wrong kind of container, or for an absent key, gives something empty or null.
 */
#include "engine/data/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(ValueTest, ConversionsBetweenKinds) {
    struct Case {
        const char* name;
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Number and truth of a text are judged separately: "true" reads as 0 and 0.0 yet is true,
    // while "12abc" gives 12 from its leading digits and keeps its whole text as a string.
    const std::vector<Case> cases = {
        {"null", Value(), 0, 0, false, ""},
        {"integer", Value(42), 42, 42, true, "42"},
        {"zero", Value(0), 0, 0, false, "0"},
        {"real truncates", Value(2.9), 2, 2.9, true, "2.9"},
        {"negative real truncates towards zero", Value(-2.9), -2, -2.9, true, "-2.9"},
        {"small real is still true", Value(0.25), 0, 0.25, true, "0.25"},
        {"whole real", Value(3.0), 3, 3, true, "3"},
        {"real keeps its digits", Value(1234567.0), 1234567, 1234567, true, "1234567"},
        {"huge real clamps", Value(1e30), INT_MAX, 1e30, true, "1e+30"},
        {"huge integer clamps", Value(5000000000LL), INT_MAX, 5e9, true, "5000000000"},
        {"digits", Value("12"), 12, 12, true, "12"},
        {"leading digits", Value("12abc"), 12, 12, true, "12abc"},
        {"signed digits", Value(" -7px"), -7, -7, true, " -7px"},
        {"decimal text", Value("1.5x"), 1, 1.5, true, "1.5x"},
        {"no digits", Value("abc"), 0, 0, false, "abc"},
        {"hexadecimal is not read", Value("0x10"), 0, 0, false, "0x10"},
        {"true text", Value("true"), 0, 0, true, "true"},
        {"yes text", Value("yes"), 0, 0, true, "yes"},
        {"boolean", Value(true), 1, 1, true, "true"},
        {"false", Value(false), 0, 0, false, "false"},
        {"array", Value(ValueVector{Value(1)}), 0, 0, false, ""},
        {"dictionary", Value(ValueMap{{"a", Value(1)}}), 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, TextsReadTheSameWhateverTheLocale) {
    // A player's locale with a decimal comma must not change how data tables read.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // setlocale leaves the locale as it was when it returns null, so there is nothing to
        // restore before skipping.
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    // Both conversions run while the comma locale is in force, but are compared only after "C" is
    // back, so a failing check cannot leave the changed locale to later tests.
    double read = Value("1.5").asDouble();
    std::string written = Value(0.5).asString();
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_DOUBLE_EQ(read, 1.5);
    EXPECT_EQ(written, "0.5");
}

TEST(ValueTest, ContainersOfOtherKindsAreEmptyAndLookupsOfAbsentKeysAreNull) {
    Value number(3);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    ValueMap map{{"speed", Value(1.5)}};
    EXPECT_EQ(engine::valueAt(map, "speed").asDouble(), 1.5);
    EXPECT_TRUE(engine::valueAt(map, "absent").isNull());
}

} // namespace
