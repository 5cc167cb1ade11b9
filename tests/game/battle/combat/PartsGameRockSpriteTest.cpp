/*
 * Follows single rocks from charging through flight to breaking, without raising them through the
 * attack stick. A test either puts a rock on `map` with the charging tag and lets frames pass, or
 * uses `launch` to place one that is already flying. After `step` it reads the rock, the bugs, the
 * recorded sounds and the particle effects. Rocks are held in a RefPtr, because a breaking rock
 * leaves the arena and gives up its own reference.
 */
#include "game/battle/PartsGameRockSprite.h"
#include "game/battle/ArenaTags.h"

#include "CombatTestFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using zerbtest::CombatTest;
using Enemy = PartsGameEnemySprite;
using Rock = PartsGameRockSprite;

class RockTest : public CombatTest {
protected:
    /// A launched rock at `at` flying along `vec`, held by the test too.
    engine::RefPtr<Rock> launch(engine::Vec2 at, engine::Vec2 vec, int charge = 1, float hp = 1) {
        // Tag, charge, hit points and direction are set before addChild, so the rock enters the
        // arena complete.
        engine::RefPtr<Rock> rock(Rock::create());
        rock->setTag(ArenaTags::TAG_ROCK_LAUNCHED);
        rock->setRockCharge(charge);
        rock->setRockHP(hp);
        rock->setRockVec(vec);
        rock->setPosition(at);
        map->addChild(rock.get());
        return rock;
    }

