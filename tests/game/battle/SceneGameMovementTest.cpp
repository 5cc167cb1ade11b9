#include "game/battle/SceneGame.h"

#include "BattleTestFixture.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A battle whose first stage never starts (the help overlay stays open), so no enemy walks in
/// unless a test puts one there. The test window shows 1136 × 639 points of the design area:
/// visible origin (0, 106.5).
class SceneGameMovementTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        game = SceneGame::create();
        ASSERT_NE(game, nullptr);
        scene->addChild(game);
        robot = game->getCharacter();
        ASSERT_NE(robot, nullptr);
        map = robot->getParent();
        data = DataManagerGame::sharedDataManager();
    }

    void holdMovementStick(float angle) {
        data->setIsTappedLeft(true);
        data->setAngleLeft(angle);
    }

    engine::Vec2 robotOnScreen() const { return map->convertToWorldSpace(robot->getPosition()); }

    /// A stand-in enemy: a plain sprite of the given size in the enemy batch.
    engine::Node* addEnemy(engine::Vec2 position, engine::Size size) {
        engine::Sprite* enemy = engine::Sprite::create();
        enemy->setContentSize(size);
        enemy->setPosition(position);
        enemy->setTag(ArenaTags::TAG_ENEMY);
        map->getChildByTag(ArenaTags::TAG_ENEMY_BATCH)->addChild(enemy);
        return enemy;
    }

    SceneGame* game = nullptr;
    PartsGameCharacterSprite* robot = nullptr;
    engine::Node* map = nullptr;
    DataManagerGame* data = nullptr;
};

TEST_F(SceneGameMovementTest, RobotWalksAndTheMapScrollsSoTheRobotStaysOnScreen) {
    engine::Vec2 start = robot->getPosition();
    engine::Vec2 mapStart = map->getPosition();
    holdMovementStick(0);
    step(10);
    EXPECT_NEAR(robot->getPositionX() - start.x, 35, 1e-3);
    EXPECT_NEAR(map->getPositionX() - mapStart.x, -35, 1e-3);
    EXPECT_NEAR(robotOnScreen().x, 568, 1e-3);
    EXPECT_EQ(data->getCharacterPoint(), robot->getPosition());
    EXPECT_NEAR(data->getCharacterVelocity().x, -3.5, 1e-5);
}

TEST_F(SceneGameMovementTest, VerticalStepsAreSquashed) {
    // Walking down from the start: the map rests on the bottom of the view, so the robot walks.
    float startY = robot->getPositionY();
    holdMovementStick(270);
    step();
    EXPECT_NEAR(startY - robot->getPositionY(), 3.5 * 0.8, 1e-4);
}

struct EdgeCase {
    const char* name;
    float angle;
    /// Where the robot starts in the map (the default start when negative).
    engine::Vec2 start;
    engine::Vec2 robot;
    engine::Vec2 mapPosition;
};

// The arena map is 2560 × 1920 and starts at (-712, 106.5) with the robot at (1280, 319.5).
const EdgeCase EDGE_CASES[] = {
    {"Right", 0, {-1, -1}, {2560 - 48, 319.5f}, {1136 - 2560, 106.5f}},
    {"Left", 180, {-1, -1}, {48, 319.5f}, {0, 106.5f}},
    {"Down", 270, {-1, -1}, {1280, 66}, {-712, 106.5f}},
    {"Up", 90, {300, 319.5f}, {300, 1920 - 66}, {-712, 106.5f + 639 - 1920}},
};

class SceneGameEdgeTest : public SceneGameMovementTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SceneGameEdgeTest, MapStopsAtItsEdgeAndTheRobotAtItsMargin) {
    const EdgeCase& c = GetParam();
    if (c.start.x >= 0) {
        robot->setPosition(c.start);
    }
    holdMovementStick(c.angle);
    step(1000);
    EXPECT_NEAR(robot->getPositionX(), c.robot.x, 1e-3);
    EXPECT_NEAR(robot->getPositionY(), c.robot.y, 1e-3);
    EXPECT_NEAR(map->getPositionX(), c.mapPosition.x, 1e-3);
    EXPECT_NEAR(map->getPositionY(), c.mapPosition.y, 1e-3);
    EXPECT_EQ(robot->getLocalZOrder(), static_cast<int>(1920 + 106.5f - robot->getPositionY()));
}

