/*
 * Pairs each on-screen stick's four keys, in the order up, down, left, right, with a gamepad
 * stick.
 */
#include "host/desktop/DesktopControls.h"

using engine::KeyCode;

std::vector<engine::StickBinding> DesktopControls::stickBindings() {
    return {
        {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, engine::PadStick::Left},
        {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right, engine::PadStick::Right},
    };
}
