#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// Receives everything an enemy does that concerns the battle.
class PartsGameEnemySpriteDelegate {
public:
    /// The robot took `damage` from a touch.
    virtual void enemyAttacksPlayer(float damage) = 0;
    /// The enemy has died; score it.
    virtual void enemyDead(engine::Node* enemy) = 0;
    /// The last enemy of the stage is gone.
    virtual void enemyEliminated() = 0;
    /// Fire a pebble from `position` with `velocity` per 1/60 s.
    virtual void enemyLongRangeAttack(engine::Vec2 position, engine::Vec2 velocity, int power) = 0;
    /// A mother burst at `position`.
    virtual void birthChild(engine::Vec2 position) = 0;
    /// Maybe drop an item at `position`.
    virtual void checkItemDrop(engine::Vec2 position) = 0;

protected:
    ~PartsGameEnemySpriteDelegate() = default;
};
