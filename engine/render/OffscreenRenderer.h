#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// A picture in memory that the engine draws into: no window needed, any pixel size. Headless
/// runs, tests and benchmarks use it; a backend provides it (SDL's software renderer on the
/// desktop) through `setFactory`.
class OffscreenRenderer {
public:
    using Factory = std::function<std::unique_ptr<OffscreenRenderer>(int pixelsWide, int pixelsHigh)>;

    /// A picture of that size from the backend; nullptr (and one log line) when the size is not
    /// positive, no backend has set a factory, or the backend cannot make one.
    static std::unique_ptr<OffscreenRenderer> create(int pixelsWide, int pixelsHigh);
    /// How pictures are made; the backend sets it at start.
    static void setFactory(Factory factory);

    virtual ~OffscreenRenderer() = default;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    /// The renderer that draws into this picture; lives as long as this object.
    virtual Renderer& getRenderer() = 0;
    /// The picture as drawn so far; empty (and one log line) when it cannot be read.
    virtual RgbaImage readPixels() = 0;

    /// Draws the director's scene as it is now (Director::drawScene) and reads the picture back.
    /// The director's frame size should equal this picture's size (a mismatch is logged).
    RgbaImage renderFrame();
    /// renderFrame, written as a PNG file. False (and one log line) when it cannot be written.
    bool renderFrameToPng(const std::string& path);

protected:
    OffscreenRenderer(int pixelsWide, int pixelsHigh) : m_width(pixelsWide), m_height(pixelsHigh) {}

private:
    int m_width;
    int m_height;
};

} // namespace engine
