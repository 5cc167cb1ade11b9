/*
 * Converts between picture files and tightly packed pixels of four bytes each, red, green, blue
 * and alpha. Reading reports failure as an empty image, writing as false with a text.
 */
#include "engine/platform/web/StbImageCodec.h"

// Each user of stb keeps its own private copy, so no two libraries clash over its symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <memory>

namespace engine {

RgbaImage StbImageCodec::decode(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for STBI_rgb_alpha gives four bytes per pixel whatever the file holds; `channels`
    // receives the file's own count and is not used.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(path.c_str(), &width, &height, &channels, STBI_rgb_alpha), &stbi_image_free);
    if (!pixels || width <= 0 || height <= 0) {
        return {};
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels.get(),
                        pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return image;
}

bool StbImageCodec::writePng(const RgbaImage& image, const std::string& path, std::string& error) {
    // The last argument is the bytes from one row to the next: 10 pixels wide means 40, without
    // padding.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) ==
        0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

} // namespace engine
