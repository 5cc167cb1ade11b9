/*
 * Plays one piece of music and several effects at once through SDL_mixer. The device is opened by
 * the first preload or play call; volumes set before that are kept and applied later. Decoded
 * files are cached under the name they were asked for. An effect's handle is a running number
 * stored with its channel, and later calls search the channels for it. When the device cannot be
 * opened, the failure is remembered and play calls do nothing.
 */
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {
namespace {

constexpr const char* TAG = "audio";
constexpr int FREQUENCY = 44100;
constexpr int STEREO = 2;
// At 44100 frames a second, 1024 frames last about 23 ms. A smaller buffer starts sounds sooner
// but leaves less time to refill it before the sound breaks up.
constexpr int BUFFER_FRAMES = 1024;

float clampVolume(float volume) {
    // Every comparison with NaN is false, so the negated test catches it where volume < 0 would
    // let it through.
    if (!(volume >= 0.0f)) {
        return 0.0f; // negative or NaN
    }
    return volume > 1.0f ? 1.0f : volume;
}

int toMixerVolume(float volume) {
    // The mixer's scale ends at 128, so 0.5 becomes 64.
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

/// Full volume on the side the sound is panned to, fading out on the other side.
Uint8 panningLevel(float towardsThisSide) {
    // With pan 0.5, the right side gets 1.5, held to 1 and so 255, and the left side 0.5, which
    // rounds to 128. Pan 0 leaves both at 255.
    float level = 1.0f + towardsThisSide;
    return static_cast<Uint8>(std::lround(clampVolume(level) * 255.0f));
}

} // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void SdlMixerAudioBackend::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

// One state for each mixer channel, at the same index.
SdlMixerAudioBackend::SdlMixerAudioBackend() : m_channels(CHANNEL_COUNT) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!m_deviceOpen) {
        return;
    }
    // Nothing may still be playing when the chunks and the music are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Cleared here because the members' own destructors run only after this body, when the mixer
    // is already closed. Without an open device both caches are empty, as files are loaded only
    // after openDevice succeeds.
    m_effects.clear();
    m_music.clear();
    Mix_CloseAudio();
    Mix_Quit();
    // An audio subsystem that was already running before openDevice is left running for whoever
    // started it.
    if (m_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerAudioBackend::openDevice() {
    // A failed attempt is final: later calls return false at once and do not log the error again.
    if (m_deviceOpen || m_deviceFailed) {
        return m_deviceOpen;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::error(TAG, "cannot start SDL audio (%s); the game stays silent", SDL_GetError());
            m_deviceFailed = true;
            return false;
        }
        m_ownsAudioSubsystem = true;
    }
    // Mix_Init returns the decoders it has ready. A missing mp3 decoder is no reason to give up,
    // since other formats can still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log::warn(TAG, "no mp3 decoder (%s); mp3 files will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, STEREO, BUFFER_FRAMES) != 0) {
        log::error(TAG, "cannot open the audio device (%s); the game stays silent", Mix_GetError());
        // Takes back the steps done so far, because the destructor does nothing when the device is
        // not open.
        Mix_Quit();
        if (m_ownsAudioSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_ownsAudioSubsystem = false;
        }
        m_deviceFailed = true;
        return false;
    }
    Mix_AllocateChannels(CHANNEL_COUNT);
    // Applies a volume set before the device was open. The effects volume needs no such step, as
    // playEffect sets it on its channel each time.
    Mix_VolumeMusic(toMixerVolume(m_musicVolume));
    m_deviceOpen = true;
    return true;
}

std::string SdlMixerAudioBackend::resolve(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    // The insert succeeds only the first time, so a missing file is logged once. The miss itself
    // is not cached: the file is looked up again at the next call.
    if (path.empty() && m_reportedFiles.insert(file).second) {
        log::error(TAG, "sound file %s not found; it will not play", file.c_str());
    }
    return path;
}

_Mix_Music* SdlMixerAudioBackend::findOrLoadMusic(const std::string& file) {
    auto cached = m_music.find(file);
    if (cached != m_music.end()) {
        return cached->second.get();
    }
    std::string path = resolve(file);
    if (path.empty()) {
        return nullptr;
    }
    MusicPointer music(Mix_LoadMUS(path.c_str()));
    if (!music && m_reportedFiles.insert(file).second) {
        log::error(TAG, "cannot decode music %s (%s); it will not play", file.c_str(), Mix_GetError());
    }
    // A file that failed stays cached as null, so it is not decoded again at every play.
    return m_music.emplace(file, std::move(music)).first->second.get();
}

