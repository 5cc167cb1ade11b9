/*
 * Lays out text in a bitmap font and draws it as textured quads. Changes to text, font, alignment
 * or width go through `layout`, which breaks the text into lines, places each glyph in the label's
 * space, sorts the glyphs by page and sets the content size. `draw` does no layout of its own: it
 * turns the stored glyphs into world-space quads and relies on the page order to send each page in
 * one call.
 */
#include "engine/label/Label.h"

#include "engine/label/LineBreaker.h"
#include "engine/label/Utf8.h"

#include <algorithm>

namespace engine {

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    auto* label = new Label();
    return autoreleaseOrDelete(label, label->initWithBMFont(fntFile, text, alignment, maxLineWidth));
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

// Sets the fields directly so that `layout` runs once, after all of them are in place. A null font
// does not count as failure; only `Node::init` can make this return false.
bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           float maxLineWidth) {
    if (!Node::init()) {
        return false;
    }
    m_fontFile = fntFile;
    m_font = BitmapFont::get(fntFile);
    m_text = text;
    m_alignment = alignment;
    m_maxLineWidth = std::max(maxLineWidth, 0.0f);
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    layout();
}

// Has no shortcut for an unchanged path, so calling it again after `BitmapFont::clearCache` picks
// up a freshly read font.
void Label::setBMFontFilePath(const std::string& fntFile) {
    m_fontFile = fntFile;
    m_font = BitmapFont::get(fntFile);
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    m_alignment = alignment;
    layout();
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = std::max(width, 0.0f);
    layout();
}

void Label::layout() {
    // Cleared before the font check, so a label that loses its font does not keep the old glyphs.
    m_glyphs.clear();
    m_lineCount = 0;
    if (!m_font) {
        setContentSize({m_maxLineWidth, 0});
        return;
    }
    const BitmapFont& font = *m_font;
    // Must add up advances and kerning just as the placement loop below does, or wrapping and
    // alignment would not match what is drawn. Advances 10 and 12 with a kerning of -2 give 20. A
    // missing glyph adds nothing and leaves `previous` alone, so its neighbours are kerned as a
    // pair.
    auto measure = [&font](std::u32string_view run) {
        float width = 0;
        char32_t previous = 0;
        for (char32_t c : run) {
            if (const BitmapFont::Glyph* glyph = font.findGlyph(c)) {
                width += font.getKerning(previous, c) + glyph->advance;
                previous = c;
            }
        }
        return width;
    };
    std::vector<std::u32string> lines =
        LineBreaker::breakLines(Utf8::decode(m_text), m_maxLineWidth, measure);
    m_lineCount = lines.size();

    float blockWidth = m_maxLineWidth;
    std::vector<float> lineWidths;
    for (const std::u32string& line : lines) {
        lineWidths.push_back(measure(line));
        // A set maximum width fixes the block width, even if each line is shorter; otherwise the
        // widest line decides.
        if (m_maxLineWidth <= 0) {
            blockWidth = std::max(blockWidth, lineWidths.back());
        }
    }
    float lineHeight = font.getLineHeight();
    float blockHeight = lineHeight * static_cast<float>(lines.size());

    for (size_t row = 0; row < lines.size(); ++row) {
        // In a block 200 wide, a line of 150 leaves 50: the pen starts at 0 for left, 25 for
        // centre and 50 for right.
        float slack = blockWidth - lineWidths[row];
        float pen = m_alignment == TextHAlignment::Left     ? 0
                    : m_alignment == TextHAlignment::Center ? slack * 0.5f
                                                            : slack;
        // The label's y axis points up, so the first row is at the top: three lines of height 20
        // have their tops at 60, 40 and 20.
        float lineTop = blockHeight - lineHeight * static_cast<float>(row);
        char32_t previous = 0;
        for (char32_t c : lines[row]) {
            const BitmapFont::Glyph* glyph = font.findGlyph(c);
            if (glyph == nullptr) {
                continue;
            }
            pen += font.getKerning(previous, c);
            previous = c;
            Texture* page = font.getPage(glyph->page);
            // Only the picture is skipped here. The pen still advances below, which is how a space
            // without a picture keeps its width.
            if (page != nullptr && glyph->rect.size.width > 0 && glyph->rect.size.height > 0) {
                Size pageSize = page->getContentSize();
                // Keeps the divisions below from dividing by zero.
                float pageWidth = pageSize.width > 0 ? pageSize.width : 1;
                float pageHeight = pageSize.height > 0 ? pageSize.height : 1;
                PlacedGlyph placed;
                placed.page = glyph->page;
                placed.local =
                    Rect(pen + glyph->offset.x, lineTop - glyph->offset.y - glyph->rect.size.height,
                         glyph->rect.size.width, glyph->rect.size.height);
                placed.textureCoords =
                    Rect(glyph->rect.origin.x / pageWidth, glyph->rect.origin.y / pageHeight,
                         glyph->rect.size.width / pageWidth, glyph->rect.size.height / pageHeight);
                m_glyphs.push_back(placed);
            }
            pen += glyph->advance;
        }
    }
    // Glyphs of one page are drawn with one call; keep the text's order within a page.
    std::stable_sort(m_glyphs.begin(), m_glyphs.end(),
                     [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.page < b.page; });
    setContentSize({blockWidth, blockHeight});
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // `layout` leaves no glyphs when the font is null, so `m_font` is set whenever the loop below
    // uses it.
    if (m_glyphs.empty()) {
        return;
    }
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) {
        return;
    }
    size_t start = 0;
    while (start < m_glyphs.size()) {
        int page = m_glyphs[start].page;
        m_scratch.clear();
        size_t end = start;
        // The glyph at `start` always matches its own page, so each pass moves forward. Pages 0,
        // 0, 1 give two calls, with two quads and one.
        for (; end < m_glyphs.size() && m_glyphs[end].page == page; ++end) {
            const Rect& r = m_glyphs[end].local;
            const Rect& uv = m_glyphs[end].textureCoords;
            Quad quad;
            // Corners run bottom left, bottom right, top left, top right. Texture y grows
            // downwards while the label's y grows upwards, so the bottom corners take the larger
            // texture y.
            quad.corners[0] = {
                nodeToWorld.apply({r.getMinX(), r.getMinY()}), {uv.getMinX(), uv.getMaxY()}, color};
            quad.corners[1] = {
                nodeToWorld.apply({r.getMaxX(), r.getMinY()}), {uv.getMaxX(), uv.getMaxY()}, color};
            quad.corners[2] = {
                nodeToWorld.apply({r.getMinX(), r.getMaxY()}), {uv.getMinX(), uv.getMinY()}, color};
            quad.corners[3] = {
                nodeToWorld.apply({r.getMaxX(), r.getMaxY()}), {uv.getMaxX(), uv.getMinY()}, color};
            m_scratch.push_back(quad);
        }
        // `m_scratch` is refilled for the next page, so the pointer passed here holds these quads
        // only until then.
        renderer.drawQuads(m_font->getPage(page), m_scratch.data(), m_scratch.size(), BlendMode::Alpha);
        start = end;
    }
}

} // namespace engine
