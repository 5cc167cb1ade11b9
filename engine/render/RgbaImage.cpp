/*
 * Looks up single pixels of an RGBA picture with bounds checking and saves the whole picture as a
 * PNG through SDL_image.
 */
#include "engine/render/RgbaImage.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

Color4B RgbaImage::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // In a picture 4 wide, x = 1 and y = 2 give (2 * 4 + 1) * 4 = byte 36.
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool RgbaImage::savePng(const std::string& path) const {
    // SDL reads by width and height alone, so a shorter buffer would be overrun.
    if (isEmpty() || pixels.size() != static_cast<size_t>(width) * height * 4) {
        log::error("render", "cannot write %s: the picture is empty", path.c_str());
        return false;
    }
    // SDL only reads the pixels here, whatever the missing const says.
    SdlSurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        log::error("render", "cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
