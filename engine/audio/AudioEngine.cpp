/*
 * Provides the single audio engine, created on first use, and swaps its backend on request.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

// Begins with a real backend because the forwarding calls dereference m_backend unchecked.
AudioEngine::AudioEngine() : m_backend(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        log::error("audio", "setBackend: refused a null backend; keeping the current one");
        return;
    }
    m_backend = std::move(backend);
}

} // namespace engine
