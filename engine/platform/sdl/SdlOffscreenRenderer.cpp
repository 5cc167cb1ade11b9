/*
 * Builds a surface, an SDL software renderer that draws into it and the engine's renderer on top,
 * each using the one before, and hands them out as one object or not at all.
 */
#include "engine/platform/sdl/SdlOffscreenRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::create(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log::error("render", "cannot render off-screen at %d x %d pixels", pixelsWide, pixelsHigh);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlOffscreenRenderer> target(new SdlOffscreenRenderer(pixelsWide, pixelsHigh));
    target->m_surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_ARGB8888));
    if (target->m_surface) {
        target->m_sdlRenderer.reset(SDL_CreateSoftwareRenderer(target->m_surface.get()));
    }
    // Without a surface the renderer is never attempted and stays null, so this one check catches
    // a failure of either step.
    if (!target->m_sdlRenderer) {
        log::error("render", "cannot render off-screen at %d x %d pixels: %s", pixelsWide, pixelsHigh,
                   SDL_GetError());
        return nullptr;
    }
    target->m_renderer = std::make_unique<SdlRenderer>(target->m_sdlRenderer.get(), false);
    return target;
}

SdlOffscreenRenderer::~SdlOffscreenRenderer() = default;

} // namespace engine
