/*
 * Records draw calls as a list, with all their quads in one shared array. A recording begins with
 * startRecording, which copies the state of the renderer it is meant for; the draw and clip calls
 * then append to the list. Two recordings can be compared to see whether anything changed, and
 * replay sends the calls on.
 */
#include "engine/render/DrawRecorder.h"

#include <algorithm>

namespace engine {
namespace {

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.texCoord == b.texCoord && a.color == b.color;
}

bool sameQuad(const Quad& a, const Quad& b) {
    return std::equal(std::begin(a.corners), std::end(a.corners), std::begin(b.corners), sameVertex);
}

bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

} // namespace

void DrawRecorder::startRecording(const Renderer& model) {
    m_calls.clear();
    m_quads.clear();
    m_designToPixels = model.getDesignToPixelTransform();
    m_globalOpacity = model.getGlobalOpacity();
    m_clearColor = model.getClearColor();
}

// Also drops calls recorded since startRecording and replaces the clear colour it took, but keeps
// the transform and opacity.
void DrawRecorder::beginFrame(Color4B clearColor) {
    m_calls.clear();
    m_quads.clear();
    m_clearColor = clearColor;
}

void DrawRecorder::drawQuads(Texture* texture, const Quad* quads, size_t count, BlendMode blend) {
    if (quads == nullptr || count == 0) {
        return;
    }
    Call call;
    call.texture = texture;
    // Noted now, because the texture can change later while its pointer stays the same.
    call.textureVersion = texture ? texture->getVersion() : 0;
    call.antiAlias = texture && texture->isAntiAlias();
    call.blend = blend;
    // An index rather than a pointer, since m_quads may move as it grows. After a call of 3 quads,
    // the next one starts at 3.
    call.first = m_quads.size();
    call.count = count;
    m_quads.insert(m_quads.end(), quads, quads + count);
    m_calls.push_back(std::move(call));
}

void DrawRecorder::pushClipRect(const Rect& designRect) {
    Call call;
    call.kind = CallKind::PushClip;
    call.clip = designRect;
    m_calls.push_back(std::move(call));
}

void DrawRecorder::popClipRect() {
    Call call;
    call.kind = CallKind::PopClip;
    m_calls.push_back(std::move(call));
}

// Sends only quads and clips: beginning and ending the frame, and setting the transform and
// opacity, are up to the caller.
void DrawRecorder::replay(Renderer& renderer) const {
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case CallKind::Quads:
            renderer.drawQuads(call.texture.get(), m_quads.data() + call.first, call.count, call.blend);
            break;
        case CallKind::PushClip:
            renderer.pushClipRect(call.clip);
            break;
        case CallKind::PopClip:
            renderer.popClipRect();
            break;
        }
    }
}

bool DrawRecorder::Call::operator==(const Call& other) const {
    return kind == other.kind && texture == other.texture && textureVersion == other.textureVersion &&
           antiAlias == other.antiAlias && blend == other.blend && first == other.first &&
           count == other.count && clip == other.clip;
}

// The cheap state comes first and the quads last. Lists of different lengths are unequal.
bool DrawRecorder::operator==(const DrawRecorder& other) const {
    return sameTransform(m_designToPixels, other.m_designToPixels) &&
           m_globalOpacity == other.m_globalOpacity && m_clearColor == other.m_clearColor &&
           m_calls == other.m_calls &&
           std::equal(m_quads.begin(), m_quads.end(), other.m_quads.begin(), other.m_quads.end(), sameQuad);
}

} // namespace engine
