/*
 * Checks how user ids are made, recognized and masked. New ids are random, so they are tested by
 * shape and over many draws, while the other two functions are run through tables placed around
 * their length limits.
 */
#include "server/UserId.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace ranking;

TEST(UserIdTest, NewIdsHaveNineteenDigitsNeverStartWithZeroAndDoNotRepeat) {
    const std::regex shape("[1-9][0-9]{18}");
    std::set<std::string> seen;
    std::set<char> firstDigits;
    for (int i = 0; i < 5000; ++i) {
        const std::string id = newUserId();
        // Has to stop the test on a mismatch, because the first character is read below.
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
        firstDigits.insert(id[0]);
    }
    // Every leading digit 1 to 9 turns up: the first digit is drawn, not fixed.
    EXPECT_EQ(firstDigits.size(), 9u);
}

TEST(UserIdTest, OnlyShortDigitStringsAreWellFormed) {
    // The limit is 32 digits: the third entry has exactly that many, the fourth one more.
    const struct {
        const char* text;
        bool wellFormed;
    } cases[] = {
        {"0", true},
        {"1234567890123456789", true},
        {"12345678901234567890123456789012", true},
        {"123456789012345678901234567890123", false},
        {"", false},
        {"-5", false},
        {"12 34", false},
        {"12a", false},
        {"１２", false}, // full-width digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWellFormedUserId(c.text), c.wellFormed) << c.text;
    }
}

TEST(UserIdTest, MaskShowsAtMostFourDigitsOfLongIds) {
    // Four characters show from a length of 12 on; with 11 the mask hides everything. Among those
    // shown, a non-digit becomes a question mark, so a line break cannot pass through.
    const struct {
        const char* id;
        const char* masked;
    } cases[] = {
        {"1234567890123456789", "1234***"},
        {"123456789012", "1234***"},
        {"12345678901", "***"},
        {"0", "***"},
        {"", "***"},
        {"ab\ncd56789012345", "????***"},
        {"12\n456789012345", "12?4***"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskUserId(c.id), c.masked) << c.id;
    }
}
