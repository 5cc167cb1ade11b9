#pragma once

#include "engine/platform/sdl/QuadClipping.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

/// Draws the engine's quads with an SDL_Renderer (a window's or an off-screen surface's).
///
/// Engine textures are uploaded to SDL textures when first drawn and again when their version
/// changes; the decoded pixels of picture files are released after the upload. Design points
/// are mapped to pixels with the design-to-pixel transform, the global opacity multiplies every
/// alpha, and quads wholly outside the output (or the current clip rectangle) are skipped.
///
/// The draw path suits the SDL renderer it runs on: on SDL's software renderer one copy per
/// upright quad, mirrored or showing a sheet frame stored turned (quads turned on screen and
/// gradients go through geometry), snapped to whole pixels; on accelerated renderers (OpenGL) one
/// geometry batch per run of quads of the same texture and blend mode. The textures and the
/// picture stay on the calling thread's SDL renderer; use one SdlRenderer from one thread.
class SdlRenderer : public Renderer {
public:
    enum class DrawPath {
        /// Copies on the software renderer, geometry batches elsewhere.
        Automatic,
        /// One SDL_RenderCopyExF per axis-aligned quad.
        Copies,
        /// Batches for SDL_RenderGeometry, flushed on texture, blend or clip changes and at frame end.
        Geometry,
    };

    /// `renderer` must stay alive until this object is destroyed; the SDL textures this object
    /// makes are destroyed with it. With `presentOnEndFrame`, endFrame shows the picture (a
    /// window); without, the picture stays in the output for `readPixels` (off-screen targets).
    SdlRenderer(SDL_Renderer* renderer, bool presentOnEndFrame);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Also resets the clip rectangles (a frame left unbalanced is logged).
    void beginFrame(Color4B clearColor) override;
    /// Quads of a texture without pixels are skipped (its failure is logged once).
    void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) override;
    /// An empty intersection with the enclosing clip rectangle hides everything until the pop.
    void pushClipRect(const Rect& designRect) override;
    /// Unbalanced pops are logged and ignored.
    void popClipRect() override;
    /// Draws what is batched and presents the picture, or (off-screen) finishes it.
    void endFrame() override;

    /// A target texture of the output's size (nullptr, logged once, where SDL has none).
    std::unique_ptr<RenderTarget> createRenderTarget() override;
    bool canUseRenderTarget(const RenderTarget& target) const override;
    void beginRenderTarget(RenderTarget& target) override;
    void endRenderTarget() override;
    /// One unblended copy of the target's texture onto the whole output, texel for pixel.
    void drawRenderTarget(RenderTarget& target) override;

    /// Forces a draw path (benchmarks and tests); Automatic by default.
    void setDrawPath(DrawPath path) { m_requestedPath = path; }
    /// The path used for drawing: Copies or Geometry, never Automatic.
    DrawPath getActiveDrawPath() const;
    /// True on SDL's software renderer.
    bool isSoftware() const { return m_software; }
    /// SDL's name of the renderer: "software", "opengl", …
    const std::string& getBackendName() const { return m_backendName; }
    /// Size of the output in pixels, as of the last beginFrame (or construction).
    Size getOutputSize() const { return m_outputSize; }
    /// Quads not drawn in this frame because they lay outside the output or the clip rectangle.
    size_t getQuadsSkippedThisFrame() const { return m_quadsSkippedThisFrame; }

    /// The output's pixels as drawn so far (pending batches are drawn first); read before the
    /// picture is presented (a window's picture is undefined after present). Empty (and one log
    /// line) when SDL cannot read it.
    RgbaImage readPixels();

    SDL_Renderer* getSdlRenderer() const { return m_renderer; }

private:
    struct TextureData;
    struct TextureRegistry;
    struct Batch;
    struct Target;
    /// A rectangle in output pixels: left, top, right, bottom (y down).
    struct PixelRect {
        float x0, y0, x1, y1;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    };

    void drawCopies(Texture* texture, const Quad* quads, size_t count, BlendMode blend);
    /// One quad with one copy, cut to the visible area; `pixels` are its corners in output pixels.
    void drawCopy(TextureData* data, const Quad& quad, const Vec2 (&pixels)[4], bool transposed,
                  BlendMode blend);
    /// A scaled, mirrored or tinted copy through the software renderer's kept pictures; false when the
    /// copy is not one for them (the caller copies directly).
    bool drawScaledCopy(TextureData& data, const PixelBox& source, const PixelBox& screen, CopyAxes axes,
                        Color4B color, BlendMode blend);
    void drawGeometry(Texture* texture, const Quad* quads, size_t count, BlendMode blend);
    /// One quad into the batch (cut to the visible area where needed).
    void addGeometry(TextureData* data, const Quad& quad, BlendMode blend);
    /// Adds a clipped triangle's polygon to the batch as a fan.
    void appendFan(const ClipPolygon& polygon);
    void flushBatch();
    void applyClip();
    /// Clears the output (or the target being drawn into) to the frame's clear colour.
    void clearToClearColor();
    /// `target` as this renderer's own target; nullptr when it is not one (or no longer usable).
    Target* ownTarget(const RenderTarget& target) const;
    /// The clip rectangle in force (the whole output without one).
    PixelRect visibleArea() const;
    PixelBox visibleBox() const;
    /// The SDL side of `texture`, uploaded now if needed; nullptr when it has no pixels.
    TextureData* textureDataFor(Texture* texture);
    /// `fullOpacity`: everything drawn with this state has alpha 255 after tint and opacity.
    void setTextureState(TextureData& data, Color4B modulation, BlendMode blend, bool fullOpacity);

    SDL_Renderer* m_renderer;
    bool m_presentOnEndFrame;
    bool m_software = false;
    std::string m_backendName;
    DrawPath m_requestedPath = DrawPath::Automatic;
    Size m_outputSize;
    size_t m_quadsSkippedThisFrame = 0;

    /// Clip rectangles, innermost last.
    std::vector<PixelRect> m_clipStack;
    /// The output's clip rectangles while a target is drawn into.
    std::vector<PixelRect> m_outputClipStack;
    bool m_drawingIntoTarget = false;
    bool m_targetsFailed = false;

    std::shared_ptr<TextureRegistry> m_textures;
    std::unique_ptr<Batch> m_batch;
};

} // namespace engine
