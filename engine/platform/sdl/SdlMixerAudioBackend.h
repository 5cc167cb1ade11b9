#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// SDL_mixer's types, declared here so that this header does not pull SDL into its users.
struct Mix_Chunk;
struct _Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {

/// Plays music and effects through SDL2_mixer (44.1 kHz stereo, 32 effect channels).
///
/// The audio device is opened on the first call that needs it; when it cannot be opened, that is
/// logged once and the backend stays silent (every playEffect returns 0). Loaded music and
/// effects stay cached by file for the life of the backend. A missing or undecodable file is
/// logged once per file and plays nothing.
///
/// Pitch: SDL_mixer cannot change an effect's speed. Pitch 1 plays as recorded; any other pitch
/// is logged once and the effect plays at its recorded speed.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int CHANNEL_COUNT = 32;

    SdlMixerAudioBackend();
    /// Stops everything, frees what was loaded and closes the device.
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    /// Opens the device now (it is otherwise opened on first use); false when there is none.
    bool openDevice();
    bool isDeviceOpen() const { return m_deviceOpen; }
    /// True while the effect of `handle` is still sounding.
    bool isEffectPlaying(unsigned handle) const;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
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
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using ChunkPointer = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPointer = std::unique_ptr<_Mix_Music, MusicDeleter>;

    /// What plays on one mixer channel: the handle given out for it and its own gain.
    struct ChannelState {
        unsigned handle = 0;
        float gain = 1.0f;
    };

    _Mix_Music* findOrLoadMusic(const std::string& file);
    Mix_Chunk* findOrLoadEffect(const std::string& file);
    /// Resolves a resource name to a full path; "" (and one log line per file) when missing.
    std::string resolve(const std::string& file);
    int findFreeChannel() const;
    int channelOf(unsigned handle) const;
    void applyChannelVolume(int channel);
    unsigned nextHandle();

    bool m_deviceOpen = false;
    bool m_deviceFailed = false;
    bool m_ownsAudioSubsystem = false;
    bool m_pitchWarningGiven = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned m_lastHandle = 0;
    std::map<std::string, MusicPointer> m_music;
    std::map<std::string, ChunkPointer> m_effects;
    std::set<std::string> m_reportedFiles;
    std::vector<ChannelState> m_channels;
};

} // namespace engine
