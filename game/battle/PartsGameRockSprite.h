#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

/// The robot's rock. While the attack stick is held it floats beside the robot and gains a
/// charge level every charge time while mana lasts (its hit points double with each level);
/// once launched it rolls in a straight line at 7 units per 1/60 s, crushing the bugs it touches
/// until its hit points are spent, it strikes a wall block or it leaves the arena, and then it
/// breaks. Its node tag is its state: 1000003 charging, 1000004 launched; any other tag (a rock
/// just built) leaves it idle.
///
/// Lifetime: a rock is not autoreleased. It holds its own reference from creation until it
/// breaks, so a rock built but not yet added to the arena (the delayed copies of a double shot)
/// stays alive. A rock that is cleaned up without breaking (taken off the arena with cleanup, or
/// ended with its scene) gives its own reference up then, and is destroyed with its last owner.
class PartsGameRockSprite : public engine::Sprite {
public:
    /// A new rock of charge level 1 with the battle's base hit points, or nullptr when its
    /// picture is missing. The caller adds it to the arena map.
    static PartsGameRockSprite* create();

    ~PartsGameRockSprite() override;

    virtual engine::Vec2 getRockVec() const;
    virtual void setRockVec(engine::Vec2 vec);
    virtual int getRockCharge() const;
    virtual void setRockCharge(int charge);
    virtual float getRockHP() const;
    virtual void setRockHP(float hp);
    virtual float getRockScale() const;
    virtual void setRockScale(float scale);
    virtual float getRockEffectScale() const;
    virtual void setRockEffectScale(float scale);
    bool init() override;

    /// The per-frame step; `dt` in seconds.
    void moveRock(float dt);
    /// The scheduled callback.
    void updateRockMove(float dt);
    /// The point beside the robot where a charging rock floats for the stick angle; also mirrors
    /// the ball picture for that angle.
    engine::Vec2 calculateRockPoint(float angle);
    /// Chooses and starts the rolling animation for a launch angle (once per rock).
    void calculateRoll(float angle);
    /// Runs the rolling animation of one of five directions, forwards or reversed.
    void rollAction(int type, bool reverse);
    /// Tests the arena bounds, the bugs and the wall blocks; spends hit points and kills bugs.
    void checkCollision();

    /// Also gives up the rock's own reference: a rock cleaned up is finished.
    void cleanup() override;

private:
    PartsGameRockSprite() = default;
    void chargeStep(float dt);
    void flightStep(float dt);
    void breakRock();
    void releaseSelfReference();

    engine::Vec2 m_rockVec;
    int m_rockCharge = 1;
    float m_rockHP = 1.0f;
    float m_rockScale = 0;
    float m_rockEffectScale = 0;
    float m_chargeTime = 0;
    bool m_maxEffectShown = false;
    bool m_rolling = false;
    /// The looping roll sound while the rock rolls; 0 when none plays.
    unsigned m_rollSound = 0;
    /// True while the rock still holds its own reference.
    bool m_holdsItself = true;
    bool m_broken = false;
};
