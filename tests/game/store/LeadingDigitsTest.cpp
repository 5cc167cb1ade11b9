#include "game/store/LeadingDigits.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LeadingDigits, Conversions) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"123", 123},
        {"123abc", 123},
        {"12 34", 12},
        {"abc", 0},
        {"a123", 0},
        {"  42", 42},
        {"\t7", 7},
        {"-17", -17},
        {"+5", 5},
        {"-", 0},
        {"0001", 1},
        {"000000000000000000000000012", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Beyond 32 bits: held at the end of the range, never wrapped around into another number.
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"4829173650192837465", INT_MAX}, // a user id as the ranking server issues them
        {"99999999999999999999", INT_MAX},
        {"99999999999999999999abc", INT_MAX},
        {std::string(1000, '9'), INT_MAX},
        {"\xEF\xBC\x91", 0}, // a full-width digit one is not a decimal digit
        {std::string("12\0"
                     "3",
                     4),
         12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingDigits::toInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
