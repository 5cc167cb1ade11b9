#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// A bitmap font read from an AngelCode BMFont text file (docs/formats.md): glyph rectangles on
/// one or more page textures, line metrics and optional kerning pairs. The file is read at the
/// picture density (`FileUtils::findPicture`); every length the font gives is in design points.
///
/// Fonts are shared: `get` reads a file once and keeps it until `clearCache`. Labels hold a
/// reference to the font they use, so a cleared font stays alive while a label shows it.
class BitmapFont : public Ref {
public:
    struct Glyph {
        /// Rectangle on its page, in points from the page's top-left corner.
        Rect rect;
        /// From the pen position to the glyph's top-left corner (y down, as in the file).
        Vec2 offset;
        float advance = 0;
        int page = 0;
    };

    /// The font of `fntFile` (resource-relative or absolute), read on the first request. nullptr
    /// when the file is missing, is not a BMFont text file or names a page picture that cannot be
    /// read; that is logged once per file, and later requests give nullptr without reading again.
    static BitmapFont* get(const std::string& fntFile);
    /// Forgets every cached font (and failed file); fonts still shown by labels stay alive.
    static void clearCache();

    const std::string& getFile() const { return m_file; }
    /// Distance between the baselines of two lines, in points.
    float getLineHeight() const { return m_lineHeight; }
    /// Distance from the top of a line to its baseline, in points.
    float getBase() const { return m_base; }
    size_t getPageCount() const { return m_pages.size(); }
    /// The page texture, or nullptr for an index out of range.
    Texture* getPage(int index) const;
    /// The glyph of a code point, or nullptr when the font has none. A missing glyph is logged
    /// once per code point and font.
    const Glyph* findGlyph(char32_t codePoint) const;
    /// Extra advance between two code points (usually negative); 0 without a kerning pair.
    float getKerning(char32_t first, char32_t second) const;

private:
    BitmapFont() = default;
    bool load(const std::string& fntFile);
    /// Turns every length read from a file of another density into design points.
    void convertToPoints(float pointsPerPixel);

    std::string m_file;
    float m_lineHeight = 0;
    float m_base = 0;
    std::vector<RefPtr<Texture>> m_pages;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, float> m_kerning;
    mutable std::unordered_set<char32_t> m_reportedMissing;
};

} // namespace engine
