#pragma once

#include <SDL2/SDL.h>

namespace zerbtest {

/// Attaches one of SDL's virtual gamepads (every button and axis of a game controller) and
/// returns its device index, or −1. `rumble`, when given, is called with `userdata` and the two
/// motors' strengths whenever the pad is asked to shake.
inline int attachVirtualPad(void* userdata = nullptr, int (*rumble)(void*, Uint16, Uint16) = nullptr) {
    SDL_VirtualJoystickDesc pad;
    SDL_zero(pad);
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.userdata = userdata;
    pad.Rumble = rumble;
    return SDL_JoystickAttachVirtualEx(&pad);
}

} // namespace zerbtest
