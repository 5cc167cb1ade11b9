/*
 * Routes a mouse press either into an aim on the virtual sticks or into a touch of MOUSE_FINGER.
 * m_aimingWith remembers which button owns the aim, so the matching release ends it.
 */
#include "engine/input/MousePointer.h"

#include "engine/input/InputDevice.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"

namespace engine {

MousePointer::MousePointer(TouchTracker& touches, VirtualSticks& sticks)
    : m_touches(touches), m_sticks(sticks) {}

void MousePointer::press(MouseButton button, Vec2 point) {
    // While one button aims, a press of the other is dropped and not noted as mouse use.
    if (button == MouseButton::Other || m_aimingWith) {
        return;
    }
    LastInputDevice::noteUsed(InputDevice::Mouse);
    bool left = button == MouseButton::Left;
    if (left && m_touches.isDown(MOUSE_FINGER)) {
        return;
    }
    // The left button aims only where it would touch nothing else.
    if (m_sticks.beginAim(point, left)) {
        m_aimingWith = button;
    } else if (left) {
        m_touches.handle(TouchPhase::Began, MOUSE_FINGER, point);
    }
}

void MousePointer::move(Vec2 point) {
    // Both branches can run: a right-button aim may begin while the left button's touch is down.
    if (m_aimingWith) {
        m_sticks.moveAim(point);
    }
    if (m_touches.isDown(MOUSE_FINGER)) {
        m_touches.handle(TouchPhase::Moved, MOUSE_FINGER, point);
    }
}

void MousePointer::release(MouseButton button, Vec2 point) {
    if (m_aimingWith == button) {
        // The release point is stored before the aim ends, because the next update still pushes
        // with it.
        m_sticks.moveAim(point);
        m_sticks.endAim();
        m_aimingWith.reset();
    } else if (button == MouseButton::Left && m_touches.isDown(MOUSE_FINGER)) {
        m_touches.handle(TouchPhase::Ended, MOUSE_FINGER, point);
    }
}

void MousePointer::releaseAll() {
    if (m_aimingWith) {
        m_sticks.endAim();
        m_aimingWith.reset();
    }
}

} // namespace engine
