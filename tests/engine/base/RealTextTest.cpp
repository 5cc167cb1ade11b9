/*
 * Compares RealText with the standard library's conversions, used here as the reference:
 * shortest() against std::to_chars, and parse() against std::from_chars for both the value and the
 * number of characters read.
 */
#include "engine/base/RealText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using engine::RealText;

// The desktop's C++ library has std::to_chars and std::from_chars for reals: RealText, which the
// web build uses for want of them, must write and read exactly as they do.
TEST(RealTextTest, WritesTheShortestTextAsToCharsDoes) {
    // Edges of the format: the change between plain and exponent notation, the sign of -0.0, the
    // smallest subnormal and the largest double.
    std::vector<double> values = {
        0.1,    100,     1e21, 0.0001, 1e-5,    1234567, 1e15,
        1e16,   -2.5e-7, 0,    -0.0,   1.0 / 3, 5e-324,  std::numeric_limits<double>::max(),
        123.456};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double value;
        // Random bits reach all exponents, which random decimals would not. Infinities and NaNs
        // among them are dropped and checked apart below.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            values.push_back(value);
        }
        // Everyday sizes with short binary fractions, such as 5 / 8 = 0.625.
        values.push_back(static_cast<double>(random() % 1000000) / (1 << (random() % 24)));
    }
    for (double value : values) {
        char text[64];
        auto [end, error] = std::to_chars(text, text + sizeof text, value);
        // std::to_chars writes no terminating zero, so the text ends at `end`.
        ASSERT_EQ(RealText::shortest(value), std::string(text, end)) << value;
    }
    EXPECT_EQ(RealText::shortest(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(RealText::shortest(std::nan("")), "nan");
}

TEST(RealTextTest, ReadsTheLeadingNumberAsFromCharsDoes) {
    for (const char* text : {"1.5x", "abc", "1e", "1e+", "-.5", ".", "5.", "0x10", "inf", "-Infinity", "nan",
                             "1e400", "12,5", "+3", " 4", "2.5e-3!", "0001"}) {
        SCOPED_TRACE(text);
        double expected = 0;
        auto [end, error] = std::from_chars(text, text + std::strlen(text), expected);
        // No text here is 99 characters long, so a length that parse() fails to write is noticed.
        size_t length = 99;
        double value = RealText::parse(text, &length);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, error == std::errc() ? expected : 0.0);
        }
        // "1.5x" reads 3 characters and "abc" none. "1e400" is out of range: its value is 0, yet
        // all 5 characters count as read.
        EXPECT_EQ(length, error == std::errc::invalid_argument ? 0u : static_cast<size_t>(end - text));
    }
}

} // namespace
