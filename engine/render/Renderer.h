#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Texture;

/// One corner of a drawn quad: position in design points (world space, y up), texture
/// coordinates in 0…1 (v grows downwards, as in the image file) and the colour that multiplies
/// the texture (tint and opacity, not premultiplied).
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

/// The four corners of a quad: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex corners[4];
};

enum class BlendMode { Alpha, Additive };

/// A picture as large as a renderer's output that the renderer draws into instead of the output
/// and then copies onto the output pixel for pixel. Made by one renderer and only usable by it.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
};

/// Draws textured and solid quads. Implementations decide how: one copy per sprite where the
/// renderer is fastest that way (SDL's software renderer), batched geometry elsewhere (OpenGL).
/// Draw calls arrive in painter's order and must be drawn in that order.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame and clears it to `clearColor`.
    virtual void beginFrame(Color4B clearColor) = 0;
    /// Draws `count` quads of one texture (nullptr: solid colour from the vertex colours).
    virtual void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) = 0;
    /// Limits drawing to a design-space rectangle until the matching pop; clips nest.
    virtual void pushClipRect(const Rect& designRect) = 0;
    virtual void popClipRect() = 0;
    /// Finishes the frame (flushes batches, presents or keeps the picture).
    virtual void endFrame() = 0;

    /// A picture of the output's current size to draw into; nullptr where the renderer has none
    /// (then everything is drawn directly).
    virtual std::unique_ptr<RenderTarget> createRenderTarget() { return nullptr; }
    /// True when `target` was made by this renderer and still has the output's size.
    virtual bool canUseRenderTarget(const RenderTarget&) const { return false; }
    /// Sends what is drawn next into `target` (cleared to the frame's clear colour, without the
    /// output's clip rectangles) until endRenderTarget. Targets do not nest.
    virtual void beginRenderTarget(RenderTarget&) {}
    virtual void endRenderTarget() {}
    /// Copies `target` onto the output pixel for pixel, replacing what is there (within the
    /// current clip rectangle).
    virtual void drawRenderTarget(RenderTarget&) {}

    /// The colour the frame was cleared to in beginFrame.
    Color4B getClearColor() const { return m_clearColor; }

    void drawQuad(Texture* texture, const Quad& quad, BlendMode blend = BlendMode::Alpha) {
        drawQuads(texture, &quad, 1, blend);
    }

    /// Multiplies the alpha of everything drawn (the engine fades scenes with it).
    void setGlobalOpacity(float opacity) { m_globalOpacity = opacity; }
    float getGlobalOpacity() const { return m_globalOpacity; }

    /// Maps design points (y up) to output pixels (y down); set by the director.
    void setDesignToPixelTransform(const AffineTransform& transform) { m_designToPixels = transform; }
    const AffineTransform& getDesignToPixelTransform() const { return m_designToPixels; }

    size_t getQuadsDrawnThisFrame() const { return m_quadsThisFrame; }

protected:
    AffineTransform m_designToPixels;
    Color4B m_clearColor;
    float m_globalOpacity = 1.0f;
    size_t m_quadsThisFrame = 0;
};

} // namespace engine
