/*
 * Feeds the pad lines of an input script straight into the engine's GamepadControls, with no
 * joystick device in between. play tracks whether the pad counts as connected, then hands on a
 * button or an axis. Stick positions are remembered here because a line moves one axis while the
 * controls take a whole stick.
 */
#include "host/desktop/HeadlessPad.h"

#include "engine/base/Log.h"
#include "engine/ui/GamepadControls.h"

#include <optional>

namespace {

// Buttons without a counterpart give nothing, and setButton then drops them silently.
std::optional<engine::PadButton> gameButton(ScriptPadButton button) {
    switch (button) {
    case ScriptPadButton::A:
        return engine::PadButton::A;
    case ScriptPadButton::B:
        return engine::PadButton::B;
    case ScriptPadButton::Start:
        return engine::PadButton::Start;
    case ScriptPadButton::DpadUp:
        return engine::PadButton::Up;
    case ScriptPadButton::DpadDown:
        return engine::PadButton::Down;
    case ScriptPadButton::DpadLeft:
        return engine::PadButton::Left;
    case ScriptPadButton::DpadRight:
        return engine::PadButton::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

HeadlessPad::HeadlessPad(engine::GamepadControls& gamepad) : m_gamepad(gamepad) {}

void HeadlessPad::play(const ScriptedInput& padLine) {
    if (padLine.padAction == ScriptedInput::PadAction::Disconnected) {
        // A repeated disconnect does nothing. The first one also centres the remembered sticks;
        // otherwise an old x would return with the first y line after reconnecting.
        if (m_connected) {
            engine::log::info("input", "scripted gamepad disconnected");
            m_gamepad.releaseAll();
            m_left = {};
            m_right = {};
            m_connected = false;
        }
        return;
    }
    // Any line other than a disconnect connects the pad, so a script may begin with a button
    // press.
    if (!m_connected) {
        engine::log::info("input", "scripted gamepad connected");
        m_connected = true;
    }
    switch (padLine.padAction) {
    case ScriptedInput::PadAction::Pressed:
    case ScriptedInput::PadAction::Released:
        setButton(padLine.padButton, padLine.padAction == ScriptedInput::PadAction::Pressed);
        break;
    case ScriptedInput::PadAction::Axis:
        setAxis(padLine.padAxis, padLine.padValue);
        break;
    default:
        break;
    }
}

void HeadlessPad::setAxis(ScriptPadAxis axis, float value) {
    switch (axis) {
    case ScriptPadAxis::LeftX:
        m_left.x = value;
        break;
    case ScriptPadAxis::LeftY:
        // The vertical sign is flipped: a lefty value of -1.0 is stored as 1.0.
        m_left.y = -value;
        break;
    case ScriptPadAxis::RightX:
        m_right.x = value;
        break;
    case ScriptPadAxis::RightY:
        m_right.y = -value;
        break;
    default:
        return; // the game has no use for the triggers
    }
    // Sends both axes together: leftx -1.0 followed by lefty -1.0 gives first (-1, 0), then (-1,
    // 1). The triggers have returned above, so whatever is not left is right.
    bool left = axis == ScriptPadAxis::LeftX || axis == ScriptPadAxis::LeftY;
    m_gamepad.setStick(left ? engine::PadStick::Left : engine::PadStick::Right, left ? m_left : m_right);
}

void HeadlessPad::setButton(ScriptPadButton button, bool pressed) {
    if (std::optional<engine::PadButton> used = gameButton(button)) {
        m_gamepad.setButton(*used, pressed);
    }
}
