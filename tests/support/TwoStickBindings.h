#pragma once

#include "engine/input/VirtualSticks.h"

#include <vector>

namespace zerbtest {

/// Two sticks as a two-stick game binds them: W A S D and the left gamepad stick steer stick 0,
/// the arrow keys and the right gamepad stick stick 1.
inline std::vector<engine::StickBinding> twoStickBindings() {
    using engine::KeyCode;
    return {
        {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, engine::PadStick::Left},
        {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right, engine::PadStick::Right},
    };
}

} // namespace zerbtest
