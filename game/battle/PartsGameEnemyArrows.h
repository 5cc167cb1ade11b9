#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Sprite;
}

class PartsGameEnemySprite;

/// Arrows at the edge of the screen pointing to the bugs outside the view, so the player sees
/// where the swarm is: one per bug, nearest to the robot first, at most eight, each in its bug's
/// colour. They only read where the bugs are and follow them every frame.
class PartsGameEnemyArrows : public engine::Node {
public:
    static constexpr size_t MAX_ARROWS = 8;

    /// `arena` is the arena map, whose enemy batch and robot the arrows look at; not owned (the
    /// arrows live in the same scene). Autoreleased; nullptr when the arrow picture is missing.
    static PartsGameEnemyArrows* create(engine::Node* arena);

    using engine::Node::init;
    bool init(engine::Node* arena);
    void update(float dt) override;

    /// The arrows shown now, nearest bug first.
    std::vector<engine::Sprite*> getShownArrows() const;

private:
    struct Target {
        engine::Vec2 position;
        float distance;
        /// Its colour is read only once it gets an arrow.
        const PartsGameEnemySprite* bug;
    };

    std::vector<Target> offScreenBugs() const;
    void pointArrow(engine::Sprite* arrow, const Target& target) const;

    engine::Node* m_arena = nullptr;
    std::vector<engine::Sprite*> m_arrows;
};
