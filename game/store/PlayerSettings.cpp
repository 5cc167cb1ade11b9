/*
 * Clamps volume steps on reading and on writing; a write saves first, because apply() reads both
 * levels back from the store.
 */
#include "game/store/PlayerSettings.h"

#include "engine/audio/AudioEngine.h"

#include <algorithm>

int PlayerSettings::read(const IntKey& level) {
    return std::clamp(level.read(), 0, LEVEL_STEPS);
}

void PlayerSettings::write(const IntKey& level, int steps) {
    level.write(std::clamp(steps, 0, LEVEL_STEPS));
    apply();
}

void PlayerSettings::apply() {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    // Without the cast, integer division would turn step 7 into 0 instead of 0.7.
    audio.setMusicLevel(static_cast<float>(read(musicLevel)) / LEVEL_STEPS);
    audio.setEffectsLevel(static_cast<float>(read(effectsLevel)) / LEVEL_STEPS);
}
