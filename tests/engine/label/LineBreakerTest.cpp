/*
 * Sends UTF-8 text through Utf8::decode, LineBreaker::breakLines and Utf8::encode and compares the
 * resulting lines. The measuring function gives each character the same width, so the limits in
 * the table can be counted in characters. A second test looks at the decoding alone, malformed
 * bytes included.
 */
#include "engine/label/LineBreaker.h"
#include "engine/label/Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Every character is 10 points wide.
float tenPerCharacter(std::u32string_view run) {
    return 10.0f * static_cast<float>(run.size());
}

std::vector<std::string> breakText(const std::string& text, float width) {
    std::vector<std::string> lines;
    for (const std::u32string& line : LineBreaker::breakLines(Utf8::decode(text), width, tenPerCharacter)) {
        lines.push_back(Utf8::encode(line));
    }
    return lines;
}

struct BreakCase {
    const char* text;
    // In points, with 0 for no limit. A width of 40 holds four characters, so "abcdefghij" is cut
    // into 4, 4 and 2; spaces at a break are dropped.
    float width;
    std::vector<std::string> lines;
};

} // namespace

TEST(LineBreakerTest, BreaksAtNewlinesSpacesAndBetweenJapaneseCharacters) {
    const BreakCase cases[] = {
        {"", 0, {}},
        {"one line", 0, {"one line"}},
        {"a\nb\n\nc", 0, {"a", "b", "", "c"}},
        {"trailing\n", 0, {"trailing", ""}},
        {"the quick fox", 100, {"the quick", "fox"}},
        {"the quick fox", 130, {"the quick fox"}},
        {"spaces   between", 80, {"spaces", "between"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"a abcdefgh", 40, {"a", "abcd", "efgh"}},
        {"あいうえお", 30, {"あいう", "えお"}},
        // Closing punctuation stays with the character before it.
        {"あいう。えお", 30, {"あい", "う。え", "お"}},
        // An opening bracket stays with what follows.
        {"あい「うえ」", 30, {"あい", "「う", "え」"}},
        {"STAGE 1\nあいうえおか", 50, {"STAGE", "1", "あいうえお", "か"}},
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(breakText(c.text, c.width), c.lines) << "text: " << c.text << " width " << c.width;
    }
}

TEST(LineBreakerTest, Utf8RoundTripAndMalformedBytes) {
    std::string text = "A é あ 😀";
    EXPECT_EQ(Utf8::encode(Utf8::decode(text)), text);
    EXPECT_EQ(Utf8::decode("A é あ 😀").size(), 7u);
    // The literal is split because "\xffA" would be read as one hexadecimal escape. The cut-off
    // three-byte sequence gives one replacement character for each of its two bytes, and the valid
    // A survives.
    EXPECT_EQ(Utf8::decode("\xff"
                           "A"
                           "\xe3\x81"),
              (std::u32string{0xFFFD, U'A', 0xFFFD, 0xFFFD}));
    // An overlong form of "/" must not decode to a slash.
    EXPECT_EQ(Utf8::decode("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));
}
