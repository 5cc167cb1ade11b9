#pragma once

#include "engine/audio/AudioEngine.h"

#include <set>
#include <string>

namespace engine {

/// Plays music and effects through the browser's Web Audio: files are decoded by the browser
/// (MP3 and whatever else it reads) and kept decoded for the life of the page.
///
/// Browsers start audio locked until the player first touches, clicks or types; the backend
/// unlocks it then. Effects asked for while audio is locked play nothing (playEffect returns 0);
/// music asked for then starts at the unlock. Music and effects whose file is still being
/// decoded start when it is ready. At most EFFECT_LIMIT effects sound at once, as on the desktop.
/// Without Web Audio the backend stays silent (one log line). A missing file is logged once per
/// file and plays nothing.
class WebAudioBackend final : public AudioBackend {
public:
    static constexpr int EFFECT_LIMIT = 32;

    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    bool isAvailable() const { return m_available; }
    /// True while the effect of `handle` is still sounding (or waiting for its file).
    bool isEffectPlaying(unsigned handle) const;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return m_musicState == MusicState::Playing; }
    /// Clamped to 0 … 1.
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    /// Clamped to 0 … 1.
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }

private:
    enum class MusicState { Stopped, Playing, Paused };

    /// The file's path in the page's file system; "" (and one log line per file) when missing.
    std::string resolve(const std::string& file);

    bool m_available = false;
    MusicState m_musicState = MusicState::Stopped;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned m_lastHandle = 0;
    std::set<std::string> m_reportedFiles;
};

} // namespace engine
