#pragma once

#include "engine/scene/Sprite.h"

class PartsGameItemSpriteDelegate;

/// An item left by a dead bug, lying in the arena until the robot walks over it: 0 coin, 1 big
/// coin, 2 big hit-point refill, 3 big mana refill, 4 small hit-point refill, 5 small mana
/// refill, 6 bomb. Coins stay until they are picked up; the others blink after 20 s and vanish
/// 8 s later. The pick-up goes to `delegate`. Items are children of the battle batch, a child of
/// the arena map.
class PartsGameItemSprite : public engine::Sprite {
public:
    static constexpr int TYPE_COIN = 0;
    static constexpr int TYPE_BIG_COIN = 1;
    static constexpr int TYPE_BIG_HP = 2;
    static constexpr int TYPE_BIG_MP = 3;
    static constexpr int TYPE_SMALL_HP = 4;
    static constexpr int TYPE_SMALL_MP = 5;
    static constexpr int TYPE_BOMB = 6;

    /// An item of `type`; autoreleased, or nullptr when its picture is missing. Unknown types
    /// look like a bomb and do nothing when picked up.
    static PartsGameItemSprite* create(int type);

    using engine::Sprite::init;
    virtual bool init(int type);
    /// Ageing, blinking and pick-up.
    void update(float dt) override;

    int getType() const { return m_type; }
    float getAge() const { return m_age; }
    bool isBlinking() const { return m_blinking; }

    /// Receiver of the pick-up; not owned.
    PartsGameItemSpriteDelegate* delegate = nullptr;

private:
    void addFloatingIcon(const char* frame, float scale, float heightFraction);
    void pickUp(engine::Node* map);

    int m_type = 0;
    float m_age = 0;
    bool m_blinking = false;
};
