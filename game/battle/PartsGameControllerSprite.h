#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace engine {
class Touch;
}

class PartsGameControllerSpriteDelegate;

/// An on-screen stick: the left one (movement) or the right one (attack). It takes the touch
/// that begins within twice its picture's size, moves its knob with that finger within a circle
/// of 0.4 × its width, and reports the finger's direction to `delegate`: when the touch begins,
/// every frame while it is held, and when it ends or is cancelled. Both sticks see every touch,
/// so two fingers can hold them at once; each follows only its own touch.
///
/// The stick also tells the engine where it is, so the keyboard and gamepads can steer it with
/// virtual fingers.
class PartsGameControllerSprite : public engine::Sprite {
public:
    /// The knob's travel, in widths of the stick picture.
    static constexpr float KNOB_RADIUS = 0.4f;
    /// Where the knob rests before the first release, above the stick's centre.
    static constexpr float KNOB_REST_LIFT = 7;
    /// The sticks' numbers among the engine's virtual sticks.
    static constexpr int MOVEMENT_STICK = 0;
    static constexpr int ATTACK_STICK = 1;

    /// nullptr when the stick picture ("cont_move.png" or "cont_attack.png") is missing.
    static PartsGameControllerSprite* create(bool left);
    ~PartsGameControllerSprite() override;

    /// A stored point; the stick itself does not use it.
    virtual engine::Vec2 getTouchPoint() const;
    virtual void setTouchPoint(const engine::Vec2& point);
    virtual bool initWithLeft(bool left);

    /// Places the stick at `point` with its knob resting 7 points above its centre.
    void setPoint(const engine::Vec2& point);
    /// Moves the knob towards `touchLocation` (world space), held within the knob circle, and
    /// returns the direction of the location from the stick's centre in degrees.
    float setCtrPositionAndReturnAngle(const engine::Vec2& touchLocation);

    /// The knob picture (nullptr when its frame is missing).
    engine::Sprite* getKnob() const { return m_knob; }
    /// The id of the touch holding the stick, −1 while it is free.
    int getTouchId() const { return m_touchId; }
    /// The rectangle in which a touch takes the stick: twice the picture, centred on the stick.
    engine::Rect getTouchArea() const;

    /// Receiver of the reports; not owned.
    PartsGameControllerSpriteDelegate* delegate = nullptr;

private:
    void setTouchEvent();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);
    /// The per-frame report while the stick is held.
    void report(float dt);
    engine::Vec2 getWorldCentre() const;
    void registerVirtualStick();
    void unregisterVirtualStick();

    engine::Vec2 m_touchPoint;
    engine::Sprite* m_knob = nullptr;
    engine::Vec2 m_homePoint;
    int m_touchId = -1;
    float m_angle = 0;
    /// MOVEMENT_STICK or ATTACK_STICK.
    int m_stickIndex = MOVEMENT_STICK;
};
