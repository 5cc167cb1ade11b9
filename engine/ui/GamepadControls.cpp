/*
 * Translates gamepad state into stick directions, menu focus moves and key events. Stick positions
 * always go to the virtual sticks, and the left one may also move the focus. A button press is
 * offered to the menu focus first and becomes a key only if nothing there used it; such keys are
 * remembered so that their release can be sent too.
 */
#include "engine/ui/GamepadControls.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/MenuFocus.h"

#include <cmath>

namespace engine {

GamepadControls::GamepadControls(TouchTracker& touches, VirtualSticks& sticks)
    : m_touches(touches), m_sticks(sticks) {}

void GamepadControls::setStick(PadStick stick, Vec2 position) {
    m_sticks.setPadStickDirection(stick, position);
    // A resting stick drifts a little; only a push past the dead zone is the player's.
    if (position.length() >= VirtualSticks::DEAD_ZONE) {
        LastInputDevice::noteUsed(InputDevice::Gamepad);
    }
    if (stick == PadStick::Left) {
        navigateWith(position);
    }
}

void GamepadControls::navigateWith(Vec2 position) {
    float lean = position.length();
    // Two thresholds stop one push from moving the focus repeatedly. A lean of 0.7 moves once, 0.5
    // is still held, 0.3 frees the stick, and the next move needs 0.6 again.
    if (m_navigationHeld) {
        m_navigationHeld = lean > NAVIGATION_RELEASE;
        return;
    }
    if (lean < NAVIGATION_PUSH || m_sticks.hasTouchableStick()) {
        return;
    }
    // One step along the stick's main direction.
    Vec2 step = std::abs(position.x) > std::abs(position.y) ? Vec2{position.x > 0 ? 1.0f : -1.0f, 0}
                                                            : Vec2{0, position.y > 0 ? 1.0f : -1.0f};
    MenuFocus::instance().move(step);
    m_navigationHeld = true;
}

void GamepadControls::setButton(PadButton button, bool pressed) {
    if (!pressed) {
        // Only a press that was sent as a key has an entry. The stored key is released, even if
        // the menu has changed since the press.
        if (auto held = m_keysHeld.find(button); held != m_keysHeld.end()) {
            Director::instance().getEventDispatcher().dispatchKey(held->second, false);
            m_keysHeld.erase(held);
        }
        return;
    }
    LastInputDevice::noteUsed(InputDevice::Gamepad);
    MenuFocus& focus = MenuFocus::instance();
    bool worked = false;
    switch (button) {
    case PadButton::A:
        worked = focus.press(m_touches);
        break;
    case PadButton::B:
    case PadButton::Start:
        worked = focus.back(m_touches);
        break;
    case PadButton::Up:
        worked = focus.move({0, 1});
        break;
    case PadButton::Down:
        worked = focus.move({0, -1});
        break;
    case PadButton::Left:
        worked = focus.move({-1, 0});
        break;
    case PadButton::Right:
        worked = focus.move({1, 0});
        break;
    }
    // Directions map to Unknown, so an unused d-pad press sends nothing.
    KeyCode key = keyOf(button);
    if (!worked && key != KeyCode::Unknown) {
        // Noted before dispatching, so a releaseAll triggered by the key's handler already finds
        // it.
        m_keysHeld[button] = key;
        Director::instance().getEventDispatcher().dispatchKey(key, true);
    }
}

KeyCode GamepadControls::keyOf(PadButton button) {
    switch (button) {
    case PadButton::A:
        return KeyCode::Enter;
    case PadButton::B:
    case PadButton::Start:
        return KeyCode::Escape;
    default:
        return KeyCode::Unknown;
    }
}

void GamepadControls::releaseAll() {
    m_sticks.setPadStickDirection(PadStick::Left, {});
    m_sticks.setPadStickDirection(PadStick::Right, {});
    m_navigationHeld = false;
    std::map<PadButton, KeyCode> held;
    // The map is emptied before any release is sent, so a handler that calls back into this object
    // cannot disturb the loop or release a key twice.
    held.swap(m_keysHeld);
    for (const auto& [button, key] : held) {
        Director::instance().getEventDispatcher().dispatchKey(key, false);
    }
}

} // namespace engine
