/*
 * Loads TrueType fonts through stb_truetype, measures lines and draws them into RGBA pictures with
 * an optional outline. Fonts of different sizes share one parsed file, held in a cache that does
 * not keep it alive. Drawing goes from decoded text to a coverage mask, then to a widened copy of
 * that mask for the outline, and finally to the two colours blended together. Measuring and
 * drawing each walk the glyphs with the same advance and kerning steps, and these must stay alike
 * for measured widths to match the pictures.
 */
#include "engine/platform/web/StbTrueTypeFont.h"

#include "engine/base/Log.h"
#include "engine/label/Utf8.h"
#include "engine/platform/FileUtils.h"

#define STB_TRUETYPE_IMPLEMENTATION
// Each user of stb keeps its own private copy, so no two libraries clash over its symbols.
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

namespace engine {
namespace {

constexpr const char* TAG = "font";

uint8_t toByte(float value) {
    // Adding a half rounds to nearest, as the cast cuts off: 0.5 gives 128, and 1.0 gives 255.5,
    // which the clamp brings to 255.
    return static_cast<uint8_t>(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
}

/// A font file's size and time of writing: a file replaced under the same name (a download of
/// the whole font over a cut-down one) has another.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    std::string file = FileUtils::instance().fullPathForFilename(path);
    // The overloads taking an error code do not throw for a missing file but return fixed marker
    // values, so the failure is left to the reading step in `load`.
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    stamp.written = std::filesystem::last_write_time(file, error);
    return stamp;
}

} // namespace

/// The bytes of one font file and stb's view of them, shared by every size.
struct StbTrueTypeFont::FontFile {
    // `info` points into these bytes, so they must not change or move once the font is
    // initialised.
    std::string bytes;
    stbtt_fontinfo info{};
    FileStamp stamp;
};

std::shared_ptr<TrueTypeFont> StbTrueTypeFont::load(const std::string& path, int pointSize) {
    // Weak pointers let a file's bytes go with the last font using them; the entry then fails to
    // lock and the file is read again.
    static std::map<std::string, std::weak_ptr<FontFile>> openFiles;
    std::shared_ptr<FontFile> file = openFiles[path].lock();
    FileStamp stamp = stampOf(path);
    // A changed stamp loads the file anew, while fonts already made keep the old bytes through
    // their own shared pointer.
    if (!file || file->stamp != stamp) {
        std::optional<std::string> bytes = FileUtils::instance().getStringFromFile(path);
        if (!bytes) {
            log::error(TAG, "cannot open the font %s: no such file", path.c_str());
            return nullptr;
        }
        file = std::make_shared<FontFile>();
        // The bytes must be in their final place before stbtt_InitFont, which keeps the pointer it
        // is given.
        file->bytes = std::move(*bytes);
        file->stamp = stamp;
        const auto* data = reinterpret_cast<const unsigned char*>(file->bytes.data());
        int offset = stbtt_GetFontOffsetForIndex(data, 0);
        if (offset < 0 || stbtt_InitFont(&file->info, data, offset) == 0) {
            log::error(TAG, "cannot open the font %s: not a TrueType font", path.c_str());
            return nullptr;
        }
        // Only a file that parsed is cached, so a failed load is tried afresh next time.
        openFiles[path] = file;
    }
    return std::shared_ptr<TrueTypeFont>(new StbTrueTypeFont(std::move(file), std::max(pointSize, 1)));
}

StbTrueTypeFont::StbTrueTypeFont(std::shared_ptr<FontFile> file, int pointSize) : m_file(std::move(file)) {
    // The scale turns font units into pixels, with the em square as tall as the point size: 1000
    // units per em at size 20 give 0.02.
    m_scale = stbtt_ScaleForMappingEmToPixels(&m_file->info, static_cast<float>(pointSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&m_file->info, &ascent, &descent, &lineGap);
    m_ascent = static_cast<int>(std::ceil(ascent * m_scale));
    // The descent is normally negative, so subtracting it adds the part below the baseline. At
    // scale 0.02, ascent 800 and descent -200 give an ascent of 16 and a height of 20 pixels.
    m_height = static_cast<int>(std::ceil((ascent - descent) * m_scale));
    m_lineSkip = static_cast<int>(std::ceil((ascent - descent + lineGap) * m_scale));
}

StbTrueTypeFont::~StbTrueTypeFont() = default;

int StbTrueTypeFont::getLineSkip(int outline) const {
    // The outline takes room both above and below the line, hence twice; a negative one counts as
    // none.
    return m_lineSkip + 2 * std::max(outline, 0);
}

bool StbTrueTypeFont::hasGlyph(char32_t codePoint) const {
    // Index 0 is the font's glyph for missing characters.
    return stbtt_FindGlyphIndex(&m_file->info, static_cast<int>(codePoint)) != 0;
}

float StbTrueTypeFont::advanceOf(const std::u32string& codePoints) const {
    float pen = 0;
    int previous = 0;
    for (char32_t codePoint : codePoints) {
        int glyph = stbtt_FindGlyphIndex(&m_file->info, static_cast<int>(codePoint));
        // Kerning needs a pair, so it is left out for the first glyph and also after a missing
        // one, whose index is 0.
        if (previous != 0) {
            pen += stbtt_GetGlyphKernAdvance(&m_file->info, previous, glyph) * m_scale;
        }
        int advance = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&m_file->info, glyph, &advance, &leftBearing);
        pen += advance * m_scale;
        previous = glyph;
    }
    return pen;
}

int StbTrueTypeFont::measureWidth(const std::string& line, int outline) const {
    if (line.empty()) {
        return 0;
    }
    // Rounded up once for the whole line, not per glyph, just as `rasterise` does for its width.
    return static_cast<int>(std::ceil(advanceOf(Utf8::decode(line)))) + 2 * std::max(outline, 0);
}

// Works in two passes, because the mask's size is known only after every glyph has been placed:
// the first finds pen positions and boxes, the second draws. `margin` is empty room left on all
// four sides.
StbTrueTypeFont::Coverage StbTrueTypeFont::rasterise(const std::u32string& codePoints, int margin) const {
    const stbtt_fontinfo* info = &m_file->info;
    // Where each glyph goes: its bitmap box, relative to the baseline and to the pen.
    struct Placed {
        int glyph;
        float pen;
        int x0, y0, x1, y1;
    };
    std::vector<Placed> placed;
    float pen = 0;
    int previous = 0;
    // Heights here grow downwards from the baseline at 0, so the top is negative. Starting from
    // the font's own ascent and height keeps lines without tall glyphs equally high.
    int top = -m_ascent;
    int bottom = m_height - m_ascent;
    for (char32_t codePoint : codePoints) {
        int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(codePoint));
        if (previous != 0) {
            pen += stbtt_GetGlyphKernAdvance(info, previous, glyph) * m_scale;
        }
        Placed place{glyph, pen, 0, 0, 0, 0};
        // Only the pen's fraction goes into the box and the drawing; the whole pixels are added
        // when the glyph is copied. A pen at 12.25 draws with a shift of 0.25 and is placed from
        // column 12.
        stbtt_GetGlyphBitmapBoxSubpixel(info, glyph, m_scale, m_scale, pen - std::floor(pen), 0, &place.x0,
                                        &place.y0, &place.x1, &place.y1);
        // Blank glyphs such as a space have an empty box: nothing to draw, but the pen still moves
        // on below.
        if (place.x1 > place.x0 && place.y1 > place.y0) {
            // Glyphs reaching beyond the font's ascent or descent make the line taller, as in SDL2_ttf.
            top = std::min(top, place.y0);
            bottom = std::max(bottom, place.y1);
            placed.push_back(place);
        }
        int advance = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(info, glyph, &advance, &leftBearing);
        pen += advance * m_scale;
        previous = glyph;
    }
    Coverage coverage;
    coverage.width = static_cast<int>(std::ceil(pen)) + 2 * margin;
    coverage.height = bottom - top + 2 * margin;
    coverage.alpha.assign(static_cast<size_t>(coverage.width) * coverage.height, 0);
    // The baseline moves down by the part above it. With top -18, bottom 4 and margin 2, the mask
    // is 26 rows high and the baseline is row 20, so the tallest glyph starts at row 2.
    int baseline = margin - top;
    coverage.baseline = baseline;
    std::vector<unsigned char> glyphPixels;
    for (const Placed& place : placed) {
        int w = place.x1 - place.x0;
        int h = place.y1 - place.y0;
        glyphPixels.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmapSubpixel(info, glyphPixels.data(), w, h, w, m_scale, m_scale,
                                      place.pen - std::floor(place.pen), 0, place.glyph);
        int left = margin + static_cast<int>(std::floor(place.pen)) + place.x0;
        int row0 = baseline + place.y0;
        for (int row = 0; row < h; ++row) {
            int y = row0 + row;
            for (int column = 0; column < w; ++column) {
                int x = left + column;
                // The width counts advances only, so a glyph may lean out past the first or last
                // column; those pixels are cut off instead of being written outside the mask.
                if (x < 0 || x >= coverage.width || y < 0 || y >= coverage.height) {
                    continue;
                }
                // Neighbouring glyphs may overlap; the stronger coverage wins.
                uint8_t& target = coverage.alpha[static_cast<size_t>(y) * coverage.width + x];
                target = std::max(target, glyphPixels[static_cast<size_t>(row) * w + column]);
            }
        }
    }
    return coverage;
}

