#pragma once

#include "engine/input/VirtualSticks.h"

#include <vector>

/// How the keyboard and gamepads play the game on the desktop.
class DesktopControls {
public:
    /// The battle's two on-screen sticks: W A S D and a gamepad's left stick steer the movement
    /// stick (0, lower left), the arrow keys and the right stick the attack stick (1).
    static std::vector<engine::StickBinding> stickBindings();
};
