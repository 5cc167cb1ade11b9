#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

/// A parent for particle systems that share one texture, drawn together.
///
/// Every particle system added to the batch takes the batch's texture. The batch draws the
/// particles of consecutive visible systems with the same blend mode in one drawQuads call (in
/// drawing order: ascending z-order, then order of arrival); other children are drawn as usual
/// between them. Systems keep simulating, and remove themselves when auto-remove is on.
class ParticleBatchNode : public Node {
public:
    /// Over a picture file (resource-relative); nullptr with a log line when it cannot be read.
    /// `capacity` is the number of particles expected at once (a hint for the buffers).
    static ParticleBatchNode* create(const std::string& textureFile, size_t capacity = 500);
    /// nullptr when `texture` is nullptr.
    static ParticleBatchNode* createWithTexture(Texture* texture, size_t capacity = 500);

    bool initWithTexture(Texture* texture, size_t capacity);

    Texture* getTexture() const { return m_texture.get(); }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    void onChildrenChanged() override;

private:
    RefPtr<Texture> m_texture;
    std::vector<Quad> m_quads;
};

} // namespace engine
