/*
 * Opens a window, puts an SDL renderer on it and wraps that in an SdlRenderer which presents at
 * the end of each frame. An accelerated renderer is tried first unless software is forced, and the
 * software one is the fallback. Sizes and the fullscreen state are asked of SDL on each call, so
 * they follow changes the user makes to the window.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           bool forceSoftware, bool vsync, bool fullscreen) {
    // SDL_WINDOWPOS_CENTERED is a special marker and not a coordinate; it passes through the
    // rectangle unchanged to SDL_CreateWindow.
    SDL_Rect centred{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                     width, height};
    return open(title, centred, forceSoftware, vsync, fullscreen);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const SDL_Rect& place,
                                           bool forceSoftware, bool vsync, bool fullscreen) {
    const int width = place.w;
    const int height = place.h;
    // Owned from the start, so each early return below releases whatever was already made.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->m_window.reset(SDL_CreateWindow(title.c_str(), place.x, place.y, width, height, flags));
    if (!window->m_window) {
        log::error("platform", "cannot open a %d x %d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (!forceSoftware) {
        // Only the accelerated renderer is asked for vsync; after the fallback, frames are not
        // paced by this flag.
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        window->m_sdlRenderer.reset(SDL_CreateRenderer(window->m_window.get(), -1, rendererFlags));
        if (!window->m_sdlRenderer) {
            log::warn("platform", "no accelerated renderer (%s); drawing with the software renderer",
                      SDL_GetError());
        }
    }
    if (!window->m_sdlRenderer) {
        // The software renderer's picture goes to the window as it is (X11's shared memory, GDI
        // …). SDL's default on some systems is to upload it to an OpenGL texture every frame
        // instead, which without a GPU costs more than drawing the picture did.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window->m_sdlRenderer.reset(SDL_CreateRenderer(window->m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!window->m_sdlRenderer) {
        log::error("platform", "cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    // Borrows the SDL renderer, so this object must be destroyed before m_sdlRenderer.
    window->m_renderer = std::make_unique<SdlRenderer>(window->m_sdlRenderer.get(), true);
    log::info("platform", "window %d x %d, renderer %s", width, height,
              window->m_renderer->getBackendName().c_str());
    return window;
}

uint32_t SdlWindow::getId() const {
    return SDL_GetWindowID(m_window.get());
}

// Counted in pixels: with high DPI allowed, an 800 x 600 window on a display scaled by 2 can have
// a 1600 x 1200 output.
Size SdlWindow::getDrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Counted in the window's own units, the ones SDL reports mouse positions in; it can be smaller
// than the drawable size.
Size SdlWindow::getWindowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::toggleFullscreen() {
    // Mode 0 returns to a window; the desktop variant keeps the display's resolution instead of
    // switching it.
    Uint32 mode = isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(m_window.get(), mode) != 0) {
        log::warn("platform", "cannot switch fullscreen: %s", SDL_GetError());
    }
}

bool SdlWindow::isFullscreen() const {
    // The mask contains the plain fullscreen bit as well, so testing for non-zero recognises both
    // kinds of fullscreen.
    return (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

} // namespace engine
