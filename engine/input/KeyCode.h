#pragma once

#include <string>

namespace engine {

/// Keys the engine reports. Platform keys without a name here arrive as Unknown.
enum class KeyCode {
    Unknown,
    Escape,
    Back,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F11,
    Shift,
    Control,
    Alt,
};

/// "Escape", "A", "Num1", … as used in scripted input files; Unknown for other texts.
KeyCode keyCodeFromName(const std::string& name);
std::string keyCodeName(KeyCode key);

} // namespace engine
