#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL_rect.h>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A resizable desktop window with its SDL renderer and the engine renderer drawing into it.
class SdlWindow {
public:
    /// Opens the window; the renderer is accelerated when possible (unless `forceSoftware`), else
    /// SDL's software renderer. nullptr (and a log line) when no window or renderer can be made.
    /// SDL's video subsystem must be running while the window lives.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           bool forceSoftware, bool vsync, bool fullscreen);
    /// The same at a place: the window's position (SDL_WINDOWPOS_CENTERED allowed) and size.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const SDL_Rect& place,
                                           bool forceSoftware, bool vsync, bool fullscreen);

    SDL_Window* getSdlWindow() const { return m_window.get(); }
    uint32_t getId() const;
    /// The engine renderer: it presents the picture at the end of every frame.
    SdlRenderer& getRenderer() { return *m_renderer; }
    /// The drawable area in pixels (larger than the window size on high-density screens).
    Size getDrawableSize() const;
    /// The window's size in the units of mouse coordinates.
    Size getWindowSize() const;

    /// Switches between the window and desktop fullscreen.
    void toggleFullscreen();
    bool isFullscreen() const;

private:
    SdlWindow() = default;

    // Destroyed in reverse: the engine renderer, then SDL's renderer, then the window.
    SdlWindowHandle m_window;
    SdlRendererHandle m_sdlRenderer;
    std::unique_ptr<SdlRenderer> m_renderer;
};

} // namespace engine
