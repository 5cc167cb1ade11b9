#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a node tree that the director runs; as large as the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

/// A full-screen container for screen content and overlays.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

/// A layer filled with one colour. Its colour and opacity are its fill's; they do not cascade
/// to its children.
class LayerColor : public Layer {
public:
    /// As large as the design area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

} // namespace engine
