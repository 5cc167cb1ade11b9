#pragma once

#include "host/desktop/InputScript.h"

#include <cstdint>

struct _SDL_Joystick;       // NOLINT(bugprone-reserved-identifier): SDL's own name
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier): SDL's own name

/// A script's pad in the window: one of SDL's virtual joysticks, shaped as a standard game
/// controller, whose buttons and axes the pad lines set. SDL itself then reports the pad plugged
/// in or out and makes the controller events the window's input reads, as from a real pad. Each
/// line's change is reported at once, so a press and its release in one frame both arrive. The
/// pad is opened as a game controller as soon as it is plugged in: SDL makes controller events
/// only for opened controllers, and the game opens it only when it reads that it was plugged in,
/// after the lines of the frame that plugged it in.
///
/// Needs SDL's game-controller subsystem started (the window's platform does that); when it has
/// been shut down first, the pad is already gone with it.
class SdlScriptedPad : public ScriptedPad {
public:
    static constexpr const char* NAME = "Zerb scripted pad";

    SdlScriptedPad() = default;
    ~SdlScriptedPad() override;
    SdlScriptedPad(const SdlScriptedPad&) = delete;
    SdlScriptedPad& operator=(const SdlScriptedPad&) = delete;

    void play(const ScriptedInput& padLine) override;
    bool isConnected() const { return m_controller != nullptr; }

private:
    bool connect();
    void disconnect();

    _SDL_GameController* m_controller = nullptr;
    /// The controller's joystick, whose buttons and axes are set.
    _SDL_Joystick* m_joystick = nullptr;
    int32_t m_instanceId = -1;
    /// SDL refused the pad once; it is not asked again.
    bool m_cannotConnect = false;
};
