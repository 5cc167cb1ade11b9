/*
 * Passes the file to the shared audio engine with fixed playback settings.
 */
#include "game/store/SoundEffect.h"

#include "engine/audio/AudioEngine.h"

unsigned SoundEffect::play(const char* file) {
    return engine::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
