/*
 * Keeps the results of stretched, mirrored or tinted copies in target textures and hands them out
 * by key. A lookup either refreshes the frame stamp of a kept picture or draws a new one and reads
 * it back to find its visible box. endFrame advances the counter those stamps are compared with,
 * shifts the notes about awaited tints by one frame and evicts. It has to run once per frame:
 * without it no tinted picture would get made and no picture would leave for age or budget.
 */
#include "engine/platform/sdl/SdlScaledCopyCache.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {
namespace {

/// The pictures' pixel format: the textures' own, so that SDL stretches without converting.
constexpr Uint32 PICTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;

/// The renderer's clip rectangle, put back when the object goes.
class ClipKeeper {
public:
    // The flag is kept beside the rectangle because an enabled empty clip hides everything, while
    // no clip hides nothing; the rectangle alone could not tell them apart.
    explicit ClipKeeper(SDL_Renderer* renderer) : m_renderer(renderer) {
        m_enabled = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer, &m_clip);
    }
    ~ClipKeeper() { SDL_RenderSetClipRect(m_renderer, m_enabled ? &m_clip : nullptr); }
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;

private:
    SDL_Renderer* m_renderer;
    SDL_Rect m_clip{};
    bool m_enabled = false;
};

} // namespace

bool SdlScaledCopyCache::Key::operator==(const Key& other) const {
    return texture == other.texture && source == other.source && width == other.width &&
           height == other.height && flip == other.flip && tint == other.tint;
}

size_t SdlScaledCopyCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<const void*>()(key.texture);
    // The tint is packed into one int, so {255, 128, 0} enters as 16744448. Multiplying before
    // each XOR makes the order count, so swapped width and height normally hash differently.
    for (int value : {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height, key.flip,
                      (key.tint.r << 16) | (key.tint.g << 8) | key.tint.b}) {
        hash = hash * 1000003u ^ std::hash<int>()(value);
    }
    return hash;
}

SdlScaledCopyCache::SdlScaledCopyCache(SDL_Renderer* renderer, size_t byteBudget)
    : m_renderer(renderer), m_byteBudget(byteBudget) {}

SdlScaledCopyCache::~SdlScaledCopyCache() {
    for (auto& entry : m_pictures) {
        SDL_DestroyTexture(entry.second.texture);
    }
}

bool SdlScaledCopyCache::fits(int width, int height) const {
    // Dividing the limit instead of multiplying the sides avoids int overflow. With a limit of
    // 65536 and a height of 300 the quotient is 218, so a width of 218 passes (65400 pixels) and
    // 219 does not. The zero test comes first and protects the division.
    return width > 0 && height > 0 && width <= m_maxPicturePixels / height;
}

const SdlScaledCopyCache::Picture* SdlScaledCopyCache::find(const Key& key) {
    auto it = m_pictures.find(key);
    if (it != m_pictures.end()) {
        it->second.lastDrawn = m_frame;
        return &it->second;
    }
    // A new tint is only noted here. endFrame turns the note into one of the frame before, so the
    // same key asked for in frames 7 and 8 gets its picture in 8, while one asked for in 7 and 9
    // starts over. White skips the wait.
    if (key.tint != Color3B{255, 255, 255} && !m_tintsAskedBefore.count(key)) {
        m_tintsAskedNow.insert(key);
        return nullptr;
    }
    PixelBox visible;
    SDL_Texture* picture = make(key, visible);
    if (picture == nullptr) {
        return nullptr;
    }
    // Four bytes per pixel: a 100 x 50 picture counts as 20000. The budget is not checked here, so
    // m_bytes can exceed it until endFrame.
    size_t bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
    m_bytes += bytes;
    // Elements of an unordered_map do not move when it grows, so this pointer survives later
    // additions; it is good until forget or endFrame drops the picture.
    return &m_pictures.emplace(key, Picture{picture, visible, bytes, m_frame}).first->second;
}

