#pragma once

#include "engine/base/RefPtr.h"
#include "engine/debug/TextSource.h"
#include "engine/label/TextAlignment.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TrueTypeFont;

/// A text drawn with a TrueType font (through SDL2_ttf), rendered into a texture.
///
/// Font names map to font files: a file under the resource folder "fonts/" named after the font
/// ("fonts/<name>.ttf", ".otf" or ".ttc"); for "HiraKakuProN-W6" and other Japanese names without
/// a file, the installed IPA Gothic or Noto CJK font; for any other name, a default font.
/// Characters the font lacks are drawn with the first fallback font that has them
/// (`setFallbackFonts`), so names in any script show. The
/// text (UTF-8, "\n" for line breaks) is drawn in the text colour, over an outline of the given
/// width in the outline colour when one is enabled. Without dimensions the content size is the
/// text block; with dimensions it is the dimensions, the text is wrapped to their width and
/// placed in them by the horizontal and vertical alignment. The node colour and opacity tint the
/// rendered picture like any node's.
///
/// The size is measured at once (also headless, without a renderer); the picture is rendered
/// again on the first draw after a change, at the picture density (`FileUtils`), so the text is
/// as sharp as the pictures on a dense screen. A font that cannot be opened leaves the label empty
/// with one log line.
class SystemLabel : public Node, public TextSource {
public:
    /// `dimensions` {0, 0} means the size of the text. Never nullptr.
    static SystemLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                               TextVAlignment vAlignment = TextVAlignment::Top);

    SystemLabel();
    ~SystemLabel() override;
    bool initWithFont(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    std::string getString() const override { return m_text; }

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }

    /// Colour of the letters (white by default); the node colour tints on top of it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }
    /// Draws an outline `width` points wide around the letters, under them.
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    int getOutlineWidth() const { return m_outlineWidth; }
    const Color4B& getOutlineColor() const { return m_outlineColor; }

    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    /// Lines wider than `width` points are cut short and end in "…" (0: no limit). For texts that
    /// must not run into their neighbours whatever they hold, such as other players' names.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    /// The font file the font name maps to, or "" when none is found. Each name is looked up
    /// once and remembered until `forgetFontFiles`.
    static std::string findFontFile(const std::string& fontName);
    /// Looks every name up again on next use (the resource root changed).
    static void forgetFontFiles();
    /// Fonts for the characters a label's font lacks, tried in this order: the files these names
    /// map to in the resource folder "fonts/" (as a label's font name does; a name without a file
    /// is skipped), then the installed fonts of wide coverage that are there (Noto CJK, Symbola,
    /// DejaVu Sans). Labels created afterwards use them.
    static void setFallbackFonts(std::vector<std::string> fontNames);
    /// The fallback font files, in the order they are tried.
    static std::vector<std::string> getFallbackFontFiles();
    /// Called when a label is given a letter that none of its fonts has (so that fonts holding
    /// more letters can be fetched); no one is told when unset.
    static void setMissingLetterHandler(std::function<void()> handler);
    /// The font files changed (more arrived, or a file now holds more letters): every label looks
    /// its fonts up again, reopens them and measures and renders its text again before it is
    /// next drawn.
    static void fontFilesChanged();

    /// The rendered picture, rendered now if a change is pending; nullptr for an empty text or
    /// an unusable font.
    Texture* getTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// Opens the font and measures the text; the picture waits for the next draw.
    void refresh();
    /// Tells the missing-letter handler when the font lacks one of the text's letters.
    void reportMissingLetters() const;
    /// The outline's width in pixels of the label's density.
    int outlinePixels() const;

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Color4B m_textColor{255, 255, 255, 255};
    Color4B m_outlineColor{0, 0, 0, 255};
    int m_outlineWidth = 0;
    Size m_dimensions;
    float m_maxLineWidth = 0;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;

    /// Pixels per point of the rendered picture: the picture density at the last change.
    float m_density = 1;
    std::shared_ptr<TrueTypeFont> m_font;
    std::vector<std::string> m_lines;
    Size m_textSize;
    RefPtr<Texture> m_texture;
    bool m_pictureDirty = true;
    /// The font files' generation (`fontFilesChanged`) the text was measured with.
    unsigned m_fontGeneration = 0;
};

} // namespace engine