    Enemy* enemyWithHP(engine::Vec2 at, float hp) {
        Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, at);
        // `p` is a local copy: writing it back changes the hit points and leaves the other
        // parameters as addEnemy gave them.
        Enemy::params p = enemy->getParams();
        p.hp = hp;
        enemy->setParams(p);
        return enemy;
    }

    // A rock without a parent counts as broken. That also holds for one never added to the arena,
    // so ask only about a rock that `launch` placed.
    bool broken(const engine::RefPtr<Rock>& rock) const { return rock->getParent() == nullptr; }

    // Counts particle systems of any kind directly under the map, so it suits a test where nothing
    // else emits particles there.
    size_t breakEffects() {
        size_t count = 0;
        for (engine::Node* child : map->getChildren()) {
            count += dynamic_cast<engine::ParticleSystem*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
};

struct ExchangeCase {
    const char* name;
    int charge;
    float rockHP;
    float enemyHP;
    float rockLeft;
    float enemyLeft;
};

// Each side loses the other's hit points: 20 against 4 leaves 16 and 0, 4 against 10 leaves 0 and
// 6. Charge 1 is the exception: 10 against 4 would leave 6, yet the rock ends at 0.
TEST_F(RockTest, HittingABugCostsTheRockTheBugsHitPoints) {
    const ExchangeCase cases[] = {
        {"a rock without charge crushes one bug and breaks", 1, 10, 4, 0, 0},
        {"a charged rock crushes it and flies on", 2, 20, 4, 16, 0},
        {"equal points: both are spent", 2, 4, 4, 0, 0},
        {"a stronger bug is wounded and breaks the rock", 2, 4, 10, 0, 6},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<Rock> rock = launch({ROBOT_AT.x + 100, ROBOT_AT.y}, {1, 0}, c.charge, c.rockHP);
        // At 30 units ahead of the rock, the bug is hit within the single frame that follows. The
        // reference keeps it readable after its death.
        engine::RefPtr<Enemy> enemy(enemyWithHP({ROBOT_AT.x + 130, ROBOT_AT.y}, c.enemyHP));
        step(1);
        EXPECT_FLOAT_EQ(rock->getRockHP(), c.rockLeft);
        EXPECT_FLOAT_EQ(enemy->getParams().hp, c.enemyLeft);
        EXPECT_EQ(broken(rock), c.rockLeft <= 0);
        EXPECT_EQ(enemy->getTag(), c.enemyLeft <= 0 ? ArenaTags::TAG_ENEMY_DYING : ArenaTags::TAG_ENEMY);
        // A surviving rock and the dying bug must go, or the next case would meet them too.
        rock->removeFromParent();
        enemyBatch->removeAllChildren();
    }
}

TEST_F(RockTest, OfTwoBugsTheOneHigherOnTheScreenIsHitFirst) {
    // The points reveal the order: 5 against the higher bug's 5 spends the rock and leaves the
    // lower bug at 3. The other way round, the rock would kill the lower bug and still have 2.
    engine::RefPtr<Rock> rock = launch({ROBOT_AT.x + 100, ROBOT_AT.y}, {1, 0}, 2, 5);
    Enemy* higher = enemyWithHP({ROBOT_AT.x + 125, ROBOT_AT.y + 12}, 5);
    Enemy* lower = enemyWithHP({ROBOT_AT.x + 125, ROBOT_AT.y - 12}, 3);
    // Depth as the bugs give themselves: lower on the screen is drawn later.
    higher->setLocalZOrder(static_cast<int>(ARENA.height - higher->getPositionY()));
    lower->setLocalZOrder(static_cast<int>(ARENA.height - lower->getPositionY()));
    step(1);
    EXPECT_EQ(higher->getTag(), ArenaTags::TAG_ENEMY_DYING);
    EXPECT_EQ(lower->getTag(), ArenaTags::TAG_ENEMY);
    EXPECT_FLOAT_EQ(lower->getParams().hp, 3);
    EXPECT_TRUE(broken(rock));
}

TEST_F(RockTest, AChargingRockGainsALevelPerChargeTimeWhileManaLasts) {
    data->setRockMaxCharge(3);
    engine::RefPtr<Rock> rock(Rock::create());
    rock->setTag(ArenaTags::TAG_ROCK_CHARGING);
    map->addChild(rock.get());
    EXPECT_FLOAT_EQ(rock->getRockScale(), 0.2f);
    // 61 frames are just over one charge time, and the 62 further down complete the second. Hit
    // points double with each level: 1, 2, 4.
    step(61);
    EXPECT_EQ(rock->getRockCharge(), 2);
    EXPECT_FLOAT_EQ(rock->getRockHP(), 2);
    EXPECT_FLOAT_EQ(rock->getRockScale(), 0.3f);
    EXPECT_FLOAT_EQ(rock->getRockEffectScale(), 0.6f);
    EXPECT_EQ(audio->playedEffects().back(), "sound/charge.mp3");
    step(62);
    EXPECT_EQ(rock->getRockCharge(), 3);
    EXPECT_FLOAT_EQ(rock->getRockHP(), 4);
    EXPECT_EQ(audio->playedEffects().back(), "sound/charge_max.mp3");
    size_t sounds = audio->playedEffects().size();
    // At the highest level three more seconds bring neither a level nor another sound.
    step(180);
    EXPECT_EQ(rock->getRockCharge(), 3);
    EXPECT_EQ(audio->playedEffects().size(), sounds);
}

TEST_F(RockTest, WithoutManaTheRockStaysAtItsLevel) {
    data->setCharacterMP(0);
    engine::RefPtr<Rock> rock(Rock::create());
    rock->setTag(ArenaTags::TAG_ROCK_CHARGING);
    map->addChild(rock.get());
    // Longer than the 123 frames in which the test above gains two levels.
    step(150);
    EXPECT_EQ(rock->getRockCharge(), 1);
    EXPECT_FLOAT_EQ(rock->getRockHP(), 1);
}

// `offset` is measured from ROBOT_AT and includes the 23 of floating height, so {35, 46} stands
// for a table height of 23. The angle 348.75 still shares the place of 0.
struct FloatCase {
    float angle;
    engine::Vec2 offset;
    bool mirrored;
};

TEST_F(RockTest, AChargingRockFloatsBesideTheRobotOnTheSideOfTheStick) {
    // A new rock (scale 0.2, 200 wide) floats 200 × 0.045 × 1 + 14 = 23 above its table height.
    const FloatCase cases[] = {
        {0, {35, 46}, false},       {270, {0, 23}, false}, {135, {-24, 63}, true},
        {348.75f, {35, 46}, false}, {300, {13, 25}, true}, {200, {-32, 37}, false},
    };
    engine::RefPtr<Rock> rock(Rock::create());
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.angle);
        // The call also sets the mirroring, so the flip is read after it and one rock can serve
        // all cases.
        engine::Vec2 point = rock->calculateRockPoint(c.angle);
        EXPECT_NEAR(point.x, ROBOT_AT.x + c.offset.x, 1e-3);
        EXPECT_NEAR(point.y, ROBOT_AT.y + c.offset.y, 1e-3);
        EXPECT_EQ(rock->isFlippedX(), c.mirrored);
    }
    // This rock never enters the arena, so nothing else makes it drop the reference it holds to
    // itself.
    rock->cleanup();
}

