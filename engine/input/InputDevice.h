#pragma once

namespace engine {

/// The kinds of device a player plays with.
enum class InputDevice { Touch, Mouse, Keyboard, Gamepad };

/// Which kind of device the player used last, so that screens can show the controls of the
/// device in the player's hands. The platforms report every deliberate use (a finger put down,
/// a mouse button, a key, a gamepad button or a stick pushed past its dead zone); before the
/// first one, the device the platform expects counts as used: touches unless the host says
/// otherwise (a desktop expects its keyboard).
class LastInputDevice {
public:
    static InputDevice get();
    /// The device counted as used until the player uses one; it also becomes the current one.
    static void setExpected(InputDevice device);
    static InputDevice getExpected();
    /// The player used `device` just now.
    static void noteUsed(InputDevice device);
};

} // namespace engine
