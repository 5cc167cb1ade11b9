/*
 * Records what a renderer is asked to draw, so that tests can check geometry, textures and
 * clipping without a screen. Clip rectangles go onto a private stack, and each draw call stores a
 * copy of that stack next to its quads. The recorded lists stay readable until the next
 * beginFrame, and boundsOf turns a recorded quad into a rectangle for comparison.
 */
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace zerbtest {

/// A renderer that keeps every draw call of a frame, for checking geometry without pixels.
class QuadRecorder : public engine::Renderer {
public:
    // The field order matters: drawQuads fills a Call by position.
    struct Call {
        engine::Texture* texture = nullptr;
        std::vector<engine::Quad> quads;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        /// The clip rectangles in force, outermost first.
        std::vector<engine::Rect> clips;
    };

    void beginFrame(engine::Color4B) override {
        // Only the records are cleared. The clip stack empties through matching pushes and pops.
        calls.clear();
        clipPushes.clear();
    }
    void drawQuads(engine::Texture* texture, const engine::Quad* quads, size_t count,
                   engine::BlendMode blend) override {
        // The quads and clips are copied, so the record holds even after the caller reuses its
        // buffer or pops a clip.
        calls.push_back({texture, std::vector<engine::Quad>(quads, quads + count), blend, m_clips});
    }
    void pushClipRect(const engine::Rect& rect) override {
        m_clips.push_back(rect);
        // Kept apart from the stack so that a clip can still be checked after it was popped.
        clipPushes.push_back(rect);
    }
    // Needs an earlier push that is still open, as popping an empty vector is undefined.
    void popClipRect() override { m_clips.pop_back(); }
    void endFrame() override {}

    size_t quadCount() const {
        size_t count = 0;
        for (const Call& call : calls) {
            count += call.quads.size();
        }
        return count;
    }

    std::vector<Call> calls;
    std::vector<engine::Rect> clipPushes;

private:
    std::vector<engine::Rect> m_clips;
};

/// The axis-aligned bounds of a quad's corners.
inline engine::Rect boundsOf(const engine::Quad& quad) {
    // Starting from corner 0 gives real values at once, so negative coordinates need no special
    // start value.
    float minX = quad.corners[0].position.x, maxX = minX;
    float minY = quad.corners[0].position.y, maxY = minY;
    for (const engine::Vertex& v : quad.corners) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace zerbtest
