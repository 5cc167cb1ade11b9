/*
 * Builds the screen-sized containers of the scene graph and the quad for a single-colour fill.
 * Each factory passes its new node and the result of its init to autoreleaseOrDelete. A filled
 * layer keeps its fill in the ordinary node colour and opacity, which draw reads back on each
 * call, so later changes to them show.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleaseOrDelete(scene, scene->init());
}

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    return Node::init();
}

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleaseOrDelete(layer, layer->init());
}

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    return Node::init();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::instance().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseOrDelete(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Must follow Layer::init, which sets the design size and would overwrite the requested one.
    setContentSize({width, height});
    // The fill is split over two properties: {255, 0, 0, 128} becomes colour {255, 0, 0} and
    // opacity 128.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // The colour and opacity describe the fill only: a dimming or invisible layer does not tint
    // or hide what is put on it.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) {
        return;
    }
    Color4B color(getDisplayedColor(), opacity);
    Size size = getContentSize();
    Quad quad;
    // Lower-left, lower-right, upper-left, upper-right: the same corner order as in
    // Sprite::buildQuad.
    Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = {nodeToWorld.apply(corners[i]), {}, color};
    }
    renderer.drawQuad(nullptr, quad);
}

} // namespace engine
