/*
 * Stands in for a sound device: requests update a little playback state where needed, then pass
 * through record, which appends them to a bounded log. Queries either read that state or filter
 * the log. Since the log can be trimmed or cleared, what is playing is tracked in separate members
 * and never worked out from past calls.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstddef>

namespace engine {

using Operation = AudioCall::Operation;

void RecordingAudioBackend::record(AudioCall call) {
    // Trimming comes before the append: with 2000 entries present, the oldest 1000 go and the new
    // call becomes number 1001. Erasing at the front of a vector shifts the rest, so doing it in
    // bulk keeps the average cost of a call low.
    if (calls.size() >= 2 * KEPT_CALLS) {
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(calls.size() - KEPT_CALLS));
    }
    calls.push_back(std::move(call));
}

std::vector<AudioCall> RecordingAudioBackend::callsOf(AudioCall::Operation operation) const {
    std::vector<AudioCall> found;
    for (const AudioCall& call : calls) {
        if (call.operation == operation) {
            found.push_back(call);
        }
    }
    return found;
}

// Sees only what the log still holds, so effects trimmed or cleared away are missing.
std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> files;
    for (const AudioCall& call : callsOf(Operation::PlayEffect)) {
        files.push_back(call.file);
    }
    return files;
}

void RecordingAudioBackend::preloadBackgroundMusic(const std::string& file) {
    record({.operation = Operation::PreloadMusic, .file = file});
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    m_currentMusic = file;
    // New music starts unpaused even when the music it replaces was paused.
    m_musicPaused = false;
    record({.operation = Operation::PlayMusic, .file = file, .loop = loop});
}

void RecordingAudioBackend::stopBackgroundMusic() {
    m_currentMusic.clear();
    m_musicPaused = false;
    record({.operation = Operation::StopMusic});
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    // Without music the flag stays false, but the call is still recorded.
    m_musicPaused = !m_currentMusic.empty();
    record({.operation = Operation::PauseMusic});
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    m_musicPaused = false;
    record({.operation = Operation::ResumeMusic});
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const {
    return !m_currentMusic.empty() && !m_musicPaused;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = volume;
    record({.operation = Operation::SetMusicVolume, .volume = volume});
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    record({.operation = Operation::PreloadEffect, .file = file});
}

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                           float gain) {
    // Incrementing first makes the first handle 1, which keeps 0 free to mean that nothing plays.
    unsigned handle = ++m_lastHandle;
    if (loop) {
        m_loopingEffects.insert(handle);
    }
    record({.operation = Operation::PlayEffect,
            .file = file,
            .loop = loop,
            .pitch = pitch,
            .pan = pan,
            .gain = gain,
            .handle = handle});
    return handle;
}

void RecordingAudioBackend::stopEffect(unsigned handle) {
    // Erasing an absent key does nothing, so 0, one-shot and already stopped handles are harmless
    // here.
    m_loopingEffects.erase(handle);
    record({.operation = Operation::StopEffect, .handle = handle});
}

void RecordingAudioBackend::stopAllEffects() {
    // m_lastHandle keeps counting, so handles from before this call do not match later effects.
    m_loopingEffects.clear();
    record({.operation = Operation::StopAllEffects});
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    record({.operation = Operation::SetEffectsVolume, .volume = volume});
}

} // namespace engine
