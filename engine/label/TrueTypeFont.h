#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An open TrueType font at one size (SDL2_ttf behind it). Fonts are shared: `open` keeps each
/// file and size open for the rest of the program.
class TrueTypeFont {
public:
    /// A line of text rendered into RGBA8888 pixels, top row first.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    /// The font of `path` at `pointSize`; nullptr with a log line when it cannot be opened.
    static std::shared_ptr<TrueTypeFont> open(const std::string& path, int pointSize);

    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    /// Distance between two baselines, in pixels, with an outline `outline` pixels wide.
    int getLineSkip(int outline) const;
    /// Width of a UTF-8 line in pixels, with an outline `outline` pixels wide.
    int measureWidth(const std::string& line, int outline) const;
    /// The line in `color`, under which an outline `outline` pixels wide is drawn in
    /// `outlineColor` when `outline` > 0. Empty for an empty line or when rendering fails.
    Picture render(const std::string& line, Color4B color, int outline, Color4B outlineColor) const;

private:
    struct Handle;
    explicit TrueTypeFont(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace engine
