#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualSticks.h"

#include <map>

namespace engine {

class TouchTracker;

/// The buttons of a gamepad that the game uses.
enum class PadButton { A, B, Start, Up, Down, Left, Right };

/// What the gamepad in play does, alike in every backend (which tell it the pad's state):
/// its two sticks steer the on-screen sticks bound to them (VirtualSticks); while no stick can be
/// touched (a menu, a pop-up), the left stick and the d-pad move the focus between the buttons
/// (MenuFocus), A presses the focused one, B and Start press the screen's back button. A, B and
/// Start that work no button reach the game as the keys Enter, Escape and Escape. Every button press
/// and every stick pushed past the dead zone counts as the gamepad's use (LastInputDevice).
class GamepadControls {
public:
    /// How far a stick must lean to move the focus one button, and how far back it must come
    /// before the next move.
    static constexpr float NAVIGATION_PUSH = 0.6f;
    static constexpr float NAVIGATION_RELEASE = 0.35f;

    /// `touches` and `sticks` must outlive this object.
    GamepadControls(TouchTracker& touches, VirtualSticks& sticks);

    /// A stick's position, x right and y up, each −1 … 1.
    void setStick(PadStick stick, Vec2 position);
    void setButton(PadButton button, bool pressed);
    /// The pad is gone or the window lost the focus: sticks centre, held keys are released.
    void releaseAll();

private:
    void navigateWith(Vec2 position);
    static KeyCode keyOf(PadButton button);

    TouchTracker& m_touches;
    VirtualSticks& m_sticks;
    /// The left stick has moved the focus and has not come back yet.
    bool m_navigationHeld = false;
    /// Buttons whose press went to the game as a key, so that their release does too.
    std::map<PadButton, KeyCode> m_keysHeld;
};

} // namespace engine
