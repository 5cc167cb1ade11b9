/*
 * Assembles a wall block from sprites and works out its collision rectangle. Creation only stores
 * the type and adds the shadow; setPoint then adds the pieces for that type and derives the
 * rectangle from their sizes. The type has to be right before setPoint, as changing it later
 * rebuilds nothing.
 */
#include "game/battle/PartsGameObstacleSprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* CENTRE_FRAME = "block_center.png";
constexpr const char* SIDE_FRAME = "block_side.png";
constexpr const char* SHADOW_FRAME = "block_1_sdw.png";

// A missing sprite counts as zero size, so setPoint can go on with the pieces that did load.
engine::Size sizeOf(const engine::Sprite* sprite) {
    return sprite != nullptr ? sprite->getContentSize() : engine::Size{};
}

} // namespace

PartsGameObstacleSprite* PartsGameObstacleSprite::create(int type) {
    auto* block = new PartsGameObstacleSprite();
    return engine::autoreleaseOrDelete(block, block->initWithType(type));
}

int PartsGameObstacleSprite::getType() const {
    return m_type;
}

void PartsGameObstacleSprite::setType(int type) {
    m_type = type;
}

engine::Rect PartsGameObstacleSprite::getBlockRect() const {
    return m_blockRect;
}

void PartsGameObstacleSprite::setBlockRect(const engine::Rect& rect) {
    m_blockRect = rect;
}

bool PartsGameObstacleSprite::initWithType(int type) {
    m_type = type;
    if (!Node::init()) {
        return false;
    }
    m_shadow = engine::Sprite::createWithSpriteFrameName(SHADOW_FRAME);
    if (m_shadow != nullptr) {
        addChild(m_shadow, -1);
    } else {
        engine::log::warn("battle", "block shadow frame %s is missing", SHADOW_FRAME);
    }
    return true;
}

engine::Sprite* PartsGameObstacleSprite::addPiece(const char* frame, const engine::Vec2& anchor,
                                                  const engine::Vec2& position, bool mirrored) {
    engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(frame);
    if (piece == nullptr) {
        engine::log::warn("battle", "block frame %s is missing", frame);
        return nullptr;
    }
    piece->setAnchorPoint(anchor);
    piece->setPosition(position);
    piece->setFlippedX(mirrored);
    addChild(piece);
    return piece;
}

// Pieces lie around the node's origin, while the rectangle is in the parent's space and so
// includes the point. Each call adds another set of pieces, so call it once per block. For a type
// other than these two, no piece is added and the rectangle stays as it was.
void PartsGameObstacleSprite::setPoint(const engine::Vec2& point) {
    setPosition(point);
    if (m_type == TYPE_WIDE) {
        engine::Sprite* centre = addPiece(CENTRE_FRAME, {0.5f, 0.5f}, {0, 0}, false);
        float c = sizeOf(centre).width;
        engine::Sprite* left = addPiece(SIDE_FRAME, {1, 0.5f}, {-c / 2 + 1, 0}, true);
        addPiece(SIDE_FRAME, {0, 0.5f}, {c / 2 - 1, 0}, false);
        float s = sizeOf(left).width;
        float h = sizeOf(left).height;
        // Each side overlaps the centre by one unit, so the width loses 2: a centre 40 wide with
        // sides of 20 gives 40 + 40 - 2 = 78.
        m_blockRect = {point.x - c / 2 - s - 1, point.y - h / 2, c + 2 * s - 2, h};
    } else if (m_type == TYPE_SMALL) {
        // The two sides overlap each other from -1 to 1, so sides of 20 span 38.
        engine::Sprite* left = addPiece(SIDE_FRAME, {1, 0.5f}, {1, 0}, true);
        addPiece(SIDE_FRAME, {0, 0.5f}, {-1, 0}, false);
        float s = sizeOf(left).width;
        float h = sizeOf(left).height;
        m_blockRect = {point.x - s - 1, point.y - h / 2, 2 * s - 2, h};
    }
    if (m_shadow != nullptr) {
        m_shadow->setAnchorPoint({0.5f, 1});
        m_shadow->setPosition(0, 0);
    }
}
