/*
 * Checks the items lying in the arena: their look, the robot picking them up, and refills running
 * out of time. Each item is put on the battle batch and compares itself with the robot as frames
 * are stepped. A pick-up is reported to the recording delegate, and the item then leaves the
 * batch, so the tests watch both the reported types and the number of children.
 */
#include "game/battle/PartsGameItemSprite.h"

#include "CombatTestFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "game/battle/PartsGameItemSpriteDelegate.h"
#include "game/store/Utility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zerbtest::CombatTest;
using Item = PartsGameItemSprite;

struct RecordingPickUps : PartsGameItemSpriteDelegate {
    void getItem(int type) override { types.push_back(type); }
    std::vector<int> types;
};

class ItemTest : public CombatTest {
protected:
    // The batch keeps the item alive, so the returned pointer is good only until the item is
    // picked up or runs out.
    Item* drop(int type, engine::Vec2 at) {
        Item* item = Item::create(type);
        item->delegate = &pickUps;
        item->setPosition(at);
        battleBatch->addChild(item);
        return item;
    }

    RecordingPickUps pickUps;
};

struct LookCase {
    int type;
    const char* frame;
    float scale;
    size_t children;
};

TEST_F(ItemTest, EachTypeHasItsPictureAndScale) {
    // Big and small refills share a picture and differ in scale, and their one child lies on top
    // of the picture's node. Type 9 is none of the named ones and gets the bomb's look.
    const LookCase cases[] = {
        {Item::TYPE_COIN, "coin.png", 0.5f, 0},      {Item::TYPE_BIG_COIN, "coin_big.png", 0.7f, 0},
        {Item::TYPE_BIG_HP, "hp_bg.png", 0.7f, 1},   {Item::TYPE_BIG_MP, "mp_bg.png", 0.7f, 1},
        {Item::TYPE_SMALL_HP, "hp_bg.png", 0.4f, 1}, {Item::TYPE_SMALL_MP, "mp_bg.png", 0.4f, 1},
        {Item::TYPE_BOMB, "bomb.png", 0.7f, 0},      {9, "bomb.png", 0.7f, 0},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.type);
        Item* item = Item::create(c.type);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getSpriteFrameName(), c.frame);
        EXPECT_FLOAT_EQ(item->getScale(), c.scale);
        EXPECT_EQ(item->getChildrenCount(), c.children);
    }
}

TEST_F(ItemTest, TheRobotPicksAnItemUpByWalkingOverIt) {
    Item* far = drop(Item::TYPE_BIG_MP, {ROBOT_AT.x + 300, ROBOT_AT.y});
    drop(Item::TYPE_BIG_HP, {ROBOT_AT.x + 30, ROBOT_AT.y});
    step(1);
    ASSERT_EQ(pickUps.types, (std::vector<int>{Item::TYPE_BIG_HP}));
    EXPECT_EQ(battleBatch->getChildrenCount(), 1u);
    engine::ParticleSystem* effect = nullptr;
    // The effect hangs on the map, not on the batch, so it outlasts the item that set it off.
    for (engine::Node* child : map->getChildren()) {
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) {
            effect = system;
        }
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->getScale(), 2.0f);
    moveRobot(far->getPosition());
    step(1);
    EXPECT_EQ(pickUps.types.size(), 2u);
}

TEST_F(ItemTest, OnlyTheMiddleHalfOfTheRobotPicksUp) {
    Item* probe = Item::create(Item::TYPE_COIN);
    ASSERT_NE(probe, nullptr);
    // The robot's box is half its drawn size: its half width is a quarter of the drawn width.
    const float reach =
        Utility::getSpriteRect(robot).size.width * 0.25f + Utility::getSpriteRect(probe).size.width * 0.5f;
    // One unit inside the reach is picked up, one unit outside is not.
    for (float offset : {reach - 1, reach + 1}) {
        pickUps.types.clear();
        // Held here: a coin that is picked up removes itself.
        engine::RefPtr<Item> coin(drop(Item::TYPE_COIN, {ROBOT_AT.x + offset, ROBOT_AT.y}));
        step(1);
        EXPECT_EQ(pickUps.types.size(), offset < reach ? 1u : 0u) << offset - reach;
        coin->removeFromParent();
    }
}

TEST_F(ItemTest, RefillsBlinkAwayAfter28SecondsWhileCoinsStay) {
    Item* refill = drop(Item::TYPE_SMALL_HP, {200, 200});
    Item* coin = drop(Item::TYPE_COIN, {300, 200});
    // 1201 frames are just past 20 s, when a refill starts to blink as a warning.
    step(60 * 20 + 1);
    EXPECT_TRUE(refill->isBlinking());
    EXPECT_FALSE(coin->isBlinking());
    EXPECT_EQ(battleBatch->getChildrenCount(), 2u);
    // 1686 frames in all, 28.1 s: the refill is gone.
    step(60 * 8 + 5);
    EXPECT_EQ(battleBatch->getChildrenCount(), 1u);
    // The coin is still there, and can still be picked up, after a full minute.
    step(60 * 32);
    ASSERT_EQ(battleBatch->getChildrenCount(), 1u);
    moveRobot(coin->getPosition());
    step(1);
    EXPECT_EQ(pickUps.types, (std::vector<int>{Item::TYPE_COIN}));
}

} // namespace
