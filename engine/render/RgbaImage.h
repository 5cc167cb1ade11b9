#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture read back from a renderer: RGBA8888, top row first, `width × height × 4` bytes.
/// An empty image (width or height 0) stands for a failed read-back.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    /// The pixel at column `x`, row `y` (origin top-left); transparent black outside the image.
    Color4B pixelAt(int x, int y) const;
    /// Writes the picture as a PNG file. False (and one log line) when the image is empty or the
    /// file cannot be written.
    bool savePng(const std::string& path) const;
};

} // namespace engine
