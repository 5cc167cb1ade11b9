#pragma once

#include "engine/platform/sdl/SdlHandles.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SdlRenderer.h"

#include <memory>
#include <string>

namespace engine {

/// A picture in memory that the engine draws into with SDL's software renderer: no window and no
/// video subsystem needed, any pixel size. Headless runs, tests and benchmarks use it.
class OffscreenRenderer {
public:
    /// nullptr (and one log line) when the size is not positive or SDL cannot make the surface.
    static std::unique_ptr<OffscreenRenderer> create(int pixelsWide, int pixelsHigh);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    /// The renderer that draws into this picture; lives as long as this object.
    SdlRenderer& getRenderer() { return *m_renderer; }

    /// Draws the director's scene as it is now (Director::drawScene) and reads the picture back.
    /// The director's frame size should equal this picture's size (a mismatch is logged).
    RgbaImage renderFrame();
    /// renderFrame, written as a PNG file. False (and one log line) when it cannot be written.
    bool renderFrameToPng(const std::string& path);

private:
    OffscreenRenderer() = default;

    int m_width = 0;
    int m_height = 0;
    // Declared in destruction order's reverse: the engine renderer goes first, the surface last.
    SdlSurfaceHandle m_surface;
    SdlRendererHandle m_sdlRenderer;
    std::unique_ptr<SdlRenderer> m_renderer;
};

} // namespace engine
