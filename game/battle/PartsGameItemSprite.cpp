/*
 * Runs an item lying in the arena from its creation to its pick-up or expiry. The type alone picks
 * the picture, scale, floating icon and pick-up effect. Each frame the item ages, may start
 * blinking away, and tests itself against the robot, which it finds by tag among the children of
 * the map. It therefore has to be a child of a batch that is itself a child of the map; without
 * both parents it ages but cannot be picked up.
 */
#include "game/battle/PartsGameItemSprite.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameItemSpriteDelegate.h"
#include "game/store/Utility.h"

namespace {

/// Non-coin items lie this long before they start to blink away.
constexpr float LIFETIME_BEFORE_BLINK = 20;

struct ItemLook {
    const char* frame;
    float scale;
};

// Big and small items share a picture and differ only in scale, 0.7 against 0.4. A type not listed
// here is accepted and looks like a bomb.
ItemLook lookOf(int type) {
    switch (type) {
    case PartsGameItemSprite::TYPE_COIN:
        return {"coin.png", 0.5f};
    case PartsGameItemSprite::TYPE_BIG_COIN:
        return {"coin_big.png", 0.7f};
    case PartsGameItemSprite::TYPE_BIG_HP:
        return {"hp_bg.png", 0.7f};
    case PartsGameItemSprite::TYPE_BIG_MP:
        return {"mp_bg.png", 0.7f};
    case PartsGameItemSprite::TYPE_SMALL_HP:
        return {"hp_bg.png", 0.4f};
    case PartsGameItemSprite::TYPE_SMALL_MP:
        return {"mp_bg.png", 0.4f};
    default:
        return {"bomb.png", 0.7f};
    }
}

const char* pickUpEffectOf(int type) {
    switch (type) {
    case PartsGameItemSprite::TYPE_COIN:
    case PartsGameItemSprite::TYPE_BIG_COIN:
        return "effect/coinget.plist";
    case PartsGameItemSprite::TYPE_BIG_HP:
    case PartsGameItemSprite::TYPE_SMALL_HP:
        return "effect/itemget_2.plist";
    case PartsGameItemSprite::TYPE_BIG_MP:
    case PartsGameItemSprite::TYPE_SMALL_MP:
        return "effect/itemget_3.plist";
    default:
        return "effect/itemget_5.plist";
    }
}

} // namespace

PartsGameItemSprite* PartsGameItemSprite::create(int type) {
    auto* item = new PartsGameItemSprite();
    return engine::autoreleaseOrDelete(item, item->init(type));
}

bool PartsGameItemSprite::init(int type) {
    m_type = type;
    ItemLook look = lookOf(type);
    if (!initWithSpriteFrameName(look.frame)) {
        return false;
    }
    setScale(look.scale);
    if (type == TYPE_BIG_HP || type == TYPE_SMALL_HP) {
        addFloatingIcon("life_item_2.png", 1.0f, 0.3f);
    } else if (type == TYPE_BIG_MP || type == TYPE_SMALL_MP) {
        addFloatingIcon("zone_item.png", 1.3f, -0.2f);
    }
    scheduleUpdate();
    return true;
}

// `heightFraction` places the icon's lower edge relative to the item's height: 0.3 is inside the
// picture, -0.2 below it. The bob goes 10 up and 10 down, so it never drifts. A missing icon
// picture leaves the item usable.
void PartsGameItemSprite::addFloatingIcon(const char* frame, float scale, float heightFraction) {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (icon == nullptr) {
        return;
    }
    icon->setScale(scale);
    icon->setAnchorPoint({0.5f, 0});
    icon->setPosition(0.5f * getContentSize().width, heightFraction * getContentSize().height);
    icon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.75f, {0, 10}), engine::MoveBy::create(0.75f, {0, -10})})));
    addChild(icon);
}

void PartsGameItemSprite::update(float dt) {
    if (m_age < LIFETIME_BEFORE_BLINK) {
        m_age += dt;
    }
    // Relies on the coin types being numbered below TYPE_BIG_HP. The age stays past the limit, so
    // m_blinking keeps the sequence from starting again every frame. Blinking takes 3 + 3 + 2 = 8
    // s, so the item goes after about 28 s and can still be picked up until then.
    if (m_age >= LIFETIME_BEFORE_BLINK && m_type >= TYPE_BIG_HP && !m_blinking) {
        m_blinking = true;
        runAction(engine::Sequence::create({engine::Blink::create(3, 12), engine::Blink::create(3, 24),
                                            engine::Blink::create(2, 32), engine::RemoveSelf::create()}));
    }

    engine::Node* batch = getParent();
    engine::Node* map = batch != nullptr ? batch->getParent() : nullptr;
    if (map == nullptr) {
        return;
    }
    for (engine::Node* child : map->getChildren()) {
        if (child->getTag() != ArenaTags::TAG_CHARACTER) {
            continue;
        }
        if (Utility::getSpriteRectSplit(child, 2).intersectsRect(Utility::getSpriteRect(this))) {
            pickUp(map);
        }
        // Leaving at once matters after a pick-up: pickUp may have added an effect to the very
        // list this loop walks, and may have released this item.
        return;
    }
}

void PartsGameItemSprite::pickUp(engine::Node* map) {
    if (engine::ParticleSystem* effect = engine::ParticleSystem::create(pickUpEffectOf(m_type))) {
        engine::Director& director = engine::Director::instance();
        float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
        // The item's position within the batch is used unchanged in the map, which matches while
        // the batch lies unscaled at the map's origin.
        effect->setPosition(getPosition());
        bool small = m_type == TYPE_COIN || m_type == TYPE_SMALL_HP || m_type == TYPE_SMALL_MP;
        effect->setScale(small ? 1.0f : 2.0f);
        effect->setAutoRemoveOnFinish(true);
        map->addChild(effect, static_cast<int>(getParent()->getContentSize().height + lift));
    }
    // Reported even when the effect could not be created. Without a delegate the item just
    // disappears.
    if (delegate != nullptr) {
        delegate->getItem(m_type);
    }
    // Stays last, since it can drop the final reference to this item; no member may be used after
    // it.
    removeFromParent();
}
