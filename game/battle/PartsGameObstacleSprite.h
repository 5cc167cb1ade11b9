#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// A wall block of the arena, built from side pieces (and a centre piece for the wide block)
/// over a shadow. Blocks never move; the robot and the rocks collide with their `BlockRect`.
class PartsGameObstacleSprite : public engine::Node {
public:
    /// Two side pieces.
    static constexpr int TYPE_SMALL = 1;
    /// A centre piece between two side pieces.
    static constexpr int TYPE_WIDE = 2;

    static PartsGameObstacleSprite* create(int type);

    virtual int getType() const;
    virtual void setType(int type);
    /// The block's bounds in the arena map's space; empty until setPoint.
    virtual engine::Rect getBlockRect() const;
    virtual void setBlockRect(const engine::Rect& rect);
    virtual bool initWithType(int type);

    /// Places the block at `point` and builds its pieces. Called before the block is added to
    /// the map, which makes `point` the origin of the pieces.
    void setPoint(const engine::Vec2& point);

private:
    /// A piece from the battle sheet added to the block, or nullptr (logged) when it is missing.
    engine::Sprite* addPiece(const char* frame, const engine::Vec2& anchor, const engine::Vec2& position,
                             bool mirrored);

    int m_type = 0;
    engine::Rect m_blockRect;
    engine::Sprite* m_shadow = nullptr;
};
