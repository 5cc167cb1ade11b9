#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/GamepadControls.h"

#include <vector>

namespace engine {

class TouchTracker;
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
    bool dpadUp = false;
    bool dpadDown = false;
    bool dpadLeft = false;
    bool dpadRight = false;
};

/// Turns the browser's gamepad samples into what a gamepad does in every backend
/// (GamepadControls): the two analogue sticks steer the on-screen sticks bound to them or move a
/// menu's focus, A presses, B and Start go back, the d-pad moves the focus. The pad whose sticks
/// moved last steers; every pad's buttons work.
class GamepadInput {
public:
    /// `touches` and `sticks` must outlive this object.
    GamepadInput(TouchTracker& touches, VirtualSticks& sticks);

    /// The samples of every gamepad slot, in slot order, taken once per frame.
    void update(const std::vector<GamepadSample>& pads);
    /// Lets go of the on-screen sticks and of held buttons (the page went to the background); the
    /// sticks follow a pad again once one moves.
    void releaseAll();

private:
    struct PadState {
        bool connected = false;
        Vec2 left;
        Vec2 right;
        bool a = false;
        bool b = false;
        bool start = false;
        bool up = false;
        bool down = false;
        bool leftButton = false;
        bool rightButton = false;
    };

    /// Hands the steering pad's sticks to the controls; `changed` says which moved.
    void steer(const PadState& pad, bool leftChanged, bool rightChanged);
    void pressButtons(PadState& state, const GamepadSample& sample);
    void pressOnChange(bool& held, bool now, PadButton button);

    GamepadControls m_controls;
    std::vector<PadState> m_pads;
    /// The slot that steers, or −1.
    int m_steering = -1;
};

} // namespace engine
