/*
 * Picks a font for each character and joins the results into one line. `fontFor` makes the choice,
 * `runsOf` groups neighbouring characters with the same font into runs, and `render` draws each
 * run with its own font and copies the pictures onto one canvas with a common baseline.
 * `measureWidth` adds up run widths in the same way that `render` moves its pen.
 */
#include "engine/label/FallbackFont.h"

#include "engine/label/Utf8.h"

#include <algorithm>

namespace engine {

FallbackFont::FallbackFont(std::shared_ptr<TrueTypeFont> main,
                           std::vector<std::shared_ptr<TrueTypeFont>> fallbacks)
    : m_main(std::move(main)) {
    for (std::shared_ptr<TrueTypeFont>& fallback : fallbacks) {
        // Dropping null entries here lets `fontFor` call each fallback without a check.
        if (fallback) {
            m_fallbacks.push_back(std::move(fallback));
        }
    }
}

// A taller fallback can make the picture from `render` higher, but it does not change the line
// skip.
int FallbackFont::getLineSkip(int outline) const {
    return m_main->getLineSkip(outline);
}

bool FallbackFont::hasGlyph(char32_t codePoint) const {
    // A font other than the main one is returned only if it has the glyph. The main font is also
    // the answer when no font has it, so it must be asked itself.
    return &fontFor(codePoint) != m_main.get() || m_main->hasGlyph(codePoint);
}

const TrueTypeFont& FallbackFont::fontFor(char32_t codePoint) const {
    // Spaces and line controls stay with the main font, so they never split a run of it.
    if (codePoint <= U' ' || m_main->hasGlyph(codePoint)) {
        return *m_main;
    }
    // The order of the list is the order of preference: the first font with the glyph wins.
    for (const std::shared_ptr<TrueTypeFont>& fallback : m_fallbacks) {
        if (fallback->hasGlyph(codePoint)) {
            return *fallback;
        }
    }
    return *m_main;
}

// With Hangul only in a fallback, "A한B" gives three runs: main, fallback, main. An empty line
// gives none. The runs point to fonts owned by this object.
std::vector<FallbackFont::Run> FallbackFont::runsOf(const std::string& line) const {
    std::vector<Run> runs;
    std::u32string current;
    const TrueTypeFont* currentFont = nullptr;
    for (char32_t codePoint : Utf8::decode(line)) {
        // Emoji variation selectors and joiners belong to the character before them.
        bool joins = codePoint == 0x200D || (codePoint >= 0xFE00 && codePoint <= 0xFE0F);
        // At the start of a line there is no character to join, so a joiner goes through `fontFor`
        // like any other.
        const TrueTypeFont* font = joins && currentFont != nullptr ? currentFont : &fontFor(codePoint);
        if (font != currentFont && !current.empty()) {
            runs.push_back({currentFont, Utf8::encode(current)});
            current.clear();
        }
        currentFont = font;
        current.push_back(codePoint);
    }
    if (!current.empty()) {
        runs.push_back({currentFont, Utf8::encode(current)});
    }
    return runs;
}

int FallbackFont::measureWidth(const std::string& line, int outline) const {
    std::vector<Run> runs = runsOf(line);
    if (runs.size() <= 1) {
        return m_main->measureWidth(line, outline);
    }
    // Each run's width holds the outline on both sides; the joined line holds it once.
    int margin = 2 * std::max(outline, 0);
    int width = margin;
    for (const Run& run : runs) {
        // With an outline of 2 the margin is 4, so runs 24 and 34 wide give 4 + 20 + 30 = 54.
        width += run.font->measureWidth(run.text, outline) - margin;
    }
    return width;
}

TrueTypeFont::Picture FallbackFont::render(const std::string& line, Color4B color, int outline,
                                           Color4B outlineColor) const {
    std::vector<Run> runs = runsOf(line);
    if (runs.size() == 1 && runs.front().font == m_main.get()) {
        return m_main->render(line, color, outline, outlineColor);
    }
    int margin = 2 * std::max(outline, 0);
    std::vector<Picture> pictures;
    std::vector<int> lefts;
    int pen = 0;
    int baseline = 0;
    int below = 0;
    for (const Run& run : runs) {
        pictures.push_back(run.font->render(run.text, color, outline, outlineColor));
        lefts.push_back(pen);
        // The next run starts one margin early, so that the outlines overlap: after a first run 24
        // wide with margin 4, the second starts at 20.
        pen += run.font->measureWidth(run.text, outline) - margin;
        baseline = std::max(baseline, pictures.back().baseline);
        below = std::max(below, pictures.back().height - pictures.back().baseline);
    }
    Picture joined;
    joined.baseline = baseline;
    // Height above and below the baseline is maximised separately. Baselines 20 and 24 with
    // heights 26 and 28 give 24 + 6 = 30, more than either picture.
    joined.height = baseline + below;
    for (size_t k = 0; k < pictures.size(); ++k) {
        // Taken from the pictures' right edges, not from the pen, so a picture wider than its
        // measured width still fits.
        joined.width = std::max(joined.width, lefts[k] + pictures[k].width);
    }
    joined.rgba.assign(static_cast<size_t>(joined.width) * static_cast<size_t>(joined.height) * 4, 0);
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Picture& run = pictures[k];
        // Never negative, since `baseline` is the largest of the runs' baselines.
        int top = baseline - run.baseline;
        for (int row = 0; row < run.height; ++row) {
            for (int column = 0; column < run.width; ++column) {
                const uint8_t* src = &run.rgba[(static_cast<size_t>(row) * run.width + column) * 4];
                uint8_t* dst =
                    &joined.rgba[(static_cast<size_t>(row + top) * joined.width + lefts[k] + column) * 4];
                // Neighbouring runs meet on their outlines; the more opaque pixel wins.
                if (src[3] > dst[3]) {
                    // Copies colour and alpha together without blending. The canvas starts fully
                    // transparent, and at equal alpha the earlier run stays.
                    std::copy(src, src + 4, dst);
                }
            }
        }
    }
    return joined;
}

} // namespace engine
