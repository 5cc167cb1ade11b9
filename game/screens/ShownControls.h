#pragma once

#include <string>

/// Which controls the help and the battle show: the touch sticks, the keyboard with the mouse, or
/// a gamepad, after the device the player used last (a mouse counts with the keyboard, because a
/// desktop player moves with the keys while aiming with the mouse).
class ShownControls {
public:
    enum class Kind { Touch, Keys, Pad };

    static Kind current();
    /// The picture of the help's first page for `kind`.
    static std::string firstHelpPage(Kind kind);
    /// The title's call to start: a tap on a phone, a key or a click where the platform expects
    /// a keyboard.
    static std::string titleCall();
};
