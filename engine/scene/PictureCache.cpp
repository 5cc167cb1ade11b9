#include "engine/scene/PictureCache.h"

#include "engine/scene/Node.h"

#include <utility>

namespace engine {

void PictureCache::visit(Node& node, Renderer& renderer, const AffineTransform& parentToWorld) {
    m_current.startRecording(renderer);
    m_recording = true;
    node.visit(m_current, parentToWorld);
    m_recording = false;

    bool still = m_current == m_previous;
    std::swap(m_current, m_previous);
    if (!still) {
        m_pictureReady = false;
    }
    // The picture is the subtree over the clear colour: it can only stand for the subtree where
    // nothing has been drawn under it yet.
    bool background = renderer.getQuadsDrawnThisFrame() == 0;
    m_drawnFromPicture = still && background && !m_previous.isEmpty() && renderPicture(renderer);
    if (m_drawnFromPicture) {
        renderer.drawRenderTarget(*m_target);
    } else {
        m_previous.replay(renderer);
    }
}

bool PictureCache::renderPicture(Renderer& renderer) {
    if (!m_target || !renderer.canUseRenderTarget(*m_target)) {
        // Made by another renderer, or for another output size.
        m_target.reset();
        m_pictureReady = false;
        m_target = renderer.createRenderTarget();
        if (!m_target) {
            return false;
        }
    }
    if (!m_pictureReady) {
        renderer.beginRenderTarget(*m_target);
        m_previous.replay(renderer);
        renderer.endRenderTarget();
        m_pictureReady = true;
    }
    return true;
}

} // namespace engine
