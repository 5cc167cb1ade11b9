#pragma once

#include "engine/render/ImageCodec.h"

namespace engine {

/// Pictures through stb_image (PNG, JPEG and the other formats it reads) and stb_image_write
/// (PNG), compiled from Debian's headers: no library of the system's needed, so the web build
/// decodes pictures itself, at once and the same way on every browser.
class StbImageCodec : public ImageCodec {
public:
    RgbaImage decode(const std::string& path) override;
    bool writePng(const RgbaImage& image, const std::string& path, std::string& error) override;
};

} // namespace engine
