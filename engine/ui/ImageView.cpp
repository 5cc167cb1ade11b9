/*
 * Makes picture nodes and resolves a picture name, either in the sprite-frame cache or as a
 * texture file, into a sprite frame to show.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

ImageView* ImageView::create(const std::string& name, TextureSource source) {
    auto* image = new ImageView();
    if (!image->init()) {
        delete image;
        return nullptr;
    }
    if (!name.empty()) {
        image->loadTexture(name, source);
    }
    image->autorelease();
    return image;
}

void ImageView::loadTexture(const std::string& name, TextureSource source) {
    if (source == TextureSource::Frame) {
        if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name)) {
            setSpriteFrame(frame);
        }
    } else if (Texture* texture = TextureCache::instance().addImage(name)) {
        // A file texture is wrapped in a frame of its own, so both sources end in the same
        // setSpriteFrame call.
        setSpriteFrame(SpriteFrame::create(texture));
    }
}

} // namespace engine
