/*
 * Creates off-screen pictures through a factory set by the backend, and draws the director's scene
 * into them. The factory lives in a function-local static, so it can be set even during static
 * initialisation.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

OffscreenRenderer::Factory& factory() {
    static OffscreenRenderer::Factory installed;
    return installed;
}

} // namespace

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log::error("render", "cannot render off-screen at %d x %d pixels", pixelsWide, pixelsHigh);
        return nullptr;
    }
    // Calling an empty std::function would throw, so a missing factory is caught here.
    if (!factory()) {
        log::error("render", "cannot render off-screen: no backend; install the backend's services first");
        return nullptr;
    }
    return factory()(pixelsWide, pixelsHigh);
}

void OffscreenRenderer::setFactory(Factory made) {
    factory() = std::move(made);
}

RgbaImage OffscreenRenderer::renderFrame() {
    Director& director = Director::instance();
    Size frame = director.getFrameSize();
    // A size mismatch is only logged; the scene is still drawn, and the picture keeps its own
    // size.
    if (frame.width != static_cast<float>(m_width) || frame.height != static_cast<float>(m_height)) {
        log::warn("render", "drawing a %.0f x %.0f frame into a %d x %d picture", frame.width, frame.height,
                  m_width, m_height);
    }
    director.drawScene(getRenderer());
    return readPixels();
}

bool OffscreenRenderer::renderFrameToPng(const std::string& path) {
    return renderFrame().savePng(path);
}

} // namespace engine
