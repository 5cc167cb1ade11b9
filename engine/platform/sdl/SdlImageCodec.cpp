/*
 * Moves pictures between files and plain RGBA arrays whose rows follow each other without gaps.
 * Decoding copies the pixels out of SDL surfaces that are freed on return; writing lends the
 * caller's pixels to a surface that lives only for the call.
 */
#include "engine/platform/sdl/SdlImageCodec.h"

#include "engine/platform/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

RgbaImage SdlImageCodec::decode(const std::string& path) {
    SdlSurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        return {};
    }
    // RGBA32 means the bytes R, G, B, A in memory order on every machine, whatever format the file
    // had.
    SdlSurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return {};
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    SDL_LockSurface(rgba.get());
    // Copied row by row because a surface's pitch may exceed width × 4 bytes, while the result has
    // no padding.
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(row) * image.width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

bool SdlImageCodec::writePng(const RgbaImage& image, const std::string& path, std::string& error) {
    // SDL only reads the pixels here, whatever the missing const says.
    SdlSurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()),
                                                                image.width, image.height, 32,
                                                                image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

} // namespace engine
