/*
 * Plays a script's pad lines on a virtual joystick. play first brings the pad into being through
 * connect, unless the line unplugs it, then sets one button or axis and makes SDL report the
 * change. m_controller doubles as the mark of being connected, and m_joystick and m_instanceId are
 * set and cleared together with it. Once connecting has failed, later lines are skipped without
 * another try.
 */
#include "host/desktop/SdlScriptedPad.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <cmath>

namespace {

constexpr const char* LOG_TAG = "input";

// The switch has no default, so a compiler can warn when a new button is left out; a value outside
// the enumeration ends as the invalid button.
SDL_GameControllerButton sdlButton(ScriptPadButton button) {
    switch (button) {
    case ScriptPadButton::A:
        return SDL_CONTROLLER_BUTTON_A;
    case ScriptPadButton::B:
        return SDL_CONTROLLER_BUTTON_B;
    case ScriptPadButton::X:
        return SDL_CONTROLLER_BUTTON_X;
    case ScriptPadButton::Y:
        return SDL_CONTROLLER_BUTTON_Y;
    case ScriptPadButton::Back:
        return SDL_CONTROLLER_BUTTON_BACK;
    case ScriptPadButton::Start:
        return SDL_CONTROLLER_BUTTON_START;
    case ScriptPadButton::LeftShoulder:
        return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case ScriptPadButton::RightShoulder:
        return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case ScriptPadButton::DpadUp:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case ScriptPadButton::DpadDown:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case ScriptPadButton::DpadLeft:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case ScriptPadButton::DpadRight:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

SDL_GameControllerAxis sdlAxis(ScriptPadAxis axis) {
    switch (axis) {
    case ScriptPadAxis::LeftX:
        return SDL_CONTROLLER_AXIS_LEFTX;
    case ScriptPadAxis::LeftY:
        return SDL_CONTROLLER_AXIS_LEFTY;
    case ScriptPadAxis::RightX:
        return SDL_CONTROLLER_AXIS_RIGHTX;
    case ScriptPadAxis::RightY:
        return SDL_CONTROLLER_AXIS_RIGHTY;
    case ScriptPadAxis::LeftTrigger:
        return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    case ScriptPadAxis::RightTrigger:
        return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

/// The joystick's raw value of a line's position. A trigger's whole travel (0 … 1) is the
/// joystick axis's whole range, as SDL maps a virtual controller's triggers.
Sint16 rawAxisValue(ScriptPadAxis axis, float value) {
    // With SDL's range of -32768 to 32767, a trigger gives -32768 at 0, -1 at 0.5 (from -0.5,
    // rounded away from zero) and 32767 at 1. A stick gives 0 at rest and -32767 at -1. Values
    // must stay within 0 to 1 for triggers and -1 to 1 for sticks, or the result does not fit a
    // Sint16.
    bool trigger = axis == ScriptPadAxis::LeftTrigger || axis == ScriptPadAxis::RightTrigger;
    double raw = trigger ? SDL_JOYSTICK_AXIS_MIN + value * (SDL_JOYSTICK_AXIS_MAX - SDL_JOYSTICK_AXIS_MIN)
                         : value * SDL_JOYSTICK_AXIS_MAX;
    return static_cast<Sint16>(std::lround(raw));
}

} // namespace

SdlScriptedPad::~SdlScriptedPad() {
    disconnect();
}

void SdlScriptedPad::play(const ScriptedInput& padLine) {
    // Handled before connect, so that unplugging a pad that is not there does nothing instead of
    // plugging one in first.
    if (padLine.padAction == ScriptedInput::PadAction::Disconnected) {
        disconnect();
        return;
    }
    if (!connect()) {
        return;
    }
    switch (padLine.padAction) {
    case ScriptedInput::PadAction::Pressed:
    case ScriptedInput::PadAction::Released:
        SDL_JoystickSetVirtualButton(m_joystick, sdlButton(padLine.padButton),
                                     padLine.padAction == ScriptedInput::PadAction::Pressed ? 1 : 0);
        break;
    case ScriptedInput::PadAction::Axis:
        SDL_JoystickSetVirtualAxis(m_joystick, sdlAxis(padLine.padAxis),
                                   rawAxisValue(padLine.padAxis, padLine.padValue));
        break;
    default:
        // Other actions have no button or axis to set; for them the pad has merely been plugged in
        // above.
        return;
    }
    // SDL reports a virtual joystick's state when it updates its joysticks: report this change
    // now, before the next line may undo it.
    SDL_JoystickUpdate();
}

bool SdlScriptedPad::connect() {
    if (m_controller != nullptr) {
        return true;
    }
    if (m_cannotConnect) {
        return false;
    }
    SDL_VirtualJoystickDesc description;
    // Clears the fields not filled in below, among them the callbacks, which SDL would otherwise
    // find holding random pointers.
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // play uses SDL's controller button and axis numbers directly as joystick indices, so the pad
    // needs as many of each as a controller can have.
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = NAME;
    int index = SDL_JoystickAttachVirtualEx(&description);
    SDL_GameController* controller = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
    if (controller == nullptr) {
        engine::log::error(LOG_TAG, "cannot plug in the scripted gamepad: %s; its lines are skipped",
                           SDL_GetError());
        m_cannotConnect = true;
        // The pad may have been attached and only the opening failed. It is taken out here because
        // disconnect does nothing while m_controller is null.
        if (index >= 0) {
            SDL_JoystickDetachVirtual(index);
        }
        return false;
    }
    m_controller = controller;
    m_joystick = SDL_GameControllerGetJoystick(controller);
    // Kept because the device index can shift when other joysticks come or go, while the instance
    // id stays the same for as long as the pad is plugged in.
    m_instanceId = SDL_JoystickInstanceID(m_joystick);
    engine::log::info(LOG_TAG, "scripted gamepad plugged in");
    return true;
}

void SdlScriptedPad::disconnect() {
    if (m_controller == nullptr) {
        return;
    }
    // Shutting SDL's joysticks down took the pad with them.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        SDL_GameControllerClose(m_controller);
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            // Detaching takes a device index, so the present one is looked up by the instance id.
            // The search ends at the match, as detaching changes the list being walked.
            if (SDL_JoystickGetDeviceInstanceID(index) == m_instanceId) {
                SDL_JoystickDetachVirtual(index);
                break;
            }
        }
        engine::log::info(LOG_TAG, "scripted gamepad unplugged");
    }
    // Cleared even when SDL's joysticks were already shut down, since the pointers are dead by
    // then. A later line can then plug in a new pad.
    m_controller = nullptr;
    m_joystick = nullptr;
    m_instanceId = -1;
}