INSTANTIATE_TEST_SUITE_P(Directions, SceneGameEdgeTest, ::testing::ValuesIn(EDGE_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneGameMovementTest, ReleasedStickLetsTheRobotGlide) {
    holdMovementStick(0);
    step(5);
    data->setIsTappedLeft(false);
    float previous = data->getCharacterVelocity().x;
    for (int frame = 0; frame < 200; ++frame) {
        step();
        float now = data->getCharacterVelocity().x;
        ASSERT_NEAR(now, previous * 0.94f, 1e-6);
        previous = now;
    }
    EXPECT_LT(previous, 0.0f);
}

struct WallCase {
    const char* name;
    engine::Vec2 robot;
    engine::Vec2 v;
    engine::Vec2 expected;
};

// The small block stands at the map's centre (1280, 960); its solid band, from its 126 × 124
// rectangle at (1215, 898), spans x 1221.3 … 1334.7 and y 953.8 … 991.
const WallCase WALL_CASES[] = {
    // Below the band walking up and right: the upward part is dropped, the robot slides right.
    {"SlideAlongBottomFace", {1280, 953.8f - 66 - 1}, {-2.475f, -1.98f}, {-2.475f, 0}},
    // Left of the band walking right and up: the rightward part is dropped, it slides up.
    {"SlideAlongLeftFace", {1221.3f - 49 - 1, 960}, {-2.475f, -1.98f}, {0, -1.98f}},
    {"HeadOnStops", {1221.3f - 49 - 1, 960}, {-3.5f, 0}, {0, 0}},
    {"ClearOfTheWall", {1280, 700}, {-2.475f, -1.98f}, {-2.475f, -1.98f}},
};

class SceneGameWallTest : public SceneGameMovementTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(SceneGameWallTest, OnlyTheBlockedComponentIsDropped) {
    robot->setPosition(GetParam().robot);
    engine::Vec2 v = game->checkCollisionWall(GetParam().v);
    EXPECT_FLOAT_EQ(v.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(v.y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(Walls, SceneGameWallTest, ::testing::ValuesIn(WALL_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneGameMovementTest, RobotStopsBelowAWallAndSlidesAlongIt) {
    robot->setPosition({1280, 800});
    holdMovementStick(90);
    step(120);
    float stoppedY = robot->getPositionY();
    EXPECT_LT(stoppedY + 66, 953.8f + 3);
    step(10);
    EXPECT_FLOAT_EQ(robot->getPositionY(), stoppedY);

    holdMovementStick(45);
    float x = robot->getPositionX();
    step(10);
    EXPECT_GT(robot->getPositionX(), x + 20);
    EXPECT_FLOAT_EQ(robot->getPositionY(), stoppedY);
}

struct EnemyCase {
    const char* name;
    engine::Vec2 robot;
    engine::Vec2 v;
    engine::Vec2 expected;
};

// A 100 × 100 enemy at (1000, 700): its box is the central 50 × 50. The robot's box for enemies
// is 48 × 66 centred on it.
const EnemyCase ENEMY_CASES[] = {
    {"FromTheLeft", {1000 - 25 - 24 - 1, 700}, {-3.5f, 0}, {-1.05f, 0}},
    {"FromBelow", {1000, 700 - 25 - 33 - 1}, {0, -2.8f}, {0, -0.84f}},
    {"DiagonalMostlyFromTheLeft", {1000 - 25 - 24 - 1, 690}, {-2.475f, -1.98f}, {-0.7425f, -1.98f}},
    {"NotTouching", {1000 - 25 - 24 - 10, 700}, {-3.5f, 0}, {-3.5f, 0}},
};

class SceneGameEnemyTest : public SceneGameMovementTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(SceneGameEnemyTest, PushingIntoAnEnemySlowsThatAxis) {
    addEnemy({1000, 700}, {100, 100});
    robot->setPosition(GetParam().robot);
    engine::Vec2 v = game->checkCollisionEnemy(GetParam().v);
    EXPECT_FLOAT_EQ(v.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(v.y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(Enemies, SceneGameEnemyTest, ::testing::ValuesIn(ENEMY_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneGameMovementTest, DyingEnemiesDoNotSlowTheRobot) {
    engine::Node* enemy = addEnemy({1000, 700}, {100, 100});
    enemy->setTag(ArenaTags::TAG_ENEMY_DYING);
    robot->setPosition({1000 - 25 - 24 - 1, 700});
    EXPECT_FLOAT_EQ(game->checkCollisionEnemy({-3.5f, 0}).x, -3.5f);
}

struct RegenerationCase {
    const char* name;
    float hp;
    float mp;
    bool attackHeld;
    float expectedHP;
    float expectedMP;
};

// Maximum 50 for both; HP regains 0.01 and MP 0.1 per frame, without a clamp at the maximum.
const RegenerationCase REGENERATION_CASES[] = {
    {"AtTheMaximum", 50, 50, false, 50, 50},
    {"JustBelowTheMaximum", 50 - 0.001f, 50 - 0.001f, false, 50 - 0.001f + 0.01f, 50 - 0.001f + 0.1f},
    {"AttackHeldKeepsMana", 20, 20, true, 20.01f, 20},
    {"Low", 1, 0, false, 1.01f, 0.1f},
};

class SceneGameRegenerationTest : public SceneGameMovementTest,
                                  public ::testing::WithParamInterface<RegenerationCase> {};

TEST_P(SceneGameRegenerationTest, RegeneratesOnceAFrameWithoutClamp) {
    const RegenerationCase& c = GetParam();
    data->setCharacterHP(c.hp);
    data->setCharacterMP(c.mp);
    data->setIsTappedRight(c.attackHeld);
    game->moveCharacter(data->getAngleLeft(), 1.0f / 60);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), c.expectedHP);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), c.expectedMP);
}

INSTANTIATE_TEST_SUITE_P(Frames, SceneGameRegenerationTest, ::testing::ValuesIn(REGENERATION_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
