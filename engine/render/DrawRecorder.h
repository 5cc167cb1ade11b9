#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A renderer that draws nothing: it keeps the draw calls it gets, so that they can be compared
/// with another recording and drawn later by a real renderer. Textures are held (and their
/// version and filtering noted) so that a recording never points at a freed picture and tells
/// when a picture has changed.
class DrawRecorder : public Renderer {
public:
    /// Forgets what was recorded and takes the design-to-pixel transform, global opacity and clear
    /// colour of `model` (the renderer the recording is meant for); they count in comparisons.
    void startRecording(const Renderer& model);

    void beginFrame(Color4B clearColor) override;
    void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;
    void endFrame() override {}

    /// Draws the recorded calls into `renderer`, in their order.
    void replay(Renderer& renderer) const;
    bool isEmpty() const { return m_calls.empty(); }

    /// True when both recordings would draw the same pixels: the same calls with the same quads,
    /// textures (at the same version and filtering), transform, opacity and clear colour.
    bool operator==(const DrawRecorder& other) const;

private:
    enum class CallKind { Quads, PushClip, PopClip };
    struct Call {
        CallKind kind = CallKind::Quads;
        RefPtr<Texture> texture;
        uint64_t textureVersion = 0;
        bool antiAlias = false;
        BlendMode blend = BlendMode::Alpha;
        /// The call's quads in m_quads.
        size_t first = 0;
        size_t count = 0;
        Rect clip;

        bool operator==(const Call& other) const;
    };

    std::vector<Call> m_calls;
    std::vector<Quad> m_quads;
};

} // namespace engine
