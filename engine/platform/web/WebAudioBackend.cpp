/*
 * Passes the engine's audio requests on to the zerb_audio functions of the page, which do the
 * playing. Requests that name a file go through resolve first, then the flag set by the
 * constructor decides whether the page is called. Music state, volumes and the handle counter are
 * kept here, so the volume getters answer without asking the page.
 */
#include "engine/platform/web/WebAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

// zerb_audio.js
extern "C" {
int zerb_audio_start();
void zerb_audio_preload(const char* path);
void zerb_audio_play_music(const char* path, int loop);
void zerb_audio_stop_music();
void zerb_audio_pause_music();
void zerb_audio_resume_music();
void zerb_audio_set_music_volume(float volume);
int zerb_audio_play_effect(unsigned handle, const char* path, int loop, float pitch, float pan, float gain,
                           int limit);
void zerb_audio_stop_effect(unsigned handle);
void zerb_audio_stop_all_effects();
int zerb_audio_is_effect_playing(unsigned handle);
void zerb_audio_set_effects_volume(float volume);
}

namespace engine {
namespace {

constexpr const char* TAG = "audio";

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

WebAudioBackend::WebAudioBackend() : m_available(zerb_audio_start() != 0) {
    if (!m_available) {
        log::warn(TAG, "this browser has no Web Audio; the game stays silent");
    }
}

WebAudioBackend::~WebAudioBackend() {
    if (m_available) {
        zerb_audio_stop_music();
        zerb_audio_stop_all_effects();
    }
}

std::string WebAudioBackend::resolve(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    // insert reports true only the first time a name goes in, so a missing file asked for again
    // and again is logged once.
    if (path.empty() && m_reportedFiles.insert(file).second) {
        log::warn(TAG, "no sound file %s", file.c_str());
    }
    return path;
}

// Handle 0 is what playEffect returns when nothing plays, so it is answered without a call.
bool WebAudioBackend::isEffectPlaying(unsigned handle) const {
    return m_available && handle != 0 && zerb_audio_is_effect_playing(handle) != 0;
}

void WebAudioBackend::preloadBackgroundMusic(const std::string& file) {
    preloadEffect(file);
}

void WebAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    // Resolved before the availability test, so a missing file is logged even in a browser without
    // audio.
    std::string path = resolve(file);
    if (!m_available || path.empty()) {
        return;
    }
    zerb_audio_play_music(path.c_str(), loop ? 1 : 0);
    m_musicState = MusicState::Playing;
}

void WebAudioBackend::stopBackgroundMusic() {
    if (m_available) {
        zerb_audio_stop_music();
    }
    m_musicState = MusicState::Stopped;
}

void WebAudioBackend::pauseBackgroundMusic() {
    // Playing is only reached with audio available, so no further test is needed. Stopped music
    // stays Stopped here, and a later resume cannot start it.
    if (m_musicState == MusicState::Playing) {
        zerb_audio_pause_music();
        m_musicState = MusicState::Paused;
    }
}

void WebAudioBackend::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) {
        zerb_audio_resume_music();
        m_musicState = MusicState::Playing;
    }
}

void WebAudioBackend::setBackgroundMusicVolume(float volume) {
    // Stored even without audio, so the getter returns what was set: 1.4 reads back as 1.
    m_musicVolume = clampVolume(volume);
    if (m_available) {
        zerb_audio_set_music_volume(m_musicVolume);
    }
}

void WebAudioBackend::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (m_available && !path.empty()) {
        zerb_audio_preload(path.c_str());
    }
}

unsigned WebAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolve(file);
    if (!m_available || path.empty()) {
        return 0;
    }
    // The first handle is 1, as 0 means failure. A refused effect still uses up its number.
    unsigned handle = ++m_lastHandle;
    // Pitch 0 or below becomes 0.01, a pan of 3 becomes 1 and a gain of 1.5 becomes 1.
    if (zerb_audio_play_effect(handle, path.c_str(), loop ? 1 : 0, std::max(pitch, 0.01f),
                               std::clamp(pan, -1.0f, 1.0f), clampVolume(gain), EFFECT_LIMIT) == 0) {
        return 0;
    }
    return handle;
}

void WebAudioBackend::stopEffect(unsigned handle) {
    if (m_available && handle != 0) {
        zerb_audio_stop_effect(handle);
    }
}

void WebAudioBackend::stopAllEffects() {
    if (m_available) {
        zerb_audio_stop_all_effects();
    }
}

void WebAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    if (m_available) {
        zerb_audio_set_effects_volume(m_effectsVolume);
    }
}

} // namespace engine
