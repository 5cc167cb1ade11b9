#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

/// Draws the engine's quads into the page's WebGL (1.0) canvas, batched: one draw call per run of
/// quads of the same texture and blend mode, flushed on texture, blend or clip changes, when the
/// batch is full and at frame end. Blending is that of the SDL renderer (straight alpha; additive
/// adds colour times alpha and keeps the destination's alpha); vertex colours carry tint and
/// opacity, and the global opacity multiplies every alpha.
///
/// Corners are rounded to whole pixels as on the desktop's software renderer, so pictures drawn
/// at their own size stay sharp and the two renderers give the same picture. Quads wholly outside
/// the canvas (or the clip rectangle) are skipped. Textures are uploaded when first drawn and
/// again when their version changes; the decoded pixels of picture files are freed after upload.
///
/// The WebGL context must be current on the calling thread (the browser's main thread) for the
/// whole life of this object; its GL objects are deleted with it.
class WebGLRenderer : public Renderer {
public:
    /// Compiles the shader and makes the buffers in the current context; `isReady` tells whether
    /// that worked (it fails only when the context is lost or broken, which is logged).
    WebGLRenderer();
    ~WebGLRenderer() override;
    WebGLRenderer(const WebGLRenderer&) = delete;
    WebGLRenderer& operator=(const WebGLRenderer&) = delete;

    bool isReady() const { return m_program != 0; }

    /// The canvas's drawing buffer in pixels; the platform sets it whenever the canvas changes.
    void setOutputSize(Size pixels) { m_outputSize = pixels; }
    Size getOutputSize() const { return m_outputSize; }

    /// Also resets the clip rectangles (a frame left unbalanced is logged).
    void beginFrame(Color4B clearColor) override;
    /// Quads of a texture without pixels are skipped (its failure is logged once).
    void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) override;
    /// An empty intersection with the enclosing clip rectangle hides everything until the pop.
    void pushClipRect(const Rect& designRect) override;
    /// Unbalanced pops are logged and ignored.
    void popClipRect() override;
    /// Draws what is batched; the browser shows the picture when the frame's task ends.
    void endFrame() override;

    /// A texture of the canvas's size behind a framebuffer (nullptr, logged once, where the
    /// context cannot make one).
    std::unique_ptr<RenderTarget> createRenderTarget() override;
    bool canUseRenderTarget(const RenderTarget& target) const override;
    void beginRenderTarget(RenderTarget& target) override;
    void endRenderTarget() override;
    /// One unblended, unfiltered quad of the target's texture over the whole canvas.
    void drawRenderTarget(RenderTarget& target) override;

    /// Quads not drawn in this frame because they lay outside the canvas or the clip rectangle.
    size_t getQuadsSkippedThisFrame() const { return m_quadsSkippedThisFrame; }
    /// Draw calls made in this frame (one per flushed batch).
    size_t getDrawCallsThisFrame() const { return m_drawCallsThisFrame; }

private:
    struct TextureData;
    struct TextureRegistry;
    struct Target;
    /// One corner as the shader reads it: pixel position, texture coordinates, colour.
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    /// A rectangle in canvas pixels: left, top, right, bottom (y down).
    struct PixelRect {
        float x0, y0, x1, y1;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    };

    bool buildProgram();
    void flushBatch();
    void applyClip();
    PixelRect visibleArea() const;
    /// The GL texture of `texture` (uploaded now if needed); 0 when it has no pixels.
    unsigned textureFor(Texture* texture);
    void bindBlend(BlendMode blend);
    void clearToClearColor();
    /// `target` as this renderer's own target; nullptr when it is not one (or no longer usable).
    Target* ownTarget(const RenderTarget& target) const;

    unsigned m_program = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    /// 1 × 1 white: solid quads use it, so one shader draws everything.
    unsigned m_whiteTexture = 0;
    int m_viewSizeUniform = -1;

    Size m_outputSize{1, 1};
    size_t m_quadsSkippedThisFrame = 0;
    size_t m_drawCallsThisFrame = 0;
    std::vector<PixelRect> m_clipStack;
    /// The canvas's clip rectangles while a target is drawn into.
    std::vector<PixelRect> m_outputClipStack;
    bool m_drawingIntoTarget = false;
    bool m_targetsFailed = false;

    unsigned m_batchTexture = 0;
    BlendMode m_batchBlend = BlendMode::Alpha;
    /// The batch's texture is fully opaque.
    bool m_batchOpaque = false;
    std::vector<GpuVertex> m_batch;

    std::shared_ptr<TextureRegistry> m_textures;
};

} // namespace engine
