#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/sdl/QuadClipping.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// Scaled and mirrored pictures of texture rectangles, made once and drawn many times, for SDL's
/// software renderer. That renderer stretches (and mirrors) a scaled or mirrored copy into a
/// fresh surface every time it is drawn, which makes such copies several times dearer than plain
/// ones; sprites drawn at a scale that does not change (bugs, items) are thus stretched once here
/// and then drawn as plain copies.
///
/// A picture is made by SDL itself, with the same stretch it uses for a direct copy, into a
/// target texture of the destination's size; blending it unscaled onto the screen gives the very
/// pixels a direct copy gives. A picture may also carry a steady tint: SDL's blending of a tinted
/// copy is several times slower than of a plain one, and a tinted picture blended plainly gives
/// the same pixels. Pictures not drawn for a while are dropped, and the least recently drawn go
/// first when the cache holds more than its budget.
class SdlScaledCopyCache {
public:
    /// What a picture shows: `source` of `texture`, stretched to `width × height`, mirrored by
    /// `flip` (an SDL_RendererFlip) and multiplied by `tint`.
    struct Key {
        SDL_Texture* texture = nullptr;
        PixelBox source;
        int width = 0;
        int height = 0;
        int flip = 0;
        Color3B tint{255, 255, 255};

        bool operator==(const Key& other) const;
    };

    /// A kept picture and where it is not fully transparent (pixels of the picture): the rest
    /// need not be blended at all.
    struct Picture {
        SDL_Texture* texture = nullptr;
        PixelBox visible;
        size_t bytes = 0;
        uint64_t lastDrawn = 0;
    };

    /// Pictures larger than this many pixels are not kept (huge quads are drawn clipped instead),
    /// unless the output is larger: a picture stretched over the whole screen is worth keeping.
    static constexpr int MAX_PICTURE_PIXELS = 256 * 256;
    /// A picture not drawn for this many frames is dropped.
    static constexpr uint64_t IDLE_FRAMES = 120;

    /// `renderer` must be SDL's software renderer and outlive the cache; `byteBudget` bounds the
    /// memory the pictures take.
    SdlScaledCopyCache(SDL_Renderer* renderer, size_t byteBudget);
    ~SdlScaledCopyCache();
    SdlScaledCopyCache(const SdlScaledCopyCache&) = delete;
    SdlScaledCopyCache& operator=(const SdlScaledCopyCache&) = delete;

    /// True when a copy of this size is worth keeping.
    bool fits(int width, int height) const;
    /// The picture for `key`, made now when needed; nullptr when SDL cannot make it (the caller
    /// draws directly). A tinted picture is only made when the same one was asked for in the
    /// frame before: tints that change every frame (fades, flashes) would fill the cache with
    /// pictures drawn once; until then the caller tints the untinted picture. Making a picture
    /// draws into another target, so the caller's clip rectangle is restored afterwards. The
    /// picture's blend mode and modulation are the caller's to set before each copy.
    const Picture* find(const Key& key);
    /// Drops every picture made of `texture` (it is being destroyed or changed).
    void forget(SDL_Texture* texture);
    /// Counts a frame and drops idle pictures, and the least recently drawn while over budget.
    void endFrame();

    /// Takes effect at the next endFrame.
    void setByteBudget(size_t bytes) { m_byteBudget = bytes; }
    /// Pictures up to this many pixels are kept (at least MAX_PICTURE_PIXELS).
    void setOutputPixels(int pixels) { m_maxPicturePixels = std::max(pixels, MAX_PICTURE_PIXELS); }
    size_t getBytes() const { return m_bytes; }
    size_t getPictureCount() const { return m_pictures.size(); }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    /// The picture for `key` drawn into a new target texture, and where it is not transparent;
    /// nullptr when SDL cannot.
    SDL_Texture* make(const Key& key, PixelBox& visible);
    /// Where `picture` (`width × height`, the render target now) is not fully transparent.
    PixelBox visiblePartOf(int width, int height) const;
    void drop(std::unordered_map<Key, Picture, KeyHash>::iterator it);

    SDL_Renderer* m_renderer;
    size_t m_byteBudget;
    int m_maxPicturePixels = MAX_PICTURE_PIXELS;
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
    std::unordered_map<Key, Picture, KeyHash> m_pictures;
    /// Tinted pictures asked for but not made, in this frame and in the one before.
    std::unordered_set<Key, KeyHash> m_tintsAskedNow;
    std::unordered_set<Key, KeyHash> m_tintsAskedBefore;
};

} // namespace engine
