#pragma once

namespace engine {

/// Makes SDL the engine's provider of pictures, fonts and off-screen drawing: SDL_image decodes
/// and writes pictures, SDL2_ttf rasterises system-font labels, and off-screen pictures are drawn
/// by SDL's software renderer. Call it once at start, before anything is loaded or drawn; the
/// window and the headless runner both need it. Audio is chosen apart (SdlMixerAudioBackend).
void installSdlServices();

} // namespace engine
