/*
 * Turns held keys and gamepad vectors into touches of one virtual finger per stick. The input
 * methods only store state; update reads it through getDirection, asks a pushed stick for its
 * place and sends the tracker Began, Moved or Ended. Whether a finger is down, and where, is read
 * back from the tracker rather than kept here, so new input has no effect on touches until the
 * next update.
 */
#include "engine/input/VirtualSticks.h"

#include "engine/base/Log.h"
#include "engine/input/TouchTracker.h"

namespace engine {
namespace {

bool validIndex(int index) {
    return index >= 0 && index < VirtualSticks::STICK_COUNT;
}

} // namespace

VirtualSticks& VirtualSticks::instance() {
    static VirtualSticks sticks;
    return sticks;
}

void VirtualSticks::setStick(int index, PlaceFunction place) {
    if (!validIndex(index)) {
        log::warn("input", "there is no virtual stick %d", index);
        return;
    }
    m_sticks[index].place = std::move(place);
}

bool VirtualSticks::hasStick(int index) const {
    return validIndex(index) && m_sticks[index].place != nullptr;
}

void VirtualSticks::setGamepadDirection(int index, Vec2 direction) {
    if (!validIndex(index)) {
        return;
    }
    // Shorter vectors keep their length, so a half push moves the knob half way: (0.5, 0) stays as
    // it is, while (1, 1) becomes about (0.71, 0.71).
    if (direction.lengthSquared() > 1) {
        direction = direction.normalized();
    }
    m_sticks[index].gamepad = direction;
}

bool VirtualSticks::handleKey(KeyCode key, bool pressed) {
    Stick& left = m_sticks[0];
    Stick& right = m_sticks[1];
    switch (key) {
    case KeyCode::W:
        left.keyUp = pressed;
        return true;
    case KeyCode::S:
        left.keyDown = pressed;
        return true;
    case KeyCode::A:
        left.keyLeft = pressed;
        return true;
    case KeyCode::D:
        left.keyRight = pressed;
        return true;
    case KeyCode::Up:
        right.keyUp = pressed;
        return true;
    case KeyCode::Down:
        right.keyDown = pressed;
        return true;
    case KeyCode::Left:
        right.keyLeft = pressed;
        return true;
    case KeyCode::Right:
        right.keyRight = pressed;
        return true;
    default:
        return false;
    }
}

Vec2 VirtualSticks::getDirection(int index) const {
    if (!validIndex(index)) {
        return {};
    }
    const Stick& stick = m_sticks[index];
    // The length is tested, not each axis, so (0.2, 0.2) with length 0.28 counts as a push. The
    // vector is not rescaled: just past the dead zone the knob sits at a quarter of its radius.
    if (stick.gamepad.length() >= DEAD_ZONE) {
        return stick.gamepad;
    }
    // Opposite keys held together cancel out, 1 − 1 = 0.
    Vec2 keys{static_cast<float>(stick.keyRight) - static_cast<float>(stick.keyLeft),
              static_cast<float>(stick.keyUp) - static_cast<float>(stick.keyDown)};
    return keys.normalized();
}

void VirtualSticks::update(TouchTracker& touches) {
    for (int index = 0; index < STICK_COUNT; ++index) {
        const Stick& stick = m_sticks[index];
        int finger = FINGER_ID_BASE + index;
        Vec2 direction = getDirection(index);
        // The place is asked only while the stick is pushed, so letting go never calls game code.
        std::optional<StickPlace> place;
        if (direction != Vec2{} && stick.place) {
            place = stick.place();
        }
        bool pushed = place.has_value();
        // A stick that leaves the screen while pushed ends up here too, so its finger is lifted
        // even though the input is still held.
        if (!pushed) {
            if (std::optional<Vec2> last = touches.getLocation(finger)) {
                touches.handle(TouchPhase::Ended, finger, *last);
            }
            continue;
        }
        Vec2 target = place->centre + direction * place->radius;
        if (!touches.isDown(finger)) {
            // Down on the centre first: the stick only takes touches that begin on it.
            touches.handle(TouchPhase::Began, finger, place->centre);
        }
        if (touches.getLocation(finger) != target) {
            touches.handle(TouchPhase::Moved, finger, target);
        }
    }
}

void VirtualSticks::releaseAll(TouchTracker& touches) {
    for (Stick& stick : m_sticks) {
        stick.gamepad = {};
        stick.keyUp = stick.keyDown = stick.keyLeft = stick.keyRight = false;
    }
    // With all input cleared every direction is zero, so update lifts the fingers without calling
    // the place functions, which stay set.
    update(touches);
}

} // namespace engine
