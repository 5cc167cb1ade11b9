/*
 * Checks which picture the robot shows for a given battle state. The tests write stick angles, tap
 * flags and recast time into the shared DataManagerGame, advance a frame with step(), and read the
 * sprite's frame name and mirroring back. The mapping from angle to picture is also tested alone,
 * through the static facingForAngle().
 */
#include "game/battle/PartsGameCharacterSprite.h"

#include "BattleTestFixture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/DataManagerGame.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Facing = PartsGameCharacterSprite::Facing;

// Nine pictures cover 16 sectors of 22.5 degrees, because pictures 2 to 8 are also used mirrored.
// Picture 1 is centred on 270, so it spans 258.75 up to 281.25, and 258.74 already falls to
// picture 2 mirrored. Angles outside 0 to 360 wrap: -90 acts as 270 and 450 as 90.
struct DirectionCase {
    float angle;
    Facing facing;
};

// Each sector includes its lower bound and excludes its upper bound.
const DirectionCase DIRECTION_CASES[] = {
    {270, {1, false}},     {258.75f, {1, false}}, {258.74f, {2, true}},  {281.25f, {2, false}},
    {303.75f, {3, false}}, {326.25f, {4, false}}, {348.75f, {5, false}}, {359.99f, {5, false}},
    {0, {5, false}},       {11.24f, {5, false}},  {11.25f, {6, false}},  {33.75f, {7, false}},
    {56.25f, {8, false}},  {78.75f, {9, false}},  {90, {9, false}},      {101.24f, {9, false}},
    {101.25f, {8, true}},  {123.75f, {7, true}},  {146.25f, {6, true}},  {168.75f, {5, true}},
    {180, {5, true}},      {191.25f, {4, true}},  {213.75f, {3, true}},  {236.25f, {2, true}},
    {360, {5, false}},     {-90, {1, false}},     {450, {9, false}},
};

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTest, AngleChoosesFrameAndMirroring) {
    Facing facing = PartsGameCharacterSprite::facingForAngle(GetParam().angle);
    EXPECT_EQ(facing.frame, GetParam().facing.frame) << GetParam().angle;
    EXPECT_EQ(facing.mirrored, GetParam().facing.mirrored) << GetParam().angle;
}

INSTANTIATE_TEST_SUITE_P(Sectors, DirectionTest, ::testing::ValuesIn(DIRECTION_CASES));

class PartsGameCharacterSpriteTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        // The sheets have to be loaded before a robot is created, as its pictures are looked up by
        // frame name. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("image/robo-hd.plist"));
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("image/battle-hd.plist"));
        data = DataManagerGame::sharedDataManager();
    }

    // Puts the robot into the scene so that step() reaches it. The result is null when creation
    // fails, which is why callers assert on it first.
    PartsGameCharacterSprite* makeRobot() {
        PartsGameCharacterSprite* robot = PartsGameCharacterSprite::create();
        if (robot != nullptr) {
            scene->addChild(robot);
        }
        return robot;
    }

    DataManagerGame* data = nullptr;
};

TEST_F(PartsGameCharacterSpriteTest, StartsFacingDownAtScaleSevenTenths) {
    PartsGameCharacterSprite* robot = makeRobot();
    ASSERT_NE(robot, nullptr);
    step();
    // No stick has been touched, so the construction angle of 270 decides, and that gives picture
    // 1 unmirrored.
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_n_0001.png");
    EXPECT_FALSE(robot->isFlippedX());
    EXPECT_FLOAT_EQ(robot->getScale(), 0.7f);
    ASSERT_NE(robot->getRecastBar(), nullptr);
    EXPECT_FLOAT_EQ(robot->getRecastBar()->getScale(), 0.3f);
    EXPECT_EQ(robot->getRecastBar()->getPercent(), 0);
    EXPECT_EQ(robot->getRecastBar()->getPosition(), (engine::Vec2{robot->getContentSize().width / 2, 0}));
}

TEST_F(PartsGameCharacterSpriteTest, AttackPoseOnlyOnceTheRecastIsOver) {
    PartsGameCharacterSprite* robot = makeRobot();
    ASSERT_NE(robot, nullptr);
    data->setIsTappedRight(true);
    data->setAngleRight(180);
    // With recast time left, the robot already turns to the aim (180 gives picture 5 mirrored) but
    // stays in the "n" set. The "a" set appears once the count is 0.
    data->setRockRecastTimeCount(0.5f);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_n_0005.png");
    EXPECT_TRUE(robot->isFlippedX());

    data->setRockRecastTimeCount(0);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_a_0005.png");
    EXPECT_TRUE(robot->isFlippedX());
}

TEST_F(PartsGameCharacterSpriteTest, KeepsFacingTheStickReleasedLast) {
    PartsGameCharacterSprite* robot = makeRobot();
    ASSERT_NE(robot, nullptr);
    data->setIsTappedLeft(true);
    data->setAngleLeft(90);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_n_0009.png");

    // Aim while walking: the robot turns to the aim.
    data->setIsTappedRight(true);
    data->setAngleRight(0);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_a_0005.png");

    // The attack stick was released last: the robot keeps facing the aim.
    data->setIsTappedRight(false);
    data->setIsTappedLeft(false);
    // Both sticks are up, so the last tapped value picks the stored angle: 2 takes the right
    // stick's 0 (picture 5), 1 takes the left stick's 90 (picture 9).
    data->setLastTapped(2);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_n_0005.png");

    data->setLastTapped(1);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_n_0009.png");
}

TEST_F(PartsGameCharacterSpriteTest, LimiterReleaseMakesTheRobotRed) {
    // The purchase must be saved before the robot is created, since isRed() is checked without a
    // frame in between.
    SaveKeys::limiterRelease1Bought.write(1);
    PartsGameCharacterSprite* robot = makeRobot();
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(robot->isRed());
    data->setIsTappedRight(true);
    // 300 lies between 281.25 and 303.75, hence picture 2 unmirrored.
    data->setAngleRight(300);
    step();
    EXPECT_EQ(robot->getSpriteFrameName(), "robo_a_red_0002.png");
    EXPECT_FALSE(robot->isFlippedX());
}

} // namespace
