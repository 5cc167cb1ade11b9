/*
 * Drives the attack stick of a running battle through `moveAttack` and checks which rocks are
 * raised and launched, what mana they cost and how long the next one has to wait. `raise` and
 * `release` write the stick's state into `data` and then report it to the scene, and `moveAttack`
 * acts on that state. A release turns the charging rock into a launched one, adds its copies and
 * starts the recast time. Tests that raise again must therefore wait or reset that time.
 */
#include "CombatSceneFixture.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/store/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Rock = PartsGameRockSprite;

class SceneGameAttackTest : public zerbtest::CombatSceneTest {
protected:
    /// Raises a rock with the stick at `angle`, as the attack stick's first report does.
    Rock* raise(float angle) {
        // The stick's state goes into `data` before the report. The result is null when no rock
        // was raised, for example during the recast.
        data->setIsTappedRight(true);
        data->setAngleRight(angle);
        game->moveAttack(angle);
        return dynamic_cast<Rock*>(map->getChildByTag(ArenaTags::TAG_ROCK_CHARGING));
    }

    void release(float angle) {
        // The same call as in `raise`; the cleared tap flag makes it a release.
        data->setIsTappedRight(false);
        data->setAngleRight(angle);
        game->moveAttack(angle);
    }

    static float angleOf(const Rock* rock) { return Utility::getAngle(rock->getRockVec()); }
};

struct VolleyCase {
    int multiWay;
    float stick;
    std::vector<float> angles;
};

// Shape 1 spreads 20 degrees to both sides, shape 2 adds 30 to both sides of the stick. The side
// directions lose their fraction: 20.7 gives 0 and 40, and 100.6 gives 70 and 130, while the
// middle rock keeps 100.6.
TEST_F(SceneGameAttackTest, AVolleyGoesOutInTheDirectionsOfItsShape) {
    const VolleyCase cases[] = {
        {0, 123.5f, {123.5f}},
        {1, 10, {350, 30}},
        {1, 345, {325, 5}},
        {1, 20.7f, {0, 40}},
        {2, 30, {30, 360, 60}},
        {2, 330, {330, 300, 0}},
        {2, 100.6f, {100.6f, 70, 130}},
    };
    startBattle();
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.multiWay << " stick " << c.stick);
        data->setMultiWayBullet(c.multiWay);
        // Each release starts a recast, which would keep the next case from raising its rock.
        data->setRockRecastTimeCount(0);
        Rock* charged = raise(c.stick);
        ASSERT_NE(charged, nullptr);
        release(c.stick);
        std::vector<Rock*> launched = rocks(ArenaTags::TAG_ROCK_LAUNCHED);
        ASSERT_EQ(launched.size(), c.angles.size());
        // The charged rock takes the first direction, its copies the following ones in order.
        std::stable_partition(launched.begin(), launched.end(), [charged](Rock* r) { return r == charged; });
        for (size_t i = 0; i < launched.size(); ++i) {
            // Directions are compared as unit vectors and not as angles, so 360 and 0 count as the
            // same.
            engine::Vec2 expected = Utility::getPositionDelta({0, 0}, 1.0f, c.angles[i]);
            EXPECT_NEAR(launched[i]->getRockVec().x, expected.x, 1e-5) << "rock " << i;
            EXPECT_NEAR(launched[i]->getRockVec().y, expected.y, 1e-5) << "rock " << i;
            EXPECT_EQ(launched[i]->getRockCharge(), charged->getRockCharge());
            EXPECT_FLOAT_EQ(launched[i]->getRockHP(), charged->getRockHP());
            EXPECT_EQ(launched[i]->getPosition(), charged->getPosition());
        }
        // Without this the next case would count these rocks in its own volley.
        for (Rock* rock : launched) {
            rock->removeFromParent();
        }
    }
}

