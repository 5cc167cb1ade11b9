#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace engine {
class ParticleBatchNode;
}

class PartsGameEnemySpriteDelegate;

/// One crawling bug of the arena. It walks by itself on a timer of its own (straight legs of
/// about 30 steps towards the robot, dashes now and then), steers around wall blocks and away from
/// other bugs, hurts the robot by touch, shows a picture for each of nine directions and plays its
/// own death. Everything that concerns the battle goes to `delegate`.
///
/// Kinds: 0 normal, 1 escape (flees the robot), 2 power, 3 speed, 4 mother (bursts into children),
/// 5 child, 6 shoot (stands and fires pebbles), 7 boss. Its strength is set at creation from the
/// stage number of the battle state.
///
/// A living bug has the tag 1000000 and a dying one 1000001; bugs are children of the enemy batch,
/// itself a child of the arena map.
class PartsGameEnemySprite : public engine::Sprite {
public:
    static constexpr int KIND_NORMAL = 0;
    static constexpr int KIND_ESCAPE = 1;
    static constexpr int KIND_POWER = 2;
    static constexpr int KIND_SPEED = 3;
    static constexpr int KIND_MOTHER = 4;
    static constexpr int KIND_CHILD = 5;
    static constexpr int KIND_SHOOT = 6;
    static constexpr int KIND_BOSS = 7;
    static constexpr int KIND_COUNT = 8;

    /// The bug's numbers, copied whole by getParams and setParams.
    struct params {
        int kind = 0;
        /// Hit points left.
        float hp = 0;
        /// Touch damage per 1/60 s of contact; for the shoot kind also its pebbles' damage.
        float power = 0;
        /// Distance per 1/60 s.
        float speed = 0;
        /// Base score of a kill.
        int score = 0;
        /// Tint of the colour overlay.
        engine::Color3B color = engine::Color3B::BLACK;
    };

    /// A bug of `kind` (0 to 7); autoreleased, or nullptr when its picture is missing or the kind
    /// is unknown.
    static PartsGameEnemySprite* create(int kind);
    /// The parameters of `kind` at stage `stage` (the table behind initParam).
    static params paramsFor(int kind, int stage);
    /// The node scale of `kind`.
    static float scaleFor(int kind);

    PartsGameEnemySprite();
    ~PartsGameEnemySprite() override;

    virtual params getParams() const;
    virtual void setParams(const params& parameters);
    virtual engine::ParticleBatchNode* getEffectDead() const;
    virtual void setEffectDead(engine::ParticleBatchNode* batch);
    using engine::Sprite::init;
    virtual bool init(int kind);

    /// Fills the parameters from the kind and the battle's stage and sets the node scale.
    void initParam();
    /// Adds the tinted colour overlay behind the outline picture.
    void initView();
    /// The walking timer's callback.
    void updateEnemyMove(float dt);
    /// One walking step.
    void moveEnemy(float dt);
    /// `step` corrected for walls, the robot and other bugs; may set a detour waypoint and may
    /// report touch damage.
    engine::Vec2 checkCollision(engine::Vec2 step, float dt);
    /// Advances the walking animation and shows the picture for `direction`.
    void setAngleImage(engine::Vec2 direction);
    /// Fires one pebble at the robot (shoot kind).
    void longRangeAttack(float dt);
    /// Plays the death and reports it; the killer has set the tag to 1000001 before.
    void deadEnemy();
    /// Forwards touch damage to the delegate.
    void enemyAttacksPlayer(float damage);

    /// The end of the current walking leg; (0, 0) means none.
    engine::Vec2 getWaypoint() const { return m_waypoint; }
    float getDashFactor() const { return m_dashFactor; }
    int getDirection() const { return m_direction; }
    int getAnimationFrame() const { return m_animationFrame; }

    void setPosition(const engine::Vec2& position) override;
    using Node::setPosition;
    void onEnter() override;
    void onExit() override;

    /// Receiver of every report; not owned.
    PartsGameEnemySpriteDelegate* delegate = nullptr;

private:
    /// The arena map (the batch's parent), or nullptr while the bug is not on one.
    engine::Node* arenaMap() const;
    void setDepth();
    void showDeadPictures();
    void finishDeath();
    void leaveGrid();

    params m_params;
    engine::Sprite* m_colorOverlay = nullptr;
    float m_dashFactor = 1.0f;
    float m_dashDuration = 0;
    float m_dashTime = 0;
    engine::Vec2 m_waypoint;
    int m_animationFrame = 1;
    int m_direction = 1;
    engine::ParticleBatchNode* m_effectDead = nullptr;
    /// The batch whose neighbour grid lists this bug, while it does.
    const engine::Node* m_gridBatch = nullptr;
};
