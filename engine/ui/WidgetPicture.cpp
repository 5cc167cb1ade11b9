/*
 * Loads a picture from either source as a sprite frame, then draws it on its owner's behalf at a
 * given centre. Both sources end in the same initialisation, so drawing does not depend on where
 * the picture came from.
 */
#include "engine/ui/WidgetPicture.h"

#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

WidgetPicture* WidgetPicture::load(const std::string& name, TextureSource source) {
    SpriteFrame* frame = nullptr;
    if (source == TextureSource::Frame) {
        frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    } else if (Texture* texture = TextureCache::instance().addImage(name)) {
        // A file has no entry in the frame cache, so its texture is wrapped in a frame of its own.
        frame = SpriteFrame::create(texture);
    }
    if (frame == nullptr) {
        return nullptr;
    }
    auto* picture = new WidgetPicture();
    return autoreleaseOrDelete(picture, picture->initWithSpriteFrame(frame));
}

void WidgetPicture::drawPart(Renderer& renderer, const AffineTransform& nodeToWorld, const Vec2& center,
                             const Rect& part, Color4B color) const {
    if (getSpriteFrame() == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    // The quad starts at the picture's lower left corner, so the centre is moved back by half the
    // size: a 200 × 50 picture centred at (100, 25) starts at (0, 0). The full size is used even
    // when only a part is drawn.
    AffineTransform toCorner;
    toCorner.tx = center.x - size.width * 0.5f;
    toCorner.ty = center.y - size.height * 0.5f;
    // The corner shift applies first and the widget's transform second, so the shift scales and
    // turns with the widget.
    renderer.drawQuad(getTexture(), buildQuad(nodeToWorld.after(toCorner), part, color), getBlendMode());
}

} // namespace engine
