#include "server/PlayerName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using ranking::sanitizePlayerName;

namespace {

std::string repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

struct NameCase {
    std::string submitted;
    /// nullopt when the name must be refused.
    std::optional<std::string> kept;
};

} // namespace

TEST(PlayerNameTest, KeepsValidNamesStripsControlsCapsLengthRefusesInvalidUtf8) {
    const std::string hiragana = "\xE3\x81\x82";  // あ, 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // U+1F600, 4 bytes
    const NameCase cases[] = {
        {"Alice", "Alice"},
        {"", ""},
        {"Tom & Jerry = 1+1", "Tom & Jerry = 1+1"},
        {"\xE5\x90\x8D\xE7\x84\xA1\xE3\x81\x97", "\xE5\x90\x8D\xE7\x84\xA1\xE3\x81\x97"},
        {"a" + emoji + "b", "a" + emoji + "b"},
        {"line\nbreak\ttab\r", "linebreaktab"},
        {std::string("nul\0byte", 8), "nulbyte"},
        {"del\x7F", "del"},
        {"c1\xC2\x85next", "c1next"},         // U+0085, a C1 control
        {"nbsp\xC2\xA0ok", "nbsp\xC2\xA0ok"}, // U+00A0 is not a control
        {repeat("x", 32), repeat("x", 32)},
        {repeat("x", 33), repeat("x", 32)},
        {repeat(hiragana, 40), repeat(hiragana, 32)},
        {repeat(emoji, 33), repeat(emoji, 32)},
        {repeat("\n", 10) + "ok", "ok"}, // stripped characters do not count
        {"\xFF", std::nullopt},
        {"bad\xC3", std::nullopt},                // cut sequence
        {"\xC0\xAF", std::nullopt},               // overlong "/"
        {"\xE0\x80\xAF", std::nullopt},           // overlong "/"
        {"\xED\xA0\x80", std::nullopt},           // surrogate U+D800
        {"\xF4\x90\x80\x80", std::nullopt},       // above U+10FFFF
        {"\x80", std::nullopt},                   // lone continuation byte
        {repeat("x", 40) + "\xFF", std::nullopt}, // refused even past the cap
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(sanitizePlayerName(c.submitted), c.kept) << "submitted \"" << c.submitted << "\"";
    }
}