namespace {

/// The coverage grown by `radius` pixels all round, its edge smoothed over one pixel.
std::vector<uint8_t> grow(const std::vector<uint8_t>& alpha, int width, int height, int radius) {
    // Written to a separate buffer, as growing in place would let pixels already grown spread
    // further.
    std::vector<uint8_t> grown(alpha.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float best = 0;
            for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
                int sy = y + dy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                    int sx = x + dx;
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    uint8_t source = alpha[static_cast<size_t>(sy) * width + sx];
                    if (source == 0) {
                        continue;
                    }
                    // Coverage fades with distance around the radius. For radius 2, a source 1
                    // pixel away counts fully, one 2 away counts half and one 3 away not at all.
                    // The strongest single source wins, so overlapping ones do not add up.
                    float reach = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, source / 255.0f * reach);
                }
            }
            grown[static_cast<size_t>(y) * width + x] = toByte(best);
        }
    }
    return grown;
}

} // namespace

StbTrueTypeFont::Picture StbTrueTypeFont::render(const std::string& line, Color4B color, int outline,
                                                 Color4B outlineColor) const {
    if (line.empty()) {
        return {};
    }
    outline = std::max(outline, 0);
    // The outline width serves as the margin, since `grow` keeps the mask's size and would
    // otherwise have its edge cut off at the borders.
    Coverage text = rasterise(Utf8::decode(line), outline);
    std::vector<uint8_t> edge;
    if (outline > 0) {
        edge = grow(text.alpha, text.width, text.height, outline);
    }
    Picture picture;
    picture.width = text.width;
    picture.height = text.height;
    picture.baseline = text.baseline;
    picture.rgba.resize(text.alpha.size() * 4);
    for (size_t i = 0; i < text.alpha.size(); ++i) {
        // The text laid over its outline, both with straight alpha.
        float textAlpha = text.alpha[i] / 255.0f * (color.a / 255.0f);
        float edgeAlpha = edge.empty() ? 0.0f : edge[i] / 255.0f * (outlineColor.a / 255.0f);
        // The outline shows only through what the text leaves open: text 0.5 over edge 1.0 gives
        // 0.5 + 1.0 * 0.5 = 1.0.
        float alpha = textAlpha + edgeAlpha * (1 - textAlpha);
        uint8_t* out = &picture.rgba[i * 4];
        const uint8_t textRgb[3] = {color.r, color.g, color.b};
        const uint8_t edgeRgb[3] = {outlineColor.r, outlineColor.g, outlineColor.b};
        for (int k = 0; k < 3; ++k) {
            // Dividing by the combined alpha turns the weighted sum back into a straight colour.
            // In that example, a text channel of 255 over an edge channel of 0 gives 0.5, stored
            // as 128. Fully clear pixels take the text colour, which avoids dividing by zero.
            out[k] = alpha > 0 ? toByte((textRgb[k] * textAlpha + edgeRgb[k] * edgeAlpha * (1 - textAlpha)) /
                                        (255.0f * alpha))
                               : textRgb[k];
        }
        out[3] = toByte(alpha);
    }
    return picture;
}

} // namespace engine
