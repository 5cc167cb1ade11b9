#pragma once

#include "engine/label/TrueTypeFont.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A TrueType font rasterised by stb_truetype, compiled from Debian's header, so the web build
/// needs no font library. Sizes follow SDL2_ttf's: the point size is the em in pixels, a line is
/// the font's ascent to descent high (more where glyphs reach beyond them), the line skip adds
/// the font's line gap. An outline `n` pixels
/// wide is the glyphs' shape grown by `n` pixels all round (smoothed at its edge), drawn under
/// them; it makes the picture 2n pixels wider and higher, as on the desktop.
///
/// The font file is read once and shared by every size of it, until it is replaced by another
/// (another size or time of writing).
class StbTrueTypeFont : public TrueTypeFont {
public:
    /// The loader for `TrueTypeFont::setLoader`; nullptr with a log line when the file cannot be
    /// read or is not a TrueType font.
    static std::shared_ptr<TrueTypeFont> load(const std::string& path, int pointSize);

    ~StbTrueTypeFont() override;

    int getLineSkip(int outline) const override;
    bool hasGlyph(char32_t codePoint) const override;
    int measureWidth(const std::string& line, int outline) const override;
    Picture render(const std::string& line, Color4B color, int outline, Color4B outlineColor) const override;

private:
    struct FontFile;
    /// A line's coverage (0 … 255 per pixel), its glyphs laid out on the baseline.
    struct Coverage {
        int width = 0;
        int height = 0;
        int baseline = 0;
        std::vector<uint8_t> alpha;
    };

    StbTrueTypeFont(std::shared_ptr<FontFile> file, int pointSize);
    /// The pen's advance over the whole line, in pixels (not rounded).
    float advanceOf(const std::u32string& codePoints) const;
    Coverage rasterise(const std::u32string& codePoints, int margin) const;

    std::shared_ptr<FontFile> m_file;
    float m_scale = 1;
    int m_ascent = 0;
    int m_height = 0;
    int m_lineSkip = 0;
};

} // namespace engine
