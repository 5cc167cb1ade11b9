#pragma once

#include "engine/base/Geometry.h"

#include <optional>

namespace engine {

class TouchTracker;
class VirtualSticks;

enum class MouseButton { Left, Right, Other };

/// Turns a mouse into what the game sees, alike in every backend. The left button is finger
/// MOUSE_FINGER. Where a stick can be aimed (VirtualSticks::setAim), the right button anywhere,
/// and the left button pressed outside every stick and touch target, aim that stick at the
/// pointer instead: its virtual finger pushes it towards the pointer while the button is held
/// and lets go when the button is released. Other buttons do nothing; the two buttons count as the
/// mouse's use (LastInputDevice). Points are design points.
class MousePointer {
public:
    static constexpr int MOUSE_FINGER = 0;

    /// `touches` and `sticks` must outlive this object.
    MousePointer(TouchTracker& touches, VirtualSticks& sticks);

    void press(MouseButton button, Vec2 point);
    void move(Vec2 point);
    void release(MouseButton button, Vec2 point);
    /// The window lost the mouse: the finger ends and the aim lets go.
    void releaseAll();
    bool isAiming() const { return m_aimingWith.has_value(); }

private:
    TouchTracker& m_touches;
    VirtualSticks& m_sticks;
    /// The button that aims, while one does.
    std::optional<MouseButton> m_aimingWith;
};

} // namespace engine
