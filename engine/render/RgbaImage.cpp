/*
 * Reads single pixels out of a packed RGBA picture and hands whole pictures to the installed codec
 * to be written as PNG.
 */
#include "engine/render/RgbaImage.h"

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

Color4B RgbaImage::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // Rows follow each other without padding: in a picture 10 wide, (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92.
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool RgbaImage::savePng(const std::string& path) const {
    if (isEmpty() || pixels.size() != static_cast<size_t>(width) * height * 4) {
        log::error("render", "cannot write %s: the picture is empty", path.c_str());
        return false;
    }
    ImageCodec* codec = ImageCodec::installed();
    std::string error = "no image codec; install the backend's services first";
    if (codec == nullptr || !codec->writePng(*this, path, error)) {
        log::error("render", "cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