TEST_F(SceneGameAttackTest, TheDoubleShotThrowsTheSameVolleyAgain0_2SecondsLaterFromTheReleasePoint) {
    // Written before the battle starts, so that the battle begins with the purchase in place.
    SaveKeys::doubleShotBought.write(1);
    startBattle();
    data->setMultiWayBullet(2);
    raise(0);
    step(3);
    Rock* charged = dynamic_cast<Rock*>(map->getChildByTag(ArenaTags::TAG_ROCK_CHARGING));
    // Noted now, because the rock rolls away from this point as soon as it is launched.
    engine::Vec2 releasePoint = charged->getPosition();
    release(0);
    EXPECT_EQ(rocks(ArenaTags::TAG_ROCK_LAUNCHED).size(), 3u);
    int frames = 0;
    // Waits for the second volley to appear; the limit of 30 frames keeps a missing one from
    // hanging the test.
    while (rocks(ArenaTags::TAG_ROCK_LAUNCHED).size() == 3 && frames < 30) {
        step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1); // 0.2 s
    std::vector<Rock*> all = rocks(ArenaTags::TAG_ROCK_LAUNCHED);
    ASSERT_EQ(all.size(), 6u);
    int fromReleasePoint = 0;
    for (Rock* rock : all) {
        // Thrown this frame: at most one step from the release point.
        if (std::abs(rock->getPositionX() - releasePoint.x) <= 7.01f) {
            ++fromReleasePoint;
        }
    }
    EXPECT_EQ(fromReleasePoint, 3);
}

TEST_F(SceneGameAttackTest, ChargingDrainsManaUntilTheHighestLevel) {
    startBattle();
    data->setRockMaxCharge(2);
    data->setCharacterMP(50);
    raise(0);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), 50 - 0.2f);
    // A held stick reports again after each frame. At 0.2 a report, 90 of them cost at most 18 of
    // the 50 mana, so charging cannot stop for lack of it.
    for (int frame = 0; frame < 90; ++frame) {
        step(1);
        game->moveAttack(0);
    }
    Rock* rock = dynamic_cast<Rock*>(map->getChildByTag(ArenaTags::TAG_ROCK_CHARGING));
    ASSERT_EQ(rock->getRockCharge(), 2);
    float mana = data->getCharacterMP();
    game->moveAttack(0);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), mana);

    // With the limit raised to 5 the rock can charge again. Only 0.1 is left for a cost of 0.2,
    // and the mana stops at 0 instead of going negative.
    data->setCharacterMP(0.1f);
    data->setRockMaxCharge(5);
    game->moveAttack(0);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), 0);
}

// The recast belongs to a launched rock, so an empty release must not delay the next one.
TEST_F(SceneGameAttackTest, ReleasingWithoutARockLaunchesNothingAndStartsNoRecast) {
    startBattle();
    release(90);
    EXPECT_TRUE(rocks(ArenaTags::TAG_ROCK_LAUNCHED).empty());
    EXPECT_FLOAT_EQ(data->getRockRecastTimeCount(), 0);
}

TEST_F(SceneGameAttackTest, TheRecastBarFillsWhileTheNextRockCannotBeRaised) {
    startBattle();
    auto* character = dynamic_cast<PartsGameCharacterSprite*>(robot);
    engine::LoadingBar* bar = character->getRecastBar();
    step(1);
    EXPECT_FALSE(bar->isVisible());

    raise(0);
    release(0);
    EXPECT_FLOAT_EQ(data->getRockRecastTimeCount(), 1.0f);
    // One frame of a one-second recast: 1/60 of the bar, about 1.67 percent.
    step(1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NEAR(bar->getPercent(), 100.0f / 60, 0.01);
    // While recasting, holding the stick raises nothing.
    EXPECT_EQ(raise(0), nullptr);
    // Makes 59 frames in all, about 98.3 percent. Two more carry the count past its end, and the
    // bar disappears in the frame after that.
    step(58);
    EXPECT_GT(bar->getPercent(), 95);
    step(2);
    EXPECT_LE(data->getRockRecastTimeCount(), 0);
    step(1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_NE(raise(0), nullptr);
}

} // namespace
