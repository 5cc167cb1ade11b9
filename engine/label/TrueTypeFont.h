#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An open TrueType font at one size, rasterised by the backend (SDL2_ttf on the desktop).
/// Fonts are shared: `open` keeps each file and size open until the loader changes.
class TrueTypeFont {
public:
    /// A line of text rendered into RGBA8888 pixels, top row first.
    struct Picture {
        int width = 0;
        int height = 0;
        /// Rows from the top row down to the baseline of the letters.
        int baseline = 0;
        std::vector<uint8_t> rgba;
    };

    /// Opens the font file at a point size; nullptr with a log line when it cannot.
    using Loader = std::function<std::shared_ptr<TrueTypeFont>(const std::string& path, int pointSize)>;

    /// The font of `path` at `pointSize`; nullptr with a log line when it cannot be opened or no
    /// loader is set.
    static std::shared_ptr<TrueTypeFont> open(const std::string& path, int pointSize);
    /// How fonts are opened; the backend sets it at start. Forgets the fonts opened so far.
    static void setLoader(Loader loader);
    /// Forgets the fonts opened so far, so the next `open` reads the files again (they changed).
    static void forgetOpenFonts();

    virtual ~TrueTypeFont() = default;

    /// Distance between two baselines, in pixels, with an outline `outline` pixels wide.
    virtual int getLineSkip(int outline) const = 0;
    /// Whether the font has a glyph of its own for `codePoint` (not its box for missing ones).
    virtual bool hasGlyph(char32_t codePoint) const = 0;
    /// Width of a UTF-8 line in pixels, with an outline `outline` pixels wide.
    virtual int measureWidth(const std::string& line, int outline) const = 0;
    /// The line in `color`, under which an outline `outline` pixels wide is drawn in
    /// `outlineColor` when `outline` > 0. Empty for an empty line or when rendering fails.
    virtual Picture render(const std::string& line, Color4B color, int outline,
                           Color4B outlineColor) const = 0;
};

} // namespace engine
