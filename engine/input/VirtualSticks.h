#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class TouchTracker;

/// Where one on-screen stick is: its centre in design points, how far its knob may travel and
/// where a finger takes it (empty: nowhere but the centre).
struct StickPlace {
    Vec2 centre;
    float radius = 0;
    Rect touchArea;
};

/// One of a gamepad's two analogue sticks.
enum class PadStick { None, Left, Right };

/// What steers one on-screen stick besides touches: four keys (KeyCode::Unknown for none) and
/// one analogue stick of a gamepad.
struct StickBinding {
    KeyCode up = KeyCode::Unknown;
    KeyCode down = KeyCode::Unknown;
    KeyCode left = KeyCode::Unknown;
    KeyCode right = KeyCode::Unknown;
    PadStick padStick = PadStick::None;
};

/// Lets the keyboard and gamepads steer on-screen sticks, so that the game sees only touches:
/// while a stick's input is outside the dead zone, a virtual finger (id FINGER_ID_BASE + stick
/// index) touches down on the stick's centre, moves to centre + direction × radius and lifts (at
/// its last place, so the release keeps the direction) when the input returns.
///
/// The host decides which keys and gamepad sticks steer which stick (`setBindings`); the game
/// says where each stick is (`setStick`). A gamepad outside the dead zone wins over the keys.
class VirtualSticks {
public:
    static constexpr int FINGER_ID_BASE = 100;
    /// Gamepad input shorter than this counts as the stick being let go.
    static constexpr float DEAD_ZONE = 0.25f;

    using PlaceFunction = std::function<std::optional<StickPlace>()>;
    /// For a pointer at a world point, the direction to push a stick (it is made one long), or
    /// nothing while that stick cannot be aimed.
    using AimFunction = std::function<std::optional<Vec2>(Vec2 pointer)>;

    static VirtualSticks& instance();

    // Host side ---------------------------------------------------------------------------

    /// One stick per binding, numbered in order. Call it before the game runs: key and gamepad
    /// input is forgotten (without lifting fingers), places of sticks that stay are kept.
    void setBindings(std::vector<StickBinding> bindings);
    int getStickCount() const { return static_cast<int>(m_sticks.size()); }

    // Game side ---------------------------------------------------------------------------

    /// Tells where stick `index` is; `place` is asked every frame and returns nothing while the
    /// stick is not on screen. An empty function forgets the stick. Whoever sets a function that
    /// captures an object must set an empty one before that object dies. Indexes without a
    /// binding are ignored (nothing would steer them).
    void setStick(int index, PlaceFunction place);
    bool hasStick(int index) const;
    /// Lets a pointer (the mouse) aim stick `index`: while aiming, `aim` is asked every frame
    /// with the pointer and the stick is pushed all the way in its direction; a zero direction
    /// keeps the last one. An empty function forgets it; the lifetime rule of setStick holds.
    void setAim(int index, AimFunction aim);

    // Platform side -----------------------------------------------------------------------

    /// A gamepad stick's position: x right, y up, each −1…1 (longer vectors are shortened to 1);
    /// it steers every stick bound to it.
    void setPadStickDirection(PadStick padStick, Vec2 direction);
    /// The gamepad input of stick `index` directly (same rules).
    void setGamepadDirection(int index, Vec2 direction);
    /// Takes the bound keys; true when `key` steers a stick (the platform then does not deliver
    /// it as a key), false for every other key. A press steers only a stick that a finger could
    /// touch now (on screen, with no modal layer over the scene); otherwise the key reaches the
    /// game as a key (menus, questions). A release goes where its press went.
    bool handleKey(KeyCode key, bool pressed);
    /// The input for stick `index`: the gamepad's outside the dead zone, else the keys' (unit
    /// length, diagonals included), else zero.
    Vec2 getDirection(int index) const;
    /// Moves the virtual fingers to match the input and the sticks' places; the platform calls it
    /// after handling the frame's events, before the frame runs.
    void update(TouchTracker& touches);
    /// Forgets all key and gamepad input and lifts the virtual fingers (focus lost, shutdown).
    void releaseAll(TouchTracker& touches);

    /// Starts aiming at `pointer` (world point) the first stick with an aim function that a
    /// finger could touch now; with `outsideTargets`, only when the pointer also lies outside
    /// every stick's touch area and every touch target (a button). True when aiming started.
    bool beginAim(Vec2 pointer, bool outsideTargets);
    /// The pointer moved while aiming.
    void moveAim(Vec2 pointer);
    /// Lets the aimed stick go at the next update, after it has been pushed at least once, so
    /// that a quick click still pushes and releases it.
    void endAim();
    bool isAiming() const { return m_aim.stick >= 0; }
    /// Whether some stick could be touched by a finger now (on screen, no modal layer over it):
    /// while none can, a gamepad's stick works the menus instead.
    bool hasTouchableStick() const;

private:
    VirtualSticks() = default;
    bool isValidIndex(int index) const { return index >= 0 && index < getStickCount(); }

    struct Stick {
        StickBinding binding;
        PlaceFunction place;
        AimFunction aim;
        Vec2 gamepad;
        bool keyUp = false, keyDown = false, keyLeft = false, keyRight = false;

        /// The held flag of a bound key, nullptr for keys this stick does not know.
        bool* keyFlag(KeyCode key);
    };
    bool canBeTouched(const Stick& stick) const;
    bool isOnAnyTarget(Vec2 pointer) const;
    void updateAimDirection();
    void finishAim(TouchTracker& touches);

    struct Aim {
        /// The aimed stick, −1 while not aiming.
        int stick = -1;
        Vec2 pointer;
        /// Where the pointer pushes the stick; zero before the first update.
        Vec2 direction;
        bool releasing = false;
    };

    std::vector<Stick> m_sticks;
    Aim m_aim;
};

} // namespace engine
