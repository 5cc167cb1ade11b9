/*
 * Translates between key codes and their text names through one table, searched linearly in both
 * directions, so a name that is written out reads back as the same key. Whatever the table lacks
 * becomes Unknown.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A new key needs a row here and a larger array size. Too small a size does not compile; too large
// a one leaves trailing rows with a null name, which the string comparison in keyCodeFromName must
// not meet.
constexpr std::array<std::pair<KeyCode, const char*>, 51> KEY_NAMES{{
    {KeyCode::Escape, "Escape"},
    {KeyCode::Back, "Back"},
    {KeyCode::Enter, "Enter"},
    {KeyCode::Space, "Space"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Num0, "Num0"},
    {KeyCode::Num1, "Num1"},
    {KeyCode::Num2, "Num2"},
    {KeyCode::Num3, "Num3"},
    {KeyCode::Num4, "Num4"},
    {KeyCode::Num5, "Num5"},
    {KeyCode::Num6, "Num6"},
    {KeyCode::Num7, "Num7"},
    {KeyCode::Num8, "Num8"},
    {KeyCode::Num9, "Num9"},
    {KeyCode::F11, "F11"},
    {KeyCode::Shift, "Shift"},
    {KeyCode::Control, "Control"},
    {KeyCode::Alt, "Alt"},
    {KeyCode::Unknown, "Unknown"},
}};

} // namespace

// The match is exact and case-sensitive: "Num1" is found, while "num1" and "1" give Unknown.
KeyCode keyCodeFromName(const std::string& name) {
    for (const auto& [key, keyName] : KEY_NAMES) {
        if (name == keyName) {
            return key;
        }
    }
    return KeyCode::Unknown;
}

std::string keyCodeName(KeyCode key) {
    for (const auto& [code, keyName] : KEY_NAMES) {
        if (code == key) {
            return keyName;
        }
    }
    return "Unknown";
}

} // namespace engine
