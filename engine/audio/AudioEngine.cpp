/*
 * Keeps the game's volumes apart from the player's levels and sends the backend only their
 * product. Each setter stores its own factor before pushing that product, so the two can change in
 * any order. A replacement backend is brought up to date from the stored factors, so callers need
 * not set them again.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The forwarding calls dereference m_backend unchecked, so it must never become null.
    if (!backend) {
        log::error("audio", "setBackend: refused a null backend; keeping the current one");
        return;
    }
    m_backend = std::move(backend);
    handVolumesToBackend();
}

void AudioEngine::restoreDefaults() {
    // Reset before setBackend, which hands these factors on; the fresh backend already starts at
    // 1, so its record stays empty.
    m_musicVolume = m_effectsVolume = m_musicLevel = m_effectsLevel = 1;
    setBackend(std::make_unique<RecordingAudioBackend>());
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = volume;
    m_backend->setBackgroundMusicVolume(m_musicVolume * m_musicLevel);
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    m_backend->setEffectsVolume(m_effectsVolume * m_effectsLevel);
}

void AudioEngine::setMusicLevel(float level) {
    m_musicLevel = std::clamp(level, 0.0f, 1.0f);
    // Volume 0.5 at level 0.5 sends 0.25, while the getter still returns 0.5.
    m_backend->setBackgroundMusicVolume(m_musicVolume * m_musicLevel);
}

void AudioEngine::setEffectsLevel(float level) {
    m_effectsLevel = std::clamp(level, 0.0f, 1.0f);
    m_backend->setEffectsVolume(m_effectsVolume * m_effectsLevel);
}

void AudioEngine::handVolumesToBackend() {
    // Only what differs from the backend's own start, so a fresh backend hears nothing else.
    if (float music = m_musicVolume * m_musicLevel; m_backend->getBackgroundMusicVolume() != music) {
        m_backend->setBackgroundMusicVolume(music);
    }
    if (float effects = m_effectsVolume * m_effectsLevel; m_backend->getEffectsVolume() != effects) {
        m_backend->setEffectsVolume(effects);
    }
}

} // namespace engine
