#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class PartsGameEnemyLongAttackDelegate;

/// A pebble shot by a shoot bug: it flies straight at its velocity every frame until it hits the
/// robot (reported to `delegate`) or leaves the arena. Pebbles are children of the ball batch, a
/// child of the arena map.
class PartsGameEnemyLongAttack : public engine::Sprite {
public:
    /// A pebble flying by `vec` per 1/60 s that deals `power`; autoreleased, or nullptr when its
    /// picture is missing.
    static PartsGameEnemyLongAttack* create(engine::Vec2 vec, float power);

    virtual float getPower() const;
    virtual void setPower(float power);
    virtual engine::Vec2 getVec() const;
    virtual void setVec(engine::Vec2 vec);
    using engine::Sprite::init;
    virtual bool init(engine::Vec2 vec, float power);

    /// The per-frame callback.
    void updateBulletMove(float dt);
    /// One flight step, then the collision test.
    void moveBullet(float dt);
    /// Removes the pebble when it has left the arena or hit the robot.
    void checkCollision();

    /// Receiver of the hit; not owned.
    PartsGameEnemyLongAttackDelegate* delegate = nullptr;

private:
    float m_power = 0;
    engine::Vec2 m_vec;
};
