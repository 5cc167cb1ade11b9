#pragma once

#include "engine/render/ImageCodec.h"

namespace engine {

/// Pictures through SDL_image: it decodes every format SDL_image reads and writes PNG files.
class SdlImageCodec : public ImageCodec {
public:
    RgbaImage decode(const std::string& path) override;
    bool writePng(const RgbaImage& image, const std::string& path, std::string& error) override;
};

} // namespace engine
