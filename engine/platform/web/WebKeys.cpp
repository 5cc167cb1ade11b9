/*
 * Turns a browser key event's code string into an engine key. Letters and digits are computed from
 * their last character, and a small table covers the other supported keys. A code that matches
 * none of these gives Unknown.
 */
#include "engine/platform/web/WebKeys.h"

#include <array>
#include <utility>

namespace engine {

KeyCode keyCodeFromDomCode(std::string_view code) {
    constexpr std::string_view letterPrefix = "Key";
    constexpr std::string_view digitPrefix = "Digit";
    // The exact length keeps out longer codes that share the prefix. For "KeyC", 'C' - 'A' is 2,
    // so the result is KeyCode::A + 2; this needs the letters to be consecutive in KeyCode, in
    // alphabetical order.
    if (code.size() == letterPrefix.size() + 1 && code.starts_with(letterPrefix)) {
        char letter = code.back();
        if (letter >= 'A' && letter <= 'Z') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (letter - 'A'));
        }
    }
    // "Digit7" gives Num0 + 7, so Num0 to Num9 must be consecutive too.
    if (code.size() == digitPrefix.size() + 1 && code.starts_with(digitPrefix)) {
        char digit = code.back();
        if (digit >= '0' && digit <= '9') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (digit - '0'));
        }
    }
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 18> named{{
        {"Escape", KeyCode::Escape},
        {"BrowserBack", KeyCode::Back},
        {"Enter", KeyCode::Enter},
        {"NumpadEnter", KeyCode::Enter},
        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right},
        {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},
        {"F11", KeyCode::F11},
        {"ShiftLeft", KeyCode::Shift},
        {"ShiftRight", KeyCode::Shift},
        {"ControlLeft", KeyCode::Control},
        {"ControlRight", KeyCode::Control},
        {"AltLeft", KeyCode::Alt},
        {"AltRight", KeyCode::Alt},
    }};
    for (const auto& [name, key] : named) {
        if (name == code) {
            return key;
        }
    }
    return KeyCode::Unknown;
}

} // namespace engine
