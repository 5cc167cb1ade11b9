/*
 * Turns a sprite frame into one textured quad for the renderer. Creation from a file, a frame name
 * or a texture ends in initWithSpriteFrame, where setSpriteFrame stores the frame and sizes the
 * content by it. Each draw has buildQuad derive the corners and texture coordinates afresh from
 * the frame, the flips and the displayed colour, so changing these needs no update step. The batch
 * node only adds a texture reference to a plain node.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return autoreleaseOrDelete(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return autoreleaseOrDelete(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new Sprite();
    return autoreleaseOrDelete(sprite, sprite->initWithSpriteFrameName(name));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return autoreleaseOrDelete(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    return autoreleaseOrDelete(sprite, sprite->initWithTexture(texture));
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    return texture != nullptr && initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    return frame != nullptr && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Sprite::init, not the virtual init: subclasses call this from their own init().
    if (frame == nullptr || !Sprite::init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// The null test must come first, since SpriteFrame::create reads the texture's size through the
// pointer.
bool Sprite::initWithTexture(Texture* texture) {
    return texture != nullptr && initWithSpriteFrame(SpriteFrame::create(texture));
}

// A null frame empties the sprite and draw then does nothing, but the content size keeps its last
// value.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    if (frame) {
        setContentSize(frame->getOriginalSize());
    }
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
    }
}

std::string Sprite::getSpriteFrameName() const {
    return m_frame ? m_frame->getName() : std::string();
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!m_frame) {
        return;
    }
    // The new frame is unrotated and untrimmed, so the content takes the rectangle's size; it
    // carries the old name, so getSpriteFrameName answers as before.
    setSpriteFrame(
        SpriteFrame::create(m_frame->getTexture(), rect, false, {}, rect.size, m_frame->getName()));
}

Color4B Sprite::displayedColor4B() const {
    return Color4B(getDisplayedColor(), getDisplayedOpacity());
}

// Needs a frame, which draw checks for. Positions are in unflipped content space, y up: with an
// original width of 100, a trimmed width of 60 and an offset of 5, left is 20 + 5 = 25 and the
// picture spans 25 to 85. A part from 0 to 0.5 is clipped to 25 to 50, and its u fractions run
// from 0 to 25 / 60.
Quad Sprite::buildQuad(const AffineTransform& nodeToWorld, const Rect& part, Color4B color) const {
    const SpriteFrame& frame = *m_frame;
    Size original = frame.getOriginalSize();
    Rect rect = frame.getRect();
    // The trimmed picture sits at the centre of the original picture, moved by the offset.
    float left = (original.width - rect.size.width) * 0.5f + frame.getOffset().x;
    float bottom = (original.height - rect.size.height) * 0.5f + frame.getOffset().y;

    // Clip the wanted part of the content to the trimmed picture.
    float partLeft = std::max(part.getMinX() * original.width, left);
    float partRight = std::min(part.getMaxX() * original.width, left + rect.size.width);
    float partBottom = std::max(part.getMinY() * original.height, bottom);
    float partTop = std::min(part.getMaxY() * original.height, bottom + rect.size.height);
    // A part wholly inside the trimmed margin would end before it starts; this makes it empty
    // instead. With the picture at 25 to 85 of 100, a part from 0 to 0.2 gives 25 and 20, and the
    // right edge becomes 25.
    partRight = std::max(partRight, partLeft);
    partTop = std::max(partTop, partBottom);

    // Fractions of the trimmed picture: u from its left, v from its top.
    auto fractionX = [&](float x) { return rect.size.width > 0 ? (x - left) / rect.size.width : 0; };
    auto fractionY = [&](float y) {
        return rect.size.height > 0 ? (bottom + rect.size.height - y) / rect.size.height : 0;
    };

    // The frame is in points, so it is measured against the texture's size in points.
    Size textureSize = frame.getTexture()->getContentSize();
    float textureWidth = textureSize.width > 0 ? textureSize.width : 1;
    float textureHeight = textureSize.height > 0 ? textureSize.height : 1;
    auto textureCoordinate = [&](float fx, float fy) {
        // The rect's size is the upright one, so the stored area is as wide as the picture is
        // high. For a 60 × 40 picture stored at (10, 20), the top-left corner reads from (50, 20)
        // and the bottom-left from (10, 20).
        if (frame.isRotated()) {
            // Stored turned clockwise: the picture's left column is the stored top row.
            return Vec2{(rect.origin.x + (1 - fy) * rect.size.height) / textureWidth,
                        (rect.origin.y + fx * rect.size.width) / textureHeight};
        }
        return Vec2{(rect.origin.x + fx * rect.size.width) / textureWidth,
                    (rect.origin.y + fy * rect.size.height) / textureHeight};
    };

    Vec2 localCorners[4] = {
        {partLeft, partBottom}, {partRight, partBottom}, {partLeft, partTop}, {partRight, partTop}};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        Vec2 local = localCorners[i];
        Vec2 uv = textureCoordinate(fractionX(local.x), fractionY(local.y));
        // Positions are mirrored only after the texture coordinates are fixed; earlier, both would
        // change together and the picture would look unmirrored. The mirror line is the centre of
        // the whole content, so trimmed margins swap sides: 25 to 85 of 100 becomes 15 to 75.
        if (m_flippedX) {
            local.x = original.width - local.x;
        }
        if (m_flippedY) {
            local.y = original.height - local.y;
        }
        quad.corners[i] = {nodeToWorld.apply(local), uv, color};
    }
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!m_frame) {
        return;
    }
    Color4B color = displayedColor4B();
    if (color.a == 0) {
        return;
    }
    renderer.drawQuad(m_frame->getTexture(), buildQuad(nodeToWorld, {0, 0, 1, 1}, color), m_blendMode);
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, size_t capacity) {
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

// The capacity has no effect here.
SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t) {
    auto* batch = new SpriteBatchNode();
    batch->m_texture = texture;
    return autoreleaseOrDelete(batch, batch->init());
}

} // namespace engine
