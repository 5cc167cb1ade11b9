#pragma once

#include "game/store/SaveKey.h"

/// What the player sets for the game itself: how loud the music and the sound effects are. The
/// settings are kept with the saved state under keys of their own (none of SaveKeys') and last
/// from one start to the next.
class PlayerSettings {
public:
    /// Levels count in steps from 0 (silent) to LEVEL_STEPS (full).
    static constexpr int LEVEL_STEPS = 10;

    static constexpr IntKey musicLevel{"settingsMusicLevel", LEVEL_STEPS};
    static constexpr IntKey effectsLevel{"settingsEffectsLevel", LEVEL_STEPS};

    /// The saved level, held within 0 … LEVEL_STEPS (a damaged value does not silence the game).
    static int read(const IntKey& level);
    /// Saves the level (held within 0 … LEVEL_STEPS) and applies it at once.
    static void write(const IntKey& level, int steps);
    /// Hands the saved levels to the audio engine; the game calls it at launch.
    static void apply();
};
