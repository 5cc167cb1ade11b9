#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <functional>
#include <optional>

namespace engine {

class TouchTracker;

/// Where one of the game's on-screen sticks is: its centre in design points and how far its
/// knob may travel.
struct StickPlace {
    Vec2 centre;
    float radius = 0;
};

/// Lets the keyboard and gamepads steer the game's two on-screen sticks, so that the game sees
/// only touches: while a stick's input is outside the dead zone, a virtual finger (id
/// FINGER_ID_BASE + stick index) touches down on the stick's centre, moves to centre + direction ×
/// radius and lifts (at its last place, so the release keeps the direction) when the input returns.
///
/// Stick 0 (movement, lower left) follows WASD and a gamepad's left stick, stick 1 (attack, lower
/// right) the arrow keys and the right stick. A gamepad outside the dead zone wins over the keys.
class VirtualSticks {
public:
    static constexpr int STICK_COUNT = 2;
    static constexpr int FINGER_ID_BASE = 100;
    /// Gamepad input shorter than this counts as the stick being let go.
    static constexpr float DEAD_ZONE = 0.25f;

    using PlaceFunction = std::function<std::optional<StickPlace>()>;

    static VirtualSticks& instance();

    // Game side ---------------------------------------------------------------------------

    /// Tells where stick `index` (0 or 1) is; `place` is asked every frame and returns nothing
    /// while the stick is not on screen. An empty function forgets the stick. Whoever sets a
    /// function that captures an object must set an empty one before that object dies.
    /// Other indexes are logged and ignored.
    void setStick(int index, PlaceFunction place);
    bool hasStick(int index) const;

    // Platform side -----------------------------------------------------------------------

    /// A gamepad stick's position: x right, y up, each −1…1 (longer vectors are shortened to 1).
    void setGamepadDirection(int index, Vec2 direction);
    /// Takes WASD and the arrow keys; true when `key` steers a stick (the platform then does not
    /// deliver it as a key), false for every other key.
    bool handleKey(KeyCode key, bool pressed);
    /// The input for stick `index`: the gamepad's outside the dead zone, else the keys' (unit
    /// length, diagonals included), else zero.
    Vec2 getDirection(int index) const;
    /// Moves the virtual fingers to match the input and the sticks' places; the platform calls it
    /// after handling the frame's events, before the frame runs.
    void update(TouchTracker& touches);
    /// Forgets all key and gamepad input and lifts the virtual fingers (focus lost, shutdown).
    void releaseAll(TouchTracker& touches);

private:
    VirtualSticks() = default;

    struct Stick {
        PlaceFunction place;
        Vec2 gamepad;
        bool keyUp = false, keyDown = false, keyLeft = false, keyRight = false;
    };
    std::array<Stick, STICK_COUNT> m_sticks;
};

} // namespace engine
