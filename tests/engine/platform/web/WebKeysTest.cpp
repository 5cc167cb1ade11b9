/*
 * Runs a table of browser key code strings through keyCodeFromDomCode and compares each result
 * with the expected KeyCode. The match is exact and case-sensitive: "KeyA" gives A, while "Keya"
 * and "KeyAA" give Unknown, as does an empty string. Two codes may share one key, as "Enter" and
 * "NumpadEnter" do.
 */
#include "engine/platform/web/WebKeys.h"

#include <gtest/gtest.h>

namespace {

using engine::KeyCode;

TEST(WebKeysTest, BrowserKeyCodesMapToThePhysicalKeys) {
    const std::vector<std::pair<const char*, KeyCode>> cases = {
        {"KeyA", KeyCode::A},
        {"KeyW", KeyCode::W},
        {"KeyZ", KeyCode::Z},
        {"Digit0", KeyCode::Num0},
        {"Digit9", KeyCode::Num9},
        {"Escape", KeyCode::Escape},
        {"Enter", KeyCode::Enter},
        {"NumpadEnter", KeyCode::Enter},
        {"Space", KeyCode::Space},
        {"ArrowLeft", KeyCode::Left},
        {"ArrowUp", KeyCode::Up},
        {"ShiftRight", KeyCode::Shift},
        {"BrowserBack", KeyCode::Back},
        {"F11", KeyCode::F11},
        // Not keys of the game's, or not codes at all.
        {"Keya", KeyCode::Unknown},
        {"KeyAA", KeyCode::Unknown},
        {"Digit", KeyCode::Unknown},
        {"F5", KeyCode::Unknown},
        {"", KeyCode::Unknown},
    };
    for (const auto& [code, key] : cases) {
        // The code is added to the message because a failure inside the loop would otherwise not
        // tell which row it came from.
        EXPECT_EQ(engine::keyCodeFromDomCode(code), key) << code;
    }
}

} // namespace
