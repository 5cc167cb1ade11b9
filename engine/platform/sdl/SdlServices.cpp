/*
 * Plugs the SDL classes into the engine's static hooks: the codec object is made at once and
 * handed over, while the font loader and renderer factory run when called later.
 */
#include "engine/platform/sdl/SdlServices.h"

#include "engine/label/TrueTypeFont.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/platform/sdl/SdlTrueTypeFont.h"

namespace engine {

void installSdlServices() {
    ImageCodec::install(std::make_unique<SdlImageCodec>());
    TrueTypeFont::setLoader(&SdlTrueTypeFont::load);
    OffscreenRenderer::setFactory([](int pixelsWide, int pixelsHigh) -> std::unique_ptr<OffscreenRenderer> {
        return SdlOffscreenRenderer::create(pixelsWide, pixelsHigh);
    });
}

} // namespace engine
