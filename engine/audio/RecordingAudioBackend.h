#pragma once

#include "engine/audio/AudioEngine.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

/// One call that reached a `RecordingAudioBackend`. Fields a call does not use keep their
/// defaults (empty file, loop false, pitch 1, pan 0, gain 1, volume 0, handle 0).
struct AudioCall {
    enum class Operation {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        SetEffectsVolume,
    };

    Operation operation;
    std::string file{};
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 0.0f;
    /// PlayEffect: the handle returned; StopEffect: the handle passed.
    unsigned handle = 0;
};

/// The default backend: plays nothing and records every call in order, so that tests (and the
/// headless runner) can check what the game asked for. It does not look at the files, so every
/// `playEffect` returns a fresh non-zero handle. Volumes are kept exactly as given, out of range
/// or not. There is no clock: music plays until stopped, a looping effect until it is stopped,
/// and a one-shot effect counts as finished at once.
class RecordingAudioBackend final : public AudioBackend {
public:
    /// The recorded calls are forgotten in bulk, the oldest KEPT_CALLS at a time, whenever twice
    /// as many have piled up: a game run for hours without sound (headless) would otherwise keep
    /// every sound it ever asked for.
    static constexpr size_t KEPT_CALLS = 1000;

    /// The calls so far, oldest first: every one of the last KEPT_CALLS at least. Tests read and
    /// clear it freely.
    std::vector<AudioCall> calls;

    /// Forgets the recorded calls; the music and effect state stays.
    void clearCalls() { calls.clear(); }
    /// The recorded calls of one operation, oldest first.
    std::vector<AudioCall> callsOf(AudioCall::Operation operation) const;
    /// The files of every PlayEffect call, oldest first.
    std::vector<std::string> playedEffects() const;

    /// The music last played ("" after stopBackgroundMusic or before any music).
    const std::string& getCurrentMusic() const { return m_currentMusic; }
    bool isBackgroundMusicPaused() const { return m_musicPaused; }
    /// True for a looping effect that was started and not yet stopped.
    bool isEffectPlaying(unsigned handle) const { return m_loopingEffects.count(handle) != 0; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }

private:
    void record(AudioCall call);

    std::string m_currentMusic;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned m_lastHandle = 0;
    std::set<unsigned> m_loopingEffects;
};

} // namespace engine
