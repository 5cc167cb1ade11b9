#pragma once

#include "engine/base/RefPtr.h"
#include "engine/debug/TextSource.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/TextAlignment.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

/// A text drawn with a bitmap font (BMFont text format).
///
/// The text is UTF-8; "\n" starts a new line. With a maximum line width, lines are wrapped at
/// spaces, and between any two characters of Japanese (or other) text without spaces; a word
/// longer than the width is broken between its characters. Lines are aligned left, centred or
/// right across the text block. The content size is the text block: as wide as the maximum
/// line width when one is set, else as wide as the widest line, and as tall as the number of
/// lines times the font's line height. The anchor point is the centre by default. Colour and
/// opacity tint the glyphs like any node's. Characters the font lacks are skipped (one log line
/// per character and font). A font file that cannot be read leaves the label empty (logged);
/// it never fails to be created.
class Label : public Node, public TextSource {
public:
    /// A label in the font `fntFile` (resource-relative). `maxLineWidth` 0 means no wrapping.
    /// Never nullptr: with an unreadable font the label shows nothing.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left, float maxLineWidth = 0);

    Label();
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        float maxLineWidth);

    void setString(const std::string& text);
    std::string getString() const override { return m_text; }

    /// Switches to another font file; an unreadable one leaves the label empty (logged).
    void setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_fontFile; }
    /// nullptr when the font file could not be read.
    BitmapFont* getFont() const { return m_font.get(); }

    void setAlignment(TextHAlignment alignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment); }
    TextHAlignment getHorizontalAlignment() const { return m_alignment; }

    /// 0 turns wrapping off.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }

    /// Number of lines after wrapping (an empty text has none).
    size_t getLineCount() const { return m_lineCount; }
    /// Glyphs laid out (skipped characters and spaces without a picture are not counted).
    size_t getGlyphCount() const { return m_glyphs.size(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// One glyph in the label's space: where it is drawn and which part of which page it shows.
    struct PlacedGlyph {
        Rect local;
        Rect textureCoords;
        int page = 0;
    };

    void layout();

    std::string m_fontFile;
    RefPtr<BitmapFont> m_font;
    std::string m_text;
    TextHAlignment m_alignment = TextHAlignment::Left;
    float m_maxLineWidth = 0;
    size_t m_lineCount = 0;
    std::vector<PlacedGlyph> m_glyphs;
    std::vector<Quad> m_scratch;
};

} // namespace engine
