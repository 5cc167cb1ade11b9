#pragma once

#include "engine/label/TrueTypeFont.h"

#include <memory>
#include <vector>

namespace engine {

/// A font that draws each character with the first of its fonts that has a glyph for it, so one
/// line can mix scripts that no single font holds (a Japanese font, then Hangul, then symbols).
/// The first font is the main one: it decides the line skip, and it draws the characters that
/// none of the fonts has (as its box for a missing glyph). Runs of different fonts are laid side
/// by side on one baseline; a line that the main font draws whole is its picture unchanged.
class FallbackFont : public TrueTypeFont {
public:
    /// `main` must not be null; null fallbacks are left out.
    FallbackFont(std::shared_ptr<TrueTypeFont> main, std::vector<std::shared_ptr<TrueTypeFont>> fallbacks);

    int getLineSkip(int outline) const override;
    bool hasGlyph(char32_t codePoint) const override;
    int measureWidth(const std::string& line, int outline) const override;
    Picture render(const std::string& line, Color4B color, int outline, Color4B outlineColor) const override;

private:
    /// A stretch of a line drawn with one font (UTF-8).
    struct Run {
        const TrueTypeFont* font;
        std::string text;
    };

    const TrueTypeFont& fontFor(char32_t codePoint) const;
    std::vector<Run> runsOf(const std::string& line) const;

    std::shared_ptr<TrueTypeFont> m_main;
    std::vector<std::shared_ptr<TrueTypeFont>> m_fallbacks;
};

} // namespace engine
