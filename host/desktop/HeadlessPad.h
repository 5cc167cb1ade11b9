#pragma once

#include "engine/base/Geometry.h"
#include "host/desktop/InputScript.h"

namespace engine {
class GamepadControls;
}

/// A script's pad in the headless run: its sticks and the buttons the game uses go to the
/// runner's GamepadControls, as the window's input hands them over from a real pad (y axes
/// turned to grow upwards; the other buttons and the triggers do nothing in the game). Lines
/// while it is unplugged connect it again; unplugging centres the sticks and lets the buttons go.
class HeadlessPad : public ScriptedPad {
public:
    /// `gamepad` must outlive this object.
    explicit HeadlessPad(engine::GamepadControls& gamepad);

    void play(const ScriptedInput& padLine) override;
    bool isConnected() const { return m_connected; }

private:
    void setAxis(ScriptPadAxis axis, float value);
    void setButton(ScriptPadButton button, bool pressed);

    engine::GamepadControls& m_gamepad;
    bool m_connected = false;
    engine::Vec2 m_left;
    engine::Vec2 m_right;
};
