#include "engine/platform/web/GamepadInput.h"

#include "engine/base/Log.h"
#include "engine/input/InputDevice.h"
#include "engine/input/VirtualSticks.h"

namespace engine {

GamepadInput::GamepadInput(VirtualSticks& sticks, KeyDispatch dispatchKey)
    : m_sticks(sticks), m_dispatchKey(std::move(dispatchKey)) {}

void GamepadInput::update(const std::vector<GamepadSample>& pads) {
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
            if (m_steering == static_cast<int>(slot)) {
                m_steering = -1;
                steer(PadState{});
            }
            state = PadState{};
            continue;
        }
        state.connected = true;
        // The browser's y axes grow downwards; the sticks' grow upwards.
        Vec2 left{sample.leftStick.x, -sample.leftStick.y};
        Vec2 right{sample.rightStick.x, -sample.rightStick.y};
        if (left != state.left || right != state.right) {
            state.left = left;
            state.right = right;
            m_steering = static_cast<int>(slot);
            // A resting stick drifts a little; only a push past the dead zone is the player's.
            if (left.length() >= VirtualSticks::DEAD_ZONE || right.length() >= VirtualSticks::DEAD_ZONE) {
                LastInputDevice::noteUsed(InputDevice::Gamepad);
            }
        }
        if (m_steering == static_cast<int>(slot)) {
            steer(state);
        }
        pressOnChange(state.a, sample.buttonA, KeyCode::Enter);
        pressOnChange(state.b, sample.buttonB, KeyCode::Escape);
        pressOnChange(state.start, sample.buttonStart, KeyCode::Escape);
        state.a = sample.buttonA;
        state.b = sample.buttonB;
        state.start = sample.buttonStart;
    }
}

void GamepadInput::releaseAll() {
    for (PadState& state : m_pads) {
        state.left = {};
        state.right = {};
    }
    if (m_steering >= 0) {
        steer(PadState{});
    }
    m_steering = -1;
}

void GamepadInput::steer(const PadState& pad) {
    m_sticks.setPadStickDirection(PadStick::Left, pad.left);
    m_sticks.setPadStickDirection(PadStick::Right, pad.right);
}

void GamepadInput::pressOnChange(bool before, bool now, KeyCode key) {
    if (now && !before) {
        LastInputDevice::noteUsed(InputDevice::Gamepad);
    }
    if (before != now) {
        m_dispatchKey(key, now);
    }
}

} // namespace engine
