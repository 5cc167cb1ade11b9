#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/OpaqueBounds.h"
#include "engine/platform/sdl/QuadClipping.h"
#include "engine/platform/sdl/SdlScaledCopyCache.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace engine {
namespace {

/// Memory for the scaled pictures of the software renderer: at least this much, and more for
/// larger outputs, since pictures grow with the output. A late battle's crowd of bugs in all their
/// facings and sizes needs about 14 MB at 1136 × 639 and 34 MB at 1920 × 1080.
constexpr size_t SCALED_COPY_BUDGET = 32u << 20;
constexpr size_t SCALED_COPY_BYTES_PER_OUTPUT_PIXEL = 24;

/// Corners closer than this (in pixels) count as lying on one line.
constexpr float ALIGN_EPSILON = 0.01f;

/// The format the textures are kept in: the one SDL's software blitters and OpenGL's uploads
/// handle fastest, and the one the off-screen surfaces use.
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;

SDL_BlendMode sdlBlendMode(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

/// As sdlBlendMode; `opaque`: what is drawn has alpha 255 everywhere, so alpha blending would
/// only replace the pixels under it, which a plain copy does for less.
SDL_BlendMode sdlBlendMode(BlendMode blend, bool opaque) {
    return opaque && blend == BlendMode::Alpha ? SDL_BLENDMODE_NONE : sdlBlendMode(blend);
}

bool near(float a, float b) {
    return std::fabs(a - b) <= ALIGN_EPSILON;
}

/// A quad's corners in output pixels (y down), in the quad's corner order.
struct PixelQuad {
    Vec2 corners[4];

    float minX() const { return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
    float maxX() const { return std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
    float minY() const { return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
    float maxY() const { return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
};

PixelQuad toPixels(const AffineTransform& transform, const Quad& quad) {
    PixelQuad result;
    for (int i = 0; i < 4; ++i) {
        result.corners[i] = transform.apply(quad.corners[i].position);
    }
    return result;
}

/// How a quad lies on screen, as far as one SDL copy is concerned.
enum class QuadShape {
    /// An upright rectangle whose texture axes run along the screen's (possibly mirrored).
    Upright,
    /// An upright rectangle showing a sheet frame stored turned: the texture's u runs up or down
    /// the screen and v across.
    Transposed,
    /// Anything else (turned on screen, sheared): needs triangles.
    Other,
};

QuadShape shapeOf(const PixelQuad& pixels, const Quad& quad) {
    const Vec2* p = pixels.corners;
    const Vertex* v = quad.corners;
    // Corners: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    bool upright =
        near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[2].x) && near(p[1].x, p[3].x);
    if (!upright) {
        return QuadShape::Other;
    }
    if (v[0].texCoord.x == v[2].texCoord.x && v[1].texCoord.x == v[3].texCoord.x &&
        v[0].texCoord.y == v[1].texCoord.y && v[2].texCoord.y == v[3].texCoord.y) {
        return QuadShape::Upright;
    }
    if (v[0].texCoord.x == v[1].texCoord.x && v[2].texCoord.x == v[3].texCoord.x &&
        v[0].texCoord.y == v[2].texCoord.y && v[1].texCoord.y == v[3].texCoord.y) {
        return QuadShape::Transposed;
    }
    return QuadShape::Other;
}

/// True when a quad of geometry must be cut to the visible area (x0, y0, x1, y1 in pixels) before
/// SDL gets it.
bool needsCutting(const PixelQuad& pixels, float x0, float y0, float x1, float y1, bool software) {
    bool inside = pixels.minX() >= x0 && pixels.maxX() <= x1 && pixels.minY() >= y0 && pixels.maxY() <= y1;
    if (inside) {
        return false;
    }
    if (software) {
        // SDL's software renderer works on the whole of what it is given.
        return true;
    }
    // Accelerated renderers clip exactly and cheaply themselves; cutting ordinary quads at the
    // edge would only move their texture coordinates by rounding. Quads reaching farther out than
    // the visible area is wide (or high) are cut all the same, so that no size is too large.
    float width = x1 - x0;
    float height = y1 - y0;
    return pixels.minX() < x0 - width || pixels.maxX() > x1 + width || pixels.minY() < y0 - height ||
           pixels.maxY() > y1 + height;
}

bool hasOneColor(const Quad& quad) {
    return quad.corners[0].color == quad.corners[1].color && quad.corners[0].color == quad.corners[2].color &&
           quad.corners[0].color == quad.corners[3].color;
}

/// A rectangle of output pixels from its edges, rounded to whole pixels; coordinates far beyond
/// any output are held at a billion pixels, so that absurd quads cannot overflow.
PixelBox pixelBoxOf(float left, float top, float right, float bottom) {
    auto whole = [](float value) { return static_cast<int>(std::clamp(std::round(value), -1e9f, 1e9f)); };
    return {whole(left), whole(top), whole(right) - whole(left), whole(bottom) - whole(top)};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w);
    int y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

ClipVertex toClipVertex(const SDL_Vertex& vertex) {
    return {vertex.position.x,     vertex.position.y,     vertex.tex_coord.x,    vertex.tex_coord.y,
            float(vertex.color.r), float(vertex.color.g), float(vertex.color.b), float(vertex.color.a)};
}

SDL_Vertex toSdlVertex(const ClipVertex& corner) {
    auto channel = [](float value) { return static_cast<Uint8>(std::clamp(std::lround(value), 0L, 255L)); };
    return {{corner.x, corner.y},
            {channel(corner.r), channel(corner.g), channel(corner.b), channel(corner.a)},
            {corner.u, corner.v}};
}

SDL_Rect toSdlRect(const PixelBox& box) {
    return {box.x, box.y, box.w, box.h};
}

uint8_t scaledAlpha(uint8_t alpha, float opacity) {
    return static_cast<uint8_t>(std::clamp(alpha * opacity + 0.5f, 0.0f, 255.0f));
}

bool isOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        if (rgba[alpha] != 255) {
            return false;
        }
    }
    return !rgba.empty();
}

} // namespace

/// The SDL texture made for one engine texture, kept in the texture's renderer-data slot.
struct SdlRenderer::TextureData : Texture::RendererData {
    std::weak_ptr<TextureRegistry> registry;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t version = 0;
    bool antiAlias = true;
    bool failed = false;
    // What SDL was last told, so that unchanged state costs no call.
    Color4B modulation{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    /// Where the picture is not transparent (accelerated renderers leave the rest out).
    OpaqueBounds opaqueBounds;
    /// Every texel is fully opaque (a floor's tiles): drawn at full opacity with alpha blending,
    /// the picture replaces what lies under it, so it is copied without blending, which costs
    /// less and gives the same pixels.
    bool opaque = false;

    ~TextureData() override;
};

/// The textures an SdlRenderer has made, and the scaled pictures made of them (software renderer
/// only). Texture data outliving the renderer finds the registry gone and leaves the (already
/// destroyed) SDL texture alone.
struct SdlRenderer::TextureRegistry {
    std::unordered_set<TextureData*> live;
    std::unordered_set<Target*> targets;
    std::unique_ptr<SdlScaledCopyCache> scaledCopies;

    void forgetScaledCopies(SDL_Texture* texture) const {
        if (scaledCopies && texture) {
            scaledCopies->forget(texture);
        }
    }
};

SdlRenderer::TextureData::~TextureData() {
    if (auto owner = registry.lock()) {
        owner->live.erase(this);
        owner->forgetScaledCopies(texture);
        if (texture) {
            SDL_DestroyTexture(texture);
        }
    }
}

/// A target texture as large as the output was when it was made.
struct SdlRenderer::Target : RenderTarget {
    std::weak_ptr<TextureRegistry> registry;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;

    ~Target() override {
        if (auto owner = registry.lock()) {
            owner->targets.erase(this);
            SDL_DestroyTexture(texture);
        }
    }
};

/// Geometry waiting to be drawn with one SDL_RenderGeometry call.
struct SdlRenderer::Batch {
    TextureData* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    /// The pieces of the quad being added (kept to spare an allocation per quad).
    std::vector<Quad> pieces;

    bool empty() const { return vertices.empty(); }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool presentOnEndFrame)
    : m_renderer(renderer), m_presentOnEndFrame(presentOnEndFrame),
      m_textures(std::make_shared<TextureRegistry>()), m_batch(std::make_unique<Batch>()) {
    SDL_RendererInfo info{};
    if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) {
        m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        m_backendName = info.name ? info.name : "";
        if (m_software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) {
            m_textures->scaledCopies = std::make_unique<SdlScaledCopyCache>(m_renderer, SCALED_COPY_BUDGET);
        }
    } else {
        log::error("render", "no usable SDL renderer: %s", SDL_GetError());
    }
    int w = 0;
    int h = 0;
    if (m_renderer && SDL_GetRendererOutputSize(m_renderer, &w, &h) == 0) {
        m_outputSize = {static_cast<float>(w), static_cast<float>(h)};
    }
}

SdlRenderer::~SdlRenderer() {
    m_textures->scaledCopies.reset();
    for (Target* target : m_textures->targets) {
        SDL_DestroyTexture(target->texture);
        target->texture = nullptr;
    }
    for (TextureData* data : m_textures->live) {
        SDL_DestroyTexture(data->texture);
        data->texture = nullptr;
    }
}

SdlRenderer::DrawPath SdlRenderer::getActiveDrawPath() const {
    if (m_requestedPath != DrawPath::Automatic) {
        return m_requestedPath;
    }
    return m_software ? DrawPath::Copies : DrawPath::Geometry;
}

void SdlRenderer::beginFrame(Color4B clearColor) {
    m_quadsThisFrame = 0;
    m_quadsSkippedThisFrame = 0;
    if (!m_clipStack.empty()) {
        log::warn("render", "%zu clip rectangles were still pushed at the start of a frame",
                  m_clipStack.size());
        m_clipStack.clear();
    }
    if (m_renderer == nullptr) {
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_outputSize = {static_cast<float>(w), static_cast<float>(h)};
    m_clearColor = clearColor;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    clearToClearColor();
    if (m_textures->scaledCopies) {
        m_textures->scaledCopies->setByteBudget(
            std::max(SCALED_COPY_BUDGET,
                     static_cast<size_t>(w) * static_cast<size_t>(h) * SCALED_COPY_BYTES_PER_OUTPUT_PIXEL));
        m_textures->scaledCopies->setOutputPixels(w * h);
    }
}

void SdlRenderer::clearToClearColor() {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::endFrame() {
    if (m_drawingIntoTarget) {
        log::warn("render", "a render target was still drawn into at the end of the frame");
        endRenderTarget();
    }
    flushBatch();
    if (m_textures->scaledCopies) {
        m_textures->scaledCopies->endFrame();
    }
    if (!m_clipStack.empty()) {
        log::warn("render", "%zu clip rectangles were not popped by the end of the frame",
                  m_clipStack.size());
        m_clipStack.clear();
        applyClip();
    }
    if (m_renderer == nullptr) {
        return;
    }
    if (m_presentOnEndFrame) {
        SDL_RenderPresent(m_renderer);
    } else {
        // SDL queues draw commands; the picture is finished when the frame is.
        SDL_RenderFlush(m_renderer);
    }
}

std::unique_ptr<RenderTarget> SdlRenderer::createRenderTarget() {
    if (m_renderer == nullptr || m_targetsFailed || m_drawingIntoTarget || m_outputSize.width <= 0 ||
        m_outputSize.height <= 0) {
        return nullptr;
    }
    auto target = std::make_unique<Target>();
    target->width = static_cast<int>(m_outputSize.width);
    target->height = static_cast<int>(m_outputSize.height);
    target->texture = SDL_CreateTexture(m_renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, target->width,
                                        target->height);
    if (target->texture == nullptr) {
        // Drawing goes on directly; asking again every frame would only repeat the failure.
        log::warn("render", "cannot make a %d x %d render target, drawing directly: %s", target->width,
                  target->height, SDL_GetError());
        m_targetsFailed = true;
        return nullptr;
    }
    // Copied texel for pixel, replacing the output's pixels.
    SDL_SetTextureScaleMode(target->texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(target->texture, SDL_BLENDMODE_NONE);
    target->registry = m_textures;
    m_textures->targets.insert(target.get());
    return target;
}

SdlRenderer::Target* SdlRenderer::ownTarget(const RenderTarget& target) const {
    auto* own = dynamic_cast<Target*>(const_cast<RenderTarget*>(&target));
    if (own == nullptr || own->texture == nullptr || own->registry.lock() != m_textures ||
        own->width != static_cast<int>(m_outputSize.width) ||
        own->height != static_cast<int>(m_outputSize.height)) {
        return nullptr;
    }
    return own;
}

bool SdlRenderer::canUseRenderTarget(const RenderTarget& target) const {
    return ownTarget(target) != nullptr;
}

void SdlRenderer::beginRenderTarget(RenderTarget& target) {
    Target* own = ownTarget(target);
    if (own == nullptr || m_drawingIntoTarget) {
        log::warn("render", "cannot draw into a render target of another renderer or output size, or "
                            "while drawing into one");
        return;
    }
    flushBatch();
    if (SDL_SetRenderTarget(m_renderer, own->texture) != 0) {
        log::warn("render", "cannot draw into a render target: %s", SDL_GetError());
        return;
    }
    m_drawingIntoTarget = true;
    m_outputClipStack.swap(m_clipStack);
    m_clipStack.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    clearToClearColor();
}

void SdlRenderer::endRenderTarget() {
    if (!m_drawingIntoTarget) {
        log::warn("render", "endRenderTarget without a matching beginRenderTarget");
        return;
    }
    flushBatch();
    SDL_SetRenderTarget(m_renderer, nullptr);
    m_drawingIntoTarget = false;
    m_clipStack.swap(m_outputClipStack);
    m_outputClipStack.clear();
    applyClip();
}

void SdlRenderer::drawRenderTarget(RenderTarget& target) {
    Target* own = ownTarget(target);
    if (own == nullptr || m_drawingIntoTarget || visibleArea().isEmpty()) {
        return;
    }
    flushBatch();
    SDL_Rect whole{0, 0, own->width, own->height};
    SDL_RenderCopy(m_renderer, own->texture, nullptr, &whole);
    ++m_quadsThisFrame;
}

void SdlRenderer::pushClipRect(const Rect& designRect) {
    flushBatch();
    Rect pixels = m_designToPixels.applyToRect(designRect);
    PixelRect rect{std::round(pixels.getMinX()), std::round(pixels.getMinY()), std::round(pixels.getMaxX()),
                   std::round(pixels.getMaxY())};
    PixelRect outer = visibleArea();
    rect = {std::max(rect.x0, outer.x0), std::max(rect.y0, outer.y0), std::min(rect.x1, outer.x1),
            std::min(rect.y1, outer.y1)};
    if (rect.isEmpty()) {
        rect.x1 = rect.x0;
        rect.y1 = rect.y0;
    }
    m_clipStack.push_back(rect);
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (m_clipStack.empty()) {
        log::warn("render", "popClipRect without a matching pushClipRect");
        return;
    }
    flushBatch();
    m_clipStack.pop_back();
    applyClip();
}

PixelBox SdlRenderer::visibleBox() const {
    PixelRect area = visibleArea();
    return pixelBoxOf(area.x0, area.y0, area.x1, area.y1);
}

SdlRenderer::PixelRect SdlRenderer::visibleArea() const {
    return m_clipStack.empty() ? PixelRect{0, 0, m_outputSize.width, m_outputSize.height}
                               : m_clipStack.back();
}

void SdlRenderer::applyClip() {
    if (m_renderer == nullptr) {
        return;
    }
    if (m_clipStack.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const PixelRect& clip = m_clipStack.back();
    // An empty clip draws nothing (drawQuads skips everything), whatever SDL makes of it.
    SDL_Rect rect{static_cast<int>(clip.x0), static_cast<int>(clip.y0),
                  std::max(static_cast<int>(clip.x1 - clip.x0), 0),
                  std::max(static_cast<int>(clip.y1 - clip.y0), 0)};
    SDL_RenderSetClipRect(m_renderer, &rect);
}

void SdlRenderer::drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) {
    if (m_renderer == nullptr || quads == nullptr || count == 0) {
        return;
    }
    if (visibleArea().isEmpty()) {
        m_quadsSkippedThisFrame += count;
        return;
    }
    if (getActiveDrawPath() == DrawPath::Copies) {
        drawCopies(texture, quads, count, blend);
    } else {
        drawGeometry(texture, quads, count, blend);
    }
}

void SdlRenderer::drawCopies(Texture* texture, const Quad* quads, size_t count, BlendMode blend) {
    TextureData* data = nullptr;
    if (texture) {
        data = textureDataFor(texture);
        if (data == nullptr) {
            return;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        PixelQuad pixels = toPixels(m_designToPixels, quad);
        QuadShape shape = shapeOf(pixels, quad);
        if (shape == QuadShape::Other || !hasOneColor(quad) || (shape == QuadShape::Transposed && !data)) {
            // Pictures turned on screen and gradients need triangles.
            drawGeometry(texture, &quad, 1, blend);
            flushBatch();
            continue;
        }
        drawCopy(data, quad, pixels.corners, shape == QuadShape::Transposed, blend);
    }
}

void SdlRenderer::drawCopy(TextureData* data, const Quad& quad, const Vec2 (&pixels)[4], bool transposed,
                           BlendMode blend) {
    const Vec2* p = pixels;
    // Whole pixels: SDL cuts fractions off, and a 64-pixel quad measured as 63.99998 would be
    // stretched through SDL's far slower scaling blit. Rounded edges also leave no seams between
    // neighbouring tiles.
    PixelBox screen = pixelBoxOf(std::min(p[0].x, p[1].x), std::min(p[0].y, p[2].y), std::max(p[0].x, p[1].x),
                                 std::max(p[0].y, p[2].y));
    PixelBox visible = visibleBox();
    if (screen.x >= visible.x + visible.w || screen.y >= visible.y + visible.h ||
        screen.x + screen.w <= visible.x || screen.y + screen.h <= visible.y || screen.w <= 0 ||
        screen.h <= 0) {
        ++m_quadsSkippedThisFrame;
        return;
    }
    Color4B color = quad.corners[0].color;
    color.a = scaledAlpha(color.a, m_globalOpacity);
    if (color.a == 0) {
        ++m_quadsSkippedThisFrame;
        return;
    }
    ++m_quadsThisFrame;
    if (data == nullptr) {
        bool opaque = color.a == 255 && blend == BlendMode::Alpha;
        SDL_SetRenderDrawBlendMode(m_renderer, opaque ? SDL_BLENDMODE_NONE : sdlBlendMode(blend));
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_Rect fill = toSdlRect(intersect(screen, visible));
        SDL_RenderFillRect(m_renderer, &fill);
        return;
    }
    const Vertex* v = quad.corners;
    float u0 = std::min({v[0].texCoord.x, v[1].texCoord.x, v[2].texCoord.x});
    float u1 = std::max({v[0].texCoord.x, v[1].texCoord.x, v[2].texCoord.x});
    float v0 = std::min({v[0].texCoord.y, v[1].texCoord.y, v[2].texCoord.y});
    float v1 = std::max({v[0].texCoord.y, v[1].texCoord.y, v[2].texCoord.y});
    int sourceX = static_cast<int>(std::lround(u0 * data->width));
    int sourceY = static_cast<int>(std::lround(v0 * data->height));
    PixelBox source{sourceX, sourceY, static_cast<int>(std::lround(u1 * data->width)) - sourceX,
                    static_cast<int>(std::lround(v1 * data->height)) - sourceY};
    if (source.w <= 0 || source.h <= 0) {
        return;
    }
    bool leftIsCorner0 = p[0].x < p[1].x;
    bool topIsCorner2 = p[2].y < p[0].y;
    CopyAxes axes;
    axes.turned = transposed;
    if (!transposed) {
        // Mirrored when the corner drawn on the left (top) shows the right (bottom) of the picture.
        axes.mirroredX = leftIsCorner0 != (v[0].texCoord.x < v[1].texCoord.x);
        axes.mirroredY = topIsCorner2 != (v[2].texCoord.y < v[0].texCoord.y);
    } else {
        // Turned a quarter clockwise, the picture's u runs down the screen and its v to the left;
        // mirroring u or v first gives the other three cases.
        float topU = topIsCorner2 ? v[2].texCoord.x : v[0].texCoord.x;
        float bottomU = topIsCorner2 ? v[0].texCoord.x : v[2].texCoord.x;
        float leftV = leftIsCorner0 ? v[0].texCoord.y : v[1].texCoord.y;
        float rightV = leftIsCorner0 ? v[1].texCoord.y : v[0].texCoord.y;
        axes.mirroredX = topU > bottomU;
        axes.mirroredY = leftV < rightV;
    }
    if (drawScaledCopy(*data, source, screen, axes, color, blend)) {
        return;
    }
    std::optional<CopyRects> clipped = clipCopy({screen, source}, axes, visible);
    if (!clipped) {
        return;
    }
    int flip = (axes.mirroredX ? SDL_FLIP_HORIZONTAL : 0) | (axes.mirroredY ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect sourceRect = toSdlRect(clipped->source);
    const PixelBox& on = clipped->screen;
    SDL_FRect destination{float(on.x), float(on.y), float(on.w), float(on.h)};
    if (transposed) {
        // SDL turns the destination rectangle about its centre, so it gets the screen
        // rectangle's sides swapped.
        float centreX = destination.x + destination.w * 0.5f;
        float centreY = destination.y + destination.h * 0.5f;
        destination = {centreX - destination.h * 0.5f, centreY - destination.w * 0.5f, destination.h,
                       destination.w};
    }
    setTextureState(*data, color, blend, color.a == 255);
    if (!transposed && flip == 0) {
        // A plain copy takes SDL's shortest path.
        SDL_Rect whole = toSdlRect(on);
        SDL_RenderCopy(m_renderer, data->texture, &sourceRect, &whole);
        return;
    }
    SDL_RenderCopyExF(m_renderer, data->texture, &sourceRect, &destination, transposed ? 90 : 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderer::drawScaledCopy(TextureData& data, const PixelBox& source, const PixelBox& screen,
                                 CopyAxes axes, Color4B color, BlendMode blend) {
    SdlScaledCopyCache* cache = m_textures->scaledCopies.get();
    Color3B tint{color.r, color.g, color.b};
    bool tinted = tint != Color3B{255, 255, 255};
    bool plain = source.w == screen.w && source.h == screen.h && !axes.mirroredX && !axes.mirroredY;
    if (cache == nullptr || (plain && !tinted) || axes.turned || !cache->fits(screen.w, screen.h)) {
        return false;
    }
    SdlScaledCopyCache::Key key{data.texture,
                                source,
                                screen.w,
                                screen.h,
                                (axes.mirroredX ? SDL_FLIP_HORIZONTAL : 0) |
                                    (axes.mirroredY ? SDL_FLIP_VERTICAL : 0),
                                tint};
    const SdlScaledCopyCache::Picture* picture = cache->find(key);
    Color3B modulation{255, 255, 255};
    if (picture == nullptr && tinted && !plain) {
        // No tinted picture (yet): the untinted one, tinted as it is drawn.
        key.tint = {255, 255, 255};
        picture = cache->find(key);
        modulation = tint;
    }
    if (picture == nullptr) {
        return false;
    }
    // The picture is the whole quad as it lies on screen: cutting it to its visible part and to
    // the visible area is exact.
    const PixelBox& part = picture->visible;
    PixelBox onScreen{screen.x + part.x, screen.y + part.y, part.w, part.h};
    std::optional<CopyRects> clipped =
        part.w > 0 && part.h > 0 ? clipCopy({onScreen, part}, {}, visibleBox()) : std::nullopt;
    if (clipped) {
        SDL_Rect sourceRect = toSdlRect(clipped->source);
        SDL_Rect destination = toSdlRect(clipped->screen);
        SDL_SetTextureBlendMode(picture->texture, sdlBlendMode(blend, data.opaque && color.a == 255));
        SDL_SetTextureColorMod(picture->texture, modulation.r, modulation.g, modulation.b);
        SDL_SetTextureAlphaMod(picture->texture, color.a);
        SDL_RenderCopy(m_renderer, picture->texture, &sourceRect, &destination);
    }
    return true;
}

void SdlRenderer::drawGeometry(Texture* texture, const Quad* quads, size_t count, BlendMode blend) {
    TextureData* data = nullptr;
    if (texture) {
        data = textureDataFor(texture);
        if (data == nullptr) {
            return;
        }
    }
    if (!m_batch->empty() && (m_batch->texture != data || m_batch->blend != blend)) {
        flushBatch();
    }
    m_batch->texture = data;
    m_batch->blend = blend;
    for (size_t i = 0; i < count; ++i) {
        if (m_software || data == nullptr) {
            addGeometry(data, quads[i], blend);
            continue;
        }
        // Without a GPU every pixel of a quad costs; the transparent margins of sprite frames
        // (and the clear middles of large pictures) are left out. The software renderer copies
        // whole frames, which cost it nothing extra.
        std::vector<Quad>& pieces = m_batch->pieces;
        pieces.clear();
        data->opaqueBounds.cut(quads[i], pieces);
        if (pieces.empty()) {
            ++m_quadsSkippedThisFrame;
        }
        for (const Quad& piece : pieces) {
            addGeometry(data, piece, blend);
        }
    }
}

void SdlRenderer::addGeometry(TextureData* data, const Quad& quad, BlendMode blend) {
    PixelRect visible = visibleArea();
    PixelQuad pixels = toPixels(m_designToPixels, quad);
    if (pixels.minX() >= visible.x1 || pixels.minY() >= visible.y1 || pixels.maxX() <= visible.x0 ||
        pixels.maxY() <= visible.y0) {
        ++m_quadsSkippedThisFrame;
        return;
    }
    if (m_software && data && hasOneColor(quad) && shapeOf(pixels, quad) == QuadShape::Transposed) {
        // SDL's software renderer draws two triangles that form an upright rectangle as one
        // copy and loses the quarter turn of the texture coordinates on the way.
        flushBatch();
        drawCopy(data, quad, pixels.corners, true, blend);
        return;
    }
    ++m_quadsThisFrame;
    SDL_Vertex corners[4];
    for (int corner = 0; corner < 4; ++corner) {
        const Vertex& vertex = quad.corners[corner];
        Vec2 at = pixels.corners[corner];
        if (m_software) {
            // SDL's software renderer draws upright rectangles of triangles as copies that
            // cut fractions off (a quad 63.99998 pixels wide comes out 63, and slowly).
            at = {std::round(at.x), std::round(at.y)};
        }
        corners[corner].position = {at.x, at.y};
        corners[corner].color = {vertex.color.r, vertex.color.g, vertex.color.b,
                                 scaledAlpha(vertex.color.a, m_globalOpacity)};
        corners[corner].tex_coord = {vertex.texCoord.x, vertex.texCoord.y};
    }
    // Two triangles: bottom-left, bottom-right, top-left and top-left, bottom-right, top-right.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    if (!needsCutting(pixels, visible.x0, visible.y0, visible.x1, visible.y1, m_software)) {
        int first = static_cast<int>(m_batch->vertices.size());
        m_batch->vertices.insert(m_batch->vertices.end(), corners, corners + 4);
        for (int index : order) {
            m_batch->indices.push_back(first + index);
        }
        return;
    }
    // Only the visible part of each triangle reaches SDL.
    for (int triangle = 0; triangle < 2; ++triangle) {
        ClipVertex cut[3];
        for (int k = 0; k < 3; ++k) {
            cut[k] = toClipVertex(corners[order[triangle * 3 + k]]);
        }
        appendFan(clipTriangle(cut, visibleBox()));
    }
}

void SdlRenderer::appendFan(const ClipPolygon& polygon) {
    int first = static_cast<int>(m_batch->vertices.size());
    for (int k = 0; k < polygon.count; ++k) {
        m_batch->vertices.push_back(toSdlVertex(polygon.corners[k]));
    }
    for (int k = 1; k + 1 < polygon.count; ++k) {
        m_batch->indices.insert(m_batch->indices.end(), {first, first + k, first + k + 1});
    }
}

void SdlRenderer::flushBatch() {
    if (m_batch->empty()) {
        return;
    }
    if (!visibleArea().isEmpty()) {
        SDL_Texture* sdlTexture = nullptr;
        if (m_batch->texture) {
            // The vertex colours carry tint and opacity; the texture itself must not modulate.
            bool fullOpacity = std::all_of(m_batch->vertices.begin(), m_batch->vertices.end(),
                                           [](const SDL_Vertex& vertex) { return vertex.color.a == 255; });
            setTextureState(*m_batch->texture, {255, 255, 255, 255}, m_batch->blend, fullOpacity);
            sdlTexture = m_batch->texture->texture;
        } else {
            SDL_SetRenderDrawBlendMode(m_renderer, sdlBlendMode(m_batch->blend));
        }
        SDL_RenderGeometry(m_renderer, sdlTexture, m_batch->vertices.data(),
                           static_cast<int>(m_batch->vertices.size()), m_batch->indices.data(),
                           static_cast<int>(m_batch->indices.size()));
    }
    // The texture and blend mode stay: drawGeometry may go on filling the batch with them.
    m_batch->vertices.clear();
    m_batch->indices.clear();
}

void SdlRenderer::setTextureState(TextureData& data, Color4B modulation, BlendMode blend, bool fullOpacity) {
    SDL_BlendMode sdlBlend = sdlBlendMode(blend, data.opaque && fullOpacity);
    if (modulation.r != data.modulation.r || modulation.g != data.modulation.g ||
        modulation.b != data.modulation.b) {
        SDL_SetTextureColorMod(data.texture, modulation.r, modulation.g, modulation.b);
    }
    if (modulation.a != data.modulation.a) {
        SDL_SetTextureAlphaMod(data.texture, modulation.a);
    }
    data.modulation = modulation;
    if (sdlBlend != data.blend) {
        SDL_SetTextureBlendMode(data.texture, sdlBlend);
        data.blend = sdlBlend;
    }
}

SdlRenderer::TextureData* SdlRenderer::textureDataFor(Texture* texture) {
    auto* data = static_cast<TextureData*>(texture->getRendererData());
    // Compared by owner, without locking the weak pointer: that would take and give back a
    // reference with atomic operations at every sprite.
    bool ours = data != nullptr && !data->registry.owner_before(m_textures) &&
                !m_textures.owner_before(data->registry);
    if (!ours) {
        // Made by another renderer (or none yet): this renderer needs its own SDL texture. The
        // replaced data frees the other renderer's texture.
        auto fresh = std::make_unique<TextureData>();
        fresh->registry = m_textures;
        data = fresh.get();
        m_textures->live.insert(data);
        texture->setRendererData(std::move(fresh));
    }
    if (data->version == texture->getVersion()) {
        if (data->texture && data->antiAlias != texture->isAntiAlias()) {
            data->antiAlias = texture->isAntiAlias();
            SDL_SetTextureScaleMode(data->texture,
                                    data->antiAlias ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        return data->failed ? nullptr : data;
    }

    // Upload (again): the picture is new or has changed.
    flushBatch();
    m_textures->forgetScaledCopies(data->texture);
    data->version = texture->getVersion();
    data->failed = true;
    const std::vector<uint8_t>& rgba = texture->getPixels();
    int w = texture->getPixelsWide();
    int h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        log::error("render", "texture %s has no pixels to draw", texture->getPath().c_str());
        return nullptr;
    }
    if (data->texture == nullptr || data->width != w || data->height != h) {
        if (data->texture) {
            SDL_DestroyTexture(data->texture);
        }
        data->texture = SDL_CreateTexture(m_renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STATIC, w, h);
        if (data->texture == nullptr) {
            log::error("render", "cannot make a %d x %d texture for %s: %s", w, h, texture->getPath().c_str(),
                       SDL_GetError());
            return nullptr;
        }
        data->width = w;
        data->height = h;
        data->modulation = {255, 255, 255, 255};
        data->blend = SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(data->texture, SDL_BLENDMODE_BLEND);
    }
    std::vector<uint8_t> converted(static_cast<size_t>(w) * h * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, TEXTURE_FORMAT, converted.data(),
                          w * 4) != 0 ||
        SDL_UpdateTexture(data->texture, nullptr, converted.data(), w * 4) != 0) {
        log::error("render", "cannot upload texture %s: %s", texture->getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    data->antiAlias = texture->isAntiAlias();
    SDL_SetTextureScaleMode(data->texture, data->antiAlias ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    data->opaqueBounds = m_software ? OpaqueBounds() : OpaqueBounds(w, h, rgba);
    data->opaque = isOpaque(rgba);
    data->failed = false;
    texture->releasePixels();
    return data;
}

RgbaImage SdlRenderer::readPixels() {
    flushBatch();
    RgbaImage image;
    int w = 0;
    int h = 0;
    if (m_renderer == nullptr || SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        log::error("render", "cannot read the picture back: no output");
        return image;
    }
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        log::error("render", "cannot read the picture back: %s", SDL_GetError());
        image.pixels.clear();
        return image;
    }
    image.width = w;
    image.height = h;
    return image;
}

} // namespace engine
