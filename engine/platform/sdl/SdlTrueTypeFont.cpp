/*
 * Measures and rasterises single lines of text, with one open TTF_Font per object. The outline
 * width is state inside that font, and const methods change it, so calls on one object must not
 * overlap between threads. An outlined text is rendered twice, the thicker edge below and the
 * plain text above, and the two pictures are merged on the CPU.
 */
#include "engine/platform/sdl/SdlTrueTypeFont.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>

namespace engine {
namespace {

/// The surface converted to RGBA8888 rows without padding.
SdlTrueTypeFont::Picture toPicture(SDL_Surface* surface) {
    SdlTrueTypeFont::Picture picture;
    SdlSurfaceHandle rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    // A failed conversion gives a picture of no size, which blendOver passes over without touching
    // a pixel.
    if (!rgba) {
        return picture;
    }
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba.get());
    for (int row = 0; row < rgba->h; ++row) {
        // Surface rows may be padded, so the source advances by pitch and the target by width * 4.
        std::memcpy(picture.rgba.data() + static_cast<size_t>(row) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return picture;
}

/// Lays `top` over `bottom` at (x, y) with the usual "over" blending of straight alpha.
void blendOver(SdlTrueTypeFont::Picture& bottom, const SdlTrueTypeFont::Picture& top, int x, int y) {
    for (int row = 0; row < top.height; ++row) {
        int targetRow = row + y;
        if (targetRow < 0 || targetRow >= bottom.height) {
            continue;
        }
        for (int column = 0; column < top.width; ++column) {
            int targetColumn = column + x;
            if (targetColumn < 0 || targetColumn >= bottom.width) {
                continue;
            }
            const uint8_t* src = &top.rgba[(static_cast<size_t>(row) * top.width + column) * 4];
            uint8_t* dst = &bottom.rgba[(static_cast<size_t>(targetRow) * bottom.width + targetColumn) * 4];
            float srcAlpha = src[3] / 255.0f;
            float dstAlpha = dst[3] / 255.0f;
            // With straight alpha the colours are weighted by alpha and divided by the result's
            // alpha. White at alpha 51 (0.2) over opaque black gives outAlpha 1 and the value 51.
            float outAlpha = srcAlpha + dstAlpha * (1 - srcAlpha);
            // Both pixels are fully transparent; going on would divide by zero.
            if (outAlpha <= 0) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                float value = (src[k] * srcAlpha + dst[k] * dstAlpha * (1 - srcAlpha)) / outAlpha;
                // Adding 0.5 makes the truncating cast round to nearest.
                dst[k] = static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
            }
            dst[3] = static_cast<uint8_t>(std::clamp(outAlpha * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

} // namespace

std::shared_ptr<TrueTypeFont> SdlTrueTypeFont::load(const std::string& path, int pointSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error("font", "cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    // Sizes below 1 are raised to 1.
    TTF_Font* font = TTF_OpenFont(path.c_str(), std::max(pointSize, 1));
    if (font == nullptr) {
        log::error("font", "cannot open the font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<TrueTypeFont>(new SdlTrueTypeFont(font));
}

SdlTrueTypeFont::~SdlTrueTypeFont() {
    TTF_CloseFont(m_font);
}

// Changing the outline makes SDL_ttf discard its cached glyphs, so it is set only when it differs.
// The width holds until the next call with another one.
TTF_Font* SdlTrueTypeFont::withOutline(int outline) const {
    if (TTF_GetFontOutline(m_font) != outline) {
        TTF_SetFontOutline(m_font, outline);
    }
    return m_font;
}

int SdlTrueTypeFont::getLineSkip(int outline) const {
    // The outline adds its width above and below the line: a skip of 20 with outline 2 gives 24.
    // Negative outlines count as 0.
    return TTF_FontLineSkip(withOutline(0)) + 2 * std::max(outline, 0);
}

bool SdlTrueTypeFont::hasGlyph(char32_t codePoint) const {
    return TTF_GlyphIsProvided32(m_font, static_cast<Uint32>(codePoint)) != 0;
}

int SdlTrueTypeFont::measureWidth(const std::string& line, int outline) const {
    if (line.empty()) {
        return 0;
    }
    int width = 0;
    int height = 0;
    // Measured with the outline set, so the width includes the edge on both sides, like the
    // picture render makes.
    if (TTF_SizeUTF8(withOutline(std::max(outline, 0)), line.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

SdlTrueTypeFont::Picture SdlTrueTypeFont::render(const std::string& line, Color4B color, int outline,
                                                 Color4B outlineColor) const {
    // SDL_ttf treats text of zero width as an error, so without this a blank line would log a
    // warning.
    if (line.empty()) {
        return {};
    }
    SDL_Color textColor{color.r, color.g, color.b, color.a};
    SdlSurfaceHandle text(TTF_RenderUTF8_Blended(withOutline(0), line.c_str(), textColor));
    if (!text) {
        log::warn("font", "cannot render a text: %s", TTF_GetError());
        return {};
    }
    Picture picture = toPicture(text.get());
    // Read while the outline is still 0; the second rendering below changes the font.
    picture.baseline = TTF_FontAscent(m_font);
    if (outline <= 0) {
        return picture;
    }
    SDL_Color edgeColor{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
    SdlSurfaceHandle edge(TTF_RenderUTF8_Blended(withOutline(outline), line.c_str(), edgeColor));
    if (!edge) {
        // Without its edge the text is still readable, so the plain picture is returned, smaller
        // than the outlined one would be.
        return picture;
    }
    Picture combined = toPicture(edge.get());
    // The edge picture starts one outline width further out on each side. With an ascent of 16 and
    // outline 2 the baseline is 18, and the plain text is laid at (2, 2) to sit centred on its
    // edge.
    combined.baseline = picture.baseline + outline;
    blendOver(combined, picture, outline, outline);
    return combined;
}

} // namespace engine
