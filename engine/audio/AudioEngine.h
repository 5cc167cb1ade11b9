#pragma once

#include <memory>
#include <string>

namespace engine {

/// What actually makes (or records) the sound; chosen when the application starts.
/// Files are resource-relative ("sound/coin.mp3"). Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads the music file ahead of time so that playing it later does not stall a frame.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    /// Replaces whatever music plays; `loop` repeats it until stopped.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    /// Pausing keeps the position; resuming continues from it. Both do nothing without music.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while music plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// 0 (silent) … 1 (full); applies to the music playing now and to later music.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    /// Loads the effect ahead of time; it stays loaded for the life of the backend.
    virtual void preloadEffect(const std::string& file) = 0;
    /// Starts an effect. `pitch` 1 is the recorded speed, `pan` −1 (left) … 1 (right), `gain`
    /// 0 … 1 on top of the effects volume. Returns a handle for stopEffect; 0 when nothing plays
    /// (missing file, no audio device, every channel busy). Handles are never reused, so a stale
    /// handle stops nothing.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    /// Stops the effect if it still plays; 0 and finished or unknown handles do nothing.
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    /// 0 … 1 for every effect, also the ones playing now.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

/// The game's access to music and sound effects. Files are resource-relative ("sound/coin.mp3").
/// Volumes are 0 … 1. A missing sound file is logged once and plays nothing. The backend is a
/// `RecordingAudioBackend` until the platform runner sets another. Each call below forwards to
/// the backend; `AudioBackend` states the contracts. Main thread only.
///
/// The player's levels for music and effects (1 unless set) scale the volumes the game sets, so
/// the game's own mix stays as it is at every level; the getters return the game's volumes.
class AudioEngine {
public:
    static AudioEngine& instance();

    /// Replaces the backend (SDL2_mixer on the desktop, a recording backend in tests). The old
    /// backend is destroyed, which stops everything it plays. A null backend is refused with a
    /// log line (the old one stays).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// A recording backend, full volumes and levels, as a fresh process has them.
    void restoreDefaults();
    AudioBackend& backend() { return *m_backend; }

    void preloadBackgroundMusic(const std::string& file) { m_backend->preloadBackgroundMusic(file); }
    void playBackgroundMusic(const std::string& file, bool loop = true) {
        m_backend->playBackgroundMusic(file, loop);
    }
    void stopBackgroundMusic() { m_backend->stopBackgroundMusic(); }
    void pauseBackgroundMusic() { m_backend->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() { m_backend->resumeBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const { return m_backend->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    void preloadEffect(const std::string& file) { m_backend->preloadEffect(file); }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) {
        return m_backend->playEffect(file, loop, pitch, pan, gain);
    }
    void stopEffect(unsigned handle) { m_backend->stopEffect(handle); }
    void stopAllEffects() { m_backend->stopAllEffects(); }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    /// The player's level for the music, 0 … 1 (values outside are held within).
    void setMusicLevel(float level);
    float getMusicLevel() const { return m_musicLevel; }
    /// The player's level for the effects, 0 … 1.
    void setEffectsLevel(float level);
    float getEffectsLevel() const { return m_effectsLevel; }

private:
    AudioEngine();
    /// Hands a new backend the game's volumes at the player's levels.
    void handVolumesToBackend();

    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    float m_musicLevel = 1;
    float m_effectsLevel = 1;
};

} // namespace engine
