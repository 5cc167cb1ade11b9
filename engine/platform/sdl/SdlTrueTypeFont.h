#pragma once

#include "engine/label/TrueTypeFont.h"

struct _TTF_Font; // NOLINT(bugprone-reserved-identifier): SDL2_ttf's own name

namespace engine {

/// A TrueType font rasterised by SDL2_ttf. Outlines are drawn as SDL2_ttf's outlined glyphs under
/// the plain ones.
class SdlTrueTypeFont : public TrueTypeFont {
public:
    /// The loader for `TrueTypeFont::setLoader`: opens `path` at `pointSize` (starting SDL_ttf
    /// when needed); nullptr with a log line when it cannot.
    static std::shared_ptr<TrueTypeFont> load(const std::string& path, int pointSize);

    ~SdlTrueTypeFont() override;
    SdlTrueTypeFont(const SdlTrueTypeFont&) = delete;
    SdlTrueTypeFont& operator=(const SdlTrueTypeFont&) = delete;

    int getLineSkip(int outline) const override;
    bool hasGlyph(char32_t codePoint) const override;
    int measureWidth(const std::string& line, int outline) const override;
    Picture render(const std::string& line, Color4B color, int outline, Color4B outlineColor) const override;

private:
    explicit SdlTrueTypeFont(_TTF_Font* font) : m_font(font) {}
    /// SDL2_ttf keeps the outline width in the font; every use sets the one it needs.
    _TTF_Font* withOutline(int outline) const;

    _TTF_Font* m_font;
};

} // namespace engine