Mix_Chunk* SdlMixerAudioBackend::findOrLoadEffect(const std::string& file) {
    auto cached = m_effects.find(file);
    if (cached != m_effects.end()) {
        return cached->second.get();
    }
    std::string path = resolve(file);
    if (path.empty()) {
        return nullptr;
    }
    ChunkPointer chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk && m_reportedFiles.insert(file).second) {
        log::error(TAG, "cannot decode effect %s (%s); it will not play", file.c_str(), Mix_GetError());
    }
    return m_effects.emplace(file, std::move(chunk)).first->second.get();
}

void SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& file) {
    if (openDevice()) {
        findOrLoadMusic(file);
    }
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    if (!openDevice()) {
        return;
    }
    // Halted before the lookup, so the old music ends even if the new file is missing or cannot be
    // decoded.
    Mix_HaltMusic();
    _Mix_Music* music = findOrLoadMusic(file);
    if (music && Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        log::error(TAG, "cannot play music %s (%s)", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
    if (m_deviceOpen) {
        Mix_HaltMusic();
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (m_deviceOpen) {
        Mix_PauseMusic();
    }
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (m_deviceOpen) {
        Mix_ResumeMusic();
    }
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic also counts paused music, hence the second test.
    return m_deviceOpen && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    if (m_deviceOpen) {
        Mix_VolumeMusic(toMixerVolume(m_musicVolume));
    }
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file) {
    if (openDevice()) {
        findOrLoadEffect(file);
    }
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    if (!openDevice()) {
        return 0;
    }
    Mix_Chunk* chunk = findOrLoadEffect(file);
    if (!chunk) {
        return 0;
    }
    if (pitch != 1.0f && !m_pitchWarningGiven) {
        log::warn(TAG, "pitch %g asked for %s: pitch is not supported, effects play at their own speed",
                  pitch, file.c_str());
        m_pitchWarningGiven = true;
    }
    // The channel is chosen here because its volume and panning must be set before the start;
    // passing -1 to Mix_PlayChannel would reveal the channel only once it plays.
    int channel = findFreeChannel();
    if (channel < 0) {
        log::debug(TAG, "all %d channels busy; %s is skipped", CHANNEL_COUNT, file.c_str());
        return 0;
    }
    // Volume and panning are set before the channel starts, so no sample plays at the old level.
    m_channels[channel] = {nextHandle(), clampVolume(gain)};
    applyChannelVolume(channel);
    Mix_SetPanning(channel, panningLevel(-pan), panningLevel(pan));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::error(TAG, "cannot play effect %s (%s)", file.c_str(), Mix_GetError());
        // Nothing started, so the handle just stored is removed again.
        m_channels[channel] = {};
        return 0;
    }
    return m_channels[channel].handle;
}

void SdlMixerAudioBackend::stopEffect(unsigned handle) {
    // A handle whose channel has since been given to another effect is no longer found, so an old
    // handle cannot stop a newer sound.
    int channel = channelOf(handle);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_channels[channel] = {};
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
    }
    for (ChannelState& state : m_channels) {
        state = {};
    }
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    if (m_deviceOpen) {
        for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
            applyChannelVolume(channel);
        }
    }
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned handle) const {
    int channel = channelOf(handle);
    // A finished effect keeps its handle in the channel until the channel is used again, so
    // finding it is not enough and the mixer is asked too.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlMixerAudioBackend::findFreeChannel() const {
    for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    return -1;
}

int SdlMixerAudioBackend::channelOf(unsigned handle) const {
    // 0 stands for no effect and is turned away before it could match a channel.
    if (handle == 0 || !m_deviceOpen) {
        return -1;
    }
    for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
        if (m_channels[channel].handle == handle) {
            return channel;
        }
    }
    return -1;
}

void SdlMixerAudioBackend::applyChannelVolume(int channel) {
    // The effect's own gain and the common volume multiply: 0.5 × 0.5 is 0.25, or 32 of 128.
    // Keeping the gain apart lets setEffectsVolume recompute playing channels without losing it.
    Mix_Volume(channel, toMixerVolume(m_channels[channel].gain * m_effectsVolume));
}

unsigned SdlMixerAudioBackend::nextHandle() {
    // 0 means "nothing plays", so it is skipped when the counter wraps.
    if (++m_lastHandle == 0) {
        ++m_lastHandle;
    }
    return m_lastHandle;
}

} // namespace engine
