#pragma once

#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/OffscreenRenderer.h"

#include <memory>

namespace engine {

/// An off-screen picture drawn by SDL's software renderer into a surface: no window and no video
/// subsystem needed.
class SdlOffscreenRenderer : public OffscreenRenderer {
public:
    /// nullptr (and one log line) when the size is not positive or SDL cannot make the surface.
    static std::unique_ptr<SdlOffscreenRenderer> create(int pixelsWide, int pixelsHigh);
    ~SdlOffscreenRenderer() override;

    SdlRenderer& getRenderer() override { return *m_renderer; }
    RgbaImage readPixels() override { return m_renderer->readPixels(); }

private:
    SdlOffscreenRenderer(int pixelsWide, int pixelsHigh) : OffscreenRenderer(pixelsWide, pixelsHigh) {}

    // Declared in destruction order's reverse: the engine renderer goes first, the surface last.
    SdlSurfaceHandle m_surface;
    SdlRendererHandle m_sdlRenderer;
    std::unique_ptr<SdlRenderer> m_renderer;
};

} // namespace engine
