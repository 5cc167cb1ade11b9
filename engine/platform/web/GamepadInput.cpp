/*
 * Compares each frame's gamepad samples with what it remembers for each slot and passes only the
 * differences on to the shared controls. Buttons go through per pad as presses and releases, while
 * the sticks come from a single steering slot, which changes hands as soon as another pad's stick
 * reading changes. A slot that drops out gives back its buttons, and the sticks too if it was
 * steering, before its memory is wiped.
 */
#include "engine/platform/web/GamepadInput.h"

#include "engine/base/Log.h"

namespace engine {

GamepadInput::GamepadInput(TouchTracker& touches, VirtualSticks& sticks) : m_controls(touches, sticks) {}

void GamepadInput::update(const std::vector<GamepadSample>& pads) {
    // The list only grows: a slot absent from a later, shorter list gets a blank sample below and
    // so counts as disconnected.
    if (m_pads.size() < pads.size()) {
        m_pads.resize(pads.size());
    }
    for (size_t slot = 0; slot < m_pads.size(); ++slot) {
        PadState& state = m_pads[slot];
        GamepadSample sample = slot < pads.size() ? pads[slot] : GamepadSample{};
        bool usable = sample.connected && sample.standardLayout;
        if (usable != state.connected) {
            log::info("input", usable ? "gamepad %zu connected" : "gamepad %zu disconnected", slot);
        }
        if (!usable) {
            if (state.connected) {
                // Its held buttons are let go, and the sticks if it steered.
                pressButtons(state, GamepadSample{});
            }
            if (m_steering == static_cast<int>(slot)) {
                m_steering = -1;
                // A blank state with both flags set centres both sticks; otherwise they would keep
                // the lost pad's last position.
                steer(PadState{}, true, true);
            }
            state = PadState{};
            continue;
        }
        state.connected = true;
        // The browser's y axes grow downwards; the sticks' grow upwards.
        Vec2 left{sample.leftStick.x, -sample.leftStick.y};
        Vec2 right{sample.rightStick.x, -sample.rightStick.y};
        bool leftChanged = left != state.left;
        bool rightChanged = right != state.right;
        state.left = left;
        state.right = right;
        if (leftChanged || rightChanged) {
            // A pad taking over sends both sticks, even the one that did not move. If pad 0 holds
            // left at (1, 0) and pad 1 moves only its right stick, pad 1's resting left replaces
            // the (1, 0).
            bool tookOver = m_steering != static_cast<int>(slot);
            m_steering = static_cast<int>(slot);
            steer(state, leftChanged || tookOver, rightChanged || tookOver);
        }
        pressButtons(state, sample);
    }
}

// Zeroing the remembered sticks makes one that is still tilted count as moved at the next update,
// so it steers again. The button flags stay, so a button held throughout is not pressed a second
// time.
void GamepadInput::releaseAll() {
    for (PadState& state : m_pads) {
        state.left = {};
        state.right = {};
    }
    m_steering = -1;
    m_controls.releaseAll();
}

void GamepadInput::steer(const PadState& pad, bool leftChanged, bool rightChanged) {
    if (leftChanged) {
        m_controls.setStick(PadStick::Left, pad.left);
    }
    if (rightChanged) {
        m_controls.setStick(PadStick::Right, pad.right);
    }
}

void GamepadInput::pressButtons(PadState& state, const GamepadSample& sample) {
    pressOnChange(state.a, sample.buttonA, PadButton::A);
    pressOnChange(state.b, sample.buttonB, PadButton::B);
    pressOnChange(state.start, sample.buttonStart, PadButton::Start);
    pressOnChange(state.up, sample.dpadUp, PadButton::Up);
    pressOnChange(state.down, sample.dpadDown, PadButton::Down);
    pressOnChange(state.leftButton, sample.dpadLeft, PadButton::Left);
    pressOnChange(state.rightButton, sample.dpadRight, PadButton::Right);
}

void GamepadInput::pressOnChange(bool& held, bool now, PadButton button) {
    if (held != now) {
        held = now;
        m_controls.setButton(button, now);
    }
}

} // namespace engine