SDL_Texture* SdlScaledCopyCache::make(const Key& key, PixelBox& visible) {
    if (!fits(key.width, key.height)) {
        return nullptr;
    }
    SDL_Texture* picture =
        SDL_CreateTexture(m_renderer, PICTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (picture == nullptr) {
        log::warn("render", "cannot keep a %d x %d scaled picture: %s", key.width, key.height,
                  SDL_GetError());
        return nullptr;
    }
    // The source's picture with its tint, replacing whatever the new texture holds: no blending
    // and no other modulation while it is copied. The caller's settings of the source come back
    // after.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_GetTextureBlendMode(key.texture, &blend);
    SDL_GetTextureColorMod(key.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.texture, &a);
    SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(key.texture, key.tint.r, key.tint.g, key.tint.b);
    SDL_SetTextureAlphaMod(key.texture, 255);
    bool made = false;
    {
        // Declared before the target changes and destroyed after it is put back, so the clip is
        // restored on the caller's target and not on the picture.
        ClipKeeper clip(m_renderer);
        // Pictures can be made while the renderer draws into a target of its own.
        SDL_Texture* drawingInto = SDL_GetRenderTarget(m_renderer);
        if (SDL_SetRenderTarget(m_renderer, picture) == 0) {
            SDL_Rect source{key.source.x, key.source.y, key.source.w, key.source.h};
            // The null destination means the whole target, which has the key's size; that is what
            // stretches the source.
            made = SDL_RenderCopyEx(m_renderer, key.texture, &source, nullptr, 0, nullptr,
                                    static_cast<SDL_RendererFlip>(key.flip)) == 0;
            if (made) {
                // Reading back works on the current render target, so this must happen before the
                // caller's target returns.
                visible = visiblePartOf(key.width, key.height);
            }
            SDL_SetRenderTarget(m_renderer, drawingInto);
        }
    }
    // Reached on failure too, since the caller may go on to draw the source directly with these
    // settings.
    SDL_SetTextureBlendMode(key.texture, blend);
    SDL_SetTextureColorMod(key.texture, r, g, b);
    SDL_SetTextureAlphaMod(key.texture, a);
    if (!made) {
        log::warn("render", "cannot draw a %d x %d scaled picture: %s", key.width, key.height,
                  SDL_GetError());
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    return picture;
}

PixelBox SdlScaledCopyCache::visiblePartOf(int width, int height) const {
    PixelBox whole{0, 0, width, height};
    std::vector<Uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_RenderReadPixels(m_renderer, nullptr, PICTURE_FORMAT, pixels.data(), width * 4) != 0) {
        // Taking the whole picture as visible costs only blending time; nothing is cut off.
        return whole;
    }
    // The bounds start inside out, so the first visible pixel sets all four. Visible columns 2 to
    // 5 and rows 3 to 4 give the box {2, 3, 4, 2}.
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const Uint32* row = &pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Still inside out: no pixel had any alpha, and the empty box tells the caller there is
    // nothing to blend.
    if (right < left) {
        return {0, 0, 0, 0};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

// Keys hold the texture's address, which a later texture may get again. A picture or tint note
// left behind would then match the wrong texture, so both sets and the map are searched.
void SdlScaledCopyCache::forget(SDL_Texture* texture) {
    for (auto* asked : {&m_tintsAskedNow, &m_tintsAskedBefore}) {
        std::erase_if(*asked, [texture](const Key& key) { return key.texture == texture; });
    }
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        // Erasing invalidates only the erased iterator, so the next one is taken before drop.
        auto next = std::next(it);
        if (it->first.texture == texture) {
            drop(it);
        }
        it = next;
    }
}

void SdlScaledCopyCache::drop(std::unordered_map<Key, Picture, KeyHash>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    m_bytes -= it->second.bytes;
    m_pictures.erase(it);
}

void SdlScaledCopyCache::endFrame() {
    ++m_frame;
    std::swap(m_tintsAskedBefore, m_tintsAskedNow);
    m_tintsAskedNow.clear();
    bool overBudget = m_bytes > m_byteBudget;
    // Within budget the sweep runs only every IDLE_FRAMES frames, so an idle picture can outlive
    // the limit: one last drawn in frame 1 is 119 old at frame 120, stays, and goes at frame 240.
    if (!overBudget && m_frame % IDLE_FRAMES != 0) {
        return;
    }
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        auto next = std::next(it);
        if (m_frame - it->second.lastDrawn > IDLE_FRAMES) {
            drop(it);
        }
        it = next;
    }
    if (m_bytes <= m_byteBudget) {
        return;
    }
    // Still over budget: the least recently drawn go first.
    std::vector<std::pair<uint64_t, Key>> byAge;
    // The keys are copied out so that dropping entries does not disturb the walk.
    byAge.reserve(m_pictures.size());
    for (const auto& entry : m_pictures) {
        byAge.emplace_back(entry.second.lastDrawn, entry.first);
    }
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Stops as soon as the total fits. With a budget of 1000 and pictures of 600, 500 and 300
    // bytes, oldest first, dropping the first leaves 800 and the others stay.
    for (const auto& [lastDrawn, key] : byAge) {
        if (m_bytes <= m_byteBudget) {
            break;
        }
        drop(m_pictures.find(key));
    }
}

} // namespace engine