TEST_F(RockTest, ALaunchedRockDropsToTheGroundAndRollsAtSevenUnitsPerFrame) {
    engine::RefPtr<Rock> right = launch({ROBOT_AT.x + 35, ROBOT_AT.y + 46}, {1, 0});
    // The speed follows the length of the vector: 0.8 × 7 = 5.6 per frame. The 23 of floating
    // height is gone after the first frame, so only the rolled distance remains.
    engine::RefPtr<Rock> up = launch({ROBOT_AT.x, ROBOT_AT.y + 23}, {0, 0.8f});
    step(1);
    EXPECT_NEAR(right->getPositionX(), ROBOT_AT.x + 35 + 7, 1e-3);
    EXPECT_NEAR(right->getPositionY(), ROBOT_AT.y, 1e-3);
    EXPECT_EQ(right->getChildByTag(0), nullptr);
    EXPECT_EQ(audio->callsOf(engine::AudioCall::Operation::PlayEffect).back().file, "sound/ball_roll.mp3");
    EXPECT_TRUE(audio->callsOf(engine::AudioCall::Operation::PlayEffect).back().loop);
    step(1);
    EXPECT_NEAR(right->getPositionX(), ROBOT_AT.x + 35 + 14, 1e-3);
    EXPECT_NEAR(up->getPositionY(), ROBOT_AT.y + 2 * 5.6f, 1e-3);
}

TEST_F(RockTest, ARockBreaksHalfABallBeyondAnOpenEdge) {
    moveRobot({ARENA.width - 200, 960});
    engine::RefPtr<Rock> rock = launch({ARENA.width - 200, 960}, {1, 0}, 2, 8);
    unsigned rollSound = 0;
    int frames = 0;
    // From 200 before the edge to 100 beyond it takes 43 frames of 7 units, ending at 101 beyond.
    // The limit of 100 frames only stops a rock that never breaks.
    while (!broken(rock) && frames < 100) {
        step(1);
        ++frames;
        // Taken after the first frame, while the rolling loop is still the latest effect; later
        // the breaking sound would be.
        if (rollSound == 0) {
            rollSound = audio->callsOf(engine::AudioCall::Operation::PlayEffect).back().handle;
        }
    }
    ASSERT_TRUE(broken(rock));
    EXPECT_GT(rock->getPositionX(), ARENA.width + 100);
    EXPECT_LE(rock->getPositionX(), ARENA.width + 107);
    EXPECT_EQ(breakEffects(), 1u);
    EXPECT_FALSE(audio->isEffectPlaying(rollSound));
    EXPECT_EQ(audio->playedEffects().back(), "sound/ball_brake.mp3");
    // Only the test's reference is left: the rock has let go of itself.
    EXPECT_EQ(rock->getReferenceCount(), 1);
}

TEST_F(RockTest, AWallBlockBreaksTheRock) {
    captureLog();
    addBlock(PartsGameObstacleSprite::TYPE_SMALL, {ROBOT_AT.x + 200, ROBOT_AT.y + 40});
    engine::RefPtr<Rock> rock = launch({ROBOT_AT.x + 35, ROBOT_AT.y + 46}, {1, 0}, 3, 100);
    // The block is 165 units ahead, about 24 frames. The logged line shows that the wall broke the
    // rock and not something else, as its 100 hit points were not used up by bugs.
    step(40);
    EXPECT_TRUE(broken(rock));
    EXPECT_TRUE(logged("壁にあたる"));
}

TEST_F(RockTest, ARockKeepsItselfAliveUntilItBreaksOrIsTakenOffTheArena) {
    engine::RefPtr<Rock> waiting(Rock::create());
    step(30);
    EXPECT_EQ(waiting->getReferenceCount(), 2); // its own and the test's

    engine::RefPtr<Rock> charging(Rock::create());
    charging->setTag(ArenaTags::TAG_ROCK_CHARGING);
    map->addChild(charging.get());
    step(5);
    EXPECT_EQ(charging->getReferenceCount(), 3); // its own, the arena's and the test's
    // Leaving the arena drops two references at once, the arena's and the rock's own.
    charging->removeFromParent();
    EXPECT_EQ(charging->getReferenceCount(), 1);
    waiting->cleanup();
    EXPECT_EQ(waiting->getReferenceCount(), 1);
}

} // namespace
