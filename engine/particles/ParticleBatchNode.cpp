/*
 * Draws child particle systems that share one texture with as few draw calls as their order
 * allows. visit() walks the children in order and gathers quads in one reused buffer, which it
 * flushes when the blend mode changes, when a child must draw itself, and at the end.
 */
#include "engine/particles/ParticleBatchNode.h"

#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::create(const std::string& textureFile, size_t capacity) {
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (texture == nullptr) {
        log::error("particle", "no particle batch without its picture %s", textureFile.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    auto* batch = new ParticleBatchNode();
    return autoreleaseOrDelete(batch, batch->initWithTexture(texture, capacity));
}

bool ParticleBatchNode::initWithTexture(Texture* texture, size_t capacity) {
    if (texture == nullptr || !Node::init()) {
        return false;
    }
    m_texture = texture;
    m_quads.reserve(capacity);
    return true;
}

// Runs over all children on every change; giving a system the same texture again does no harm. A
// system whose texture is changed afterwards is drawn separately by visit().
void ParticleBatchNode::onChildrenChanged() {
    for (Node* child : getChildren()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) {
            system->setTexture(m_texture.get());
        }
    }
}

void ParticleBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    BlendMode blend = BlendMode::Alpha;
    m_quads.clear();
    auto flush = [&] {
        if (!m_quads.empty()) {
            renderer.drawQuads(m_texture.get(), m_quads.data(), m_quads.size(), blend);
            m_quads.clear();
        }
    };
    for (Node* child : getChildren()) {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        // A system with children of its own needs a normal visit, or those children would not be
        // drawn.
        bool batched =
            system != nullptr && system->getChildrenCount() == 0 && system->getTexture() == m_texture.get();
        if (!batched) {
            // What was gathered so far lies beneath this child, so it must be drawn first.
            flush();
            child->visit(renderer, nodeToWorld);
            continue;
        }
        // Skipped without a flush, so a hidden system does not split the run around it.
        if (!system->isVisible()) {
            continue;
        }
        if (system->getBlendMode() != blend) {
            flush();
            blend = system->getBlendMode();
        }
        system->appendQuads(nodeToWorld.after(system->getNodeToParentTransform()), m_quads);
    }
    flush();
}

} // namespace engine
