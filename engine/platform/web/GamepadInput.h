#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <functional>
#include <vector>

namespace engine {

class VirtualSticks;

/// One gamepad as the browser's Gamepad API reports it in one frame, in its "standard" layout.
struct GamepadSample {
    bool connected = false;
    /// Only pads in the standard layout are used: elsewhere the axes and buttons mean anything.
    bool standardLayout = false;
    /// Axes as the browser gives them: x to the right, y downwards, each −1 … 1.
    Vec2 leftStick;
    Vec2 rightStick;
    bool buttonA = false;
    bool buttonB = false;
    bool buttonStart = false;
};

/// Turns gamepad samples into what the desktop makes of a controller: the two analogue sticks
/// steer the on-screen sticks bound to them through VirtualSticks (the pad moved last steers),
/// A presses Enter, B and Start press Escape (each once per press). Every button press and every
/// stick pushed past the dead zone counts as the gamepad's use (LastInputDevice).
class GamepadInput {
public:
    using KeyDispatch = std::function<void(KeyCode key, bool pressed)>;

    /// `sticks` must outlive this object; `dispatchKey` delivers the buttons' keys.
    GamepadInput(VirtualSticks& sticks, KeyDispatch dispatchKey);

    /// The samples of every gamepad slot, in slot order, taken once per frame.
    void update(const std::vector<GamepadSample>& pads);
    /// Lets go of the on-screen sticks (the page went to the background); they follow a pad again
    /// once one moves. Held buttons stay held: their release is still delivered.
    void releaseAll();

private:
    struct PadState {
        bool connected = false;
        Vec2 left;
        Vec2 right;
        bool a = false;
        bool b = false;
        bool start = false;
    };

    void steer(const PadState& pad);
    void pressOnChange(bool before, bool now, KeyCode key);

    VirtualSticks& m_sticks;
    KeyDispatch m_dispatchKey;
    std::vector<PadState> m_pads;
    /// The slot that steers, or −1.
    int m_steering = -1;
};

} // namespace engine
