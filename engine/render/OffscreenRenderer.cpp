/*
 * Renders the director's scene into a memory surface instead of a window. create stacks a software
 * renderer and the engine renderer on the surface; renderFrame draws through them and copies the
 * pixels out, and renderFrameToPng saves that copy.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log::error("render", "cannot render off-screen at %d x %d pixels", pixelsWide, pixelsHigh);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> target(new OffscreenRenderer());
    target->m_width = pixelsWide;
    target->m_height = pixelsHigh;
    target->m_surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_ARGB8888));
    if (target->m_surface) {
        target->m_sdlRenderer.reset(SDL_CreateSoftwareRenderer(target->m_surface.get()));
    }
    // Covers both failures, since without a surface no renderer was attempted.
    if (!target->m_sdlRenderer) {
        log::error("render", "cannot render off-screen at %d x %d pixels: %s", pixelsWide, pixelsHigh,
                   SDL_GetError());
        return nullptr;
    }
    // False makes endFrame flush the queued drawing instead of presenting it.
    target->m_renderer = std::make_unique<SdlRenderer>(target->m_sdlRenderer.get(), false);
    return target;
}

OffscreenRenderer::~OffscreenRenderer() = default;

RgbaImage OffscreenRenderer::renderFrame() {
    Director& director = Director::instance();
    Size frame = director.getFrameSize();
    // A mismatch is only logged; the frame is drawn all the same.
    if (frame.width != static_cast<float>(m_width) || frame.height != static_cast<float>(m_height)) {
        log::warn("render", "drawing a %.0f x %.0f frame into a %d x %d picture", frame.width, frame.height,
                  m_width, m_height);
    }
    director.drawScene(*m_renderer);
    return m_renderer->readPixels();
}

bool OffscreenRenderer::renderFrameToPng(const std::string& path) {
    // A failed read-back yields an empty image, which savePng refuses, so it ends as false too.
    return renderFrame().savePng(path);
}

} // namespace engine
