#pragma once

#include "engine/render/RgbaImage.h"

#include <memory>
#include <string>

namespace engine {

/// Reads picture files into pixels and writes pixels as PNG files; a backend provides it
/// (SDL_image on the desktop) and installs it before pictures are drawn or saved. Textures only
/// need it for their pixels: their sizes come from the PNG header without decoding.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    /// The picture in the file at `path` (PNG or JPEG at least) as RGBA8888 rows, top row first;
    /// an empty image when the file cannot be read or decoded.
    virtual RgbaImage decode(const std::string& path) = 0;
    /// Writes `image` (not empty) as a PNG file. False, with the reason in `error`, on failure.
    virtual bool writePng(const RgbaImage& image, const std::string& path, std::string& error) = 0;

    /// Makes `codec` the one the engine uses (nullptr: none).
    static void install(std::unique_ptr<ImageCodec> codec);
    /// The installed codec, or nullptr before a backend installs one.
    static ImageCodec* installed();
};

} // namespace engine
