/*
 * Checks the bugs from creation to death, and the pebbles they shoot. Strength, look and facing
 * are read straight from the sprite, while walking, touching, crowding and detours are driven by
 * calling moveEnemy or checkCollision with an update of 0.03 s. Behaviour that depends on timers
 * runs through step, which advances sixtieths of a second. What bugs and pebbles do to others
 * arrives in the fixture's recording delegate, and scripted draws settle each random choice, so
 * the expected numbers can be exact.
 */
#include "game/battle/PartsGameEnemySprite.h"

#include "CombatTestFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/RefPtr.h"
#include "game/battle/AngleSector.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameEnemyLongAttack.h"
#include "game/store/Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using zerbtest::CombatTest;
using Enemy = PartsGameEnemySprite;

// One row of expected values for a kind at a stage. The rows sit on both sides of a band's edge,
// such as stages 9 and 10, so a band that starts one stage early or late shows up.
struct LadderCase {
    int kind;
    int stage;
    float hp;
    float power;
    // Units per sixtieth of a second: a speed of 1.632 moves a bug 1.632 × 0.03 × 60 = 2.9376
    // units in an update of 0.03 s. For a normal bug stage 9 gives 1.6 × 1.18 = 1.888, and stage
    // 44 would give 3.008 but is capped at 3.
    float speed;
    int score;
    float scale;
};

// Hit points and power climb by stage bands and grow linearly past the last band; speed grows
// 2 % per stage up to a cap.
const LadderCase LADDER[] = {
    {Enemy::KIND_NORMAL, 1, 1, 0.3f, 1.632f, 20, 0.6f},
    {Enemy::KIND_NORMAL, 9, 1, 0.3f, 1.888f, 20, 0.6f},
    {Enemy::KIND_NORMAL, 10, 2, 0.6f, 1.92f, 20, 0.6f},
    {Enemy::KIND_NORMAL, 44, 7, 1.8f, 3.0f, 20, 0.6f},
    {Enemy::KIND_NORMAL, 80, 16, 3.2f, 3.0f, 20, 0.6f},
    {Enemy::KIND_NORMAL, 100, 20, 3.2f, 3.0f, 20, 0.6f},
    {Enemy::KIND_ESCAPE, 1, 1, 0.25f, 1.6f, 10, 0.4f},
    {Enemy::KIND_ESCAPE, 9, 1, 0.25f, 1.6f, 10, 0.4f},
    {Enemy::KIND_ESCAPE, 10, 1, 0.25f, 1.6f, 10, 0.4f},
    {Enemy::KIND_ESCAPE, 44, 1, 0.25f, 1.6f, 10, 0.4f},
    {Enemy::KIND_ESCAPE, 80, 1, 0.25f, 1.6f, 10, 0.4f},
    {Enemy::KIND_ESCAPE, 100, 1, 0.25f, 1.6f, 10, 0.4f},
    {Enemy::KIND_POWER, 1, 3, 0.9f, 0.6528f, 30, 0.7f},
    {Enemy::KIND_POWER, 9, 3, 0.9f, 0.7552f, 30, 0.7f},
    {Enemy::KIND_POWER, 10, 6, 1.8f, 0.768f, 30, 0.7f},
    {Enemy::KIND_POWER, 44, 18, 5.4f, 1.2f, 30, 0.7f},
    {Enemy::KIND_POWER, 80, 40, 9.6f, 1.2f, 30, 0.7f},
    {Enemy::KIND_POWER, 100, 50, 9.6f, 1.2f, 30, 0.7f},
    {Enemy::KIND_SPEED, 1, 1, 0.1f, 3.5904f, 20, 0.6f},
    {Enemy::KIND_SPEED, 9, 1, 0.1f, 4.1536f, 20, 0.6f},
    {Enemy::KIND_SPEED, 10, 1, 0.2f, 4.224f, 20, 0.6f},
    {Enemy::KIND_SPEED, 44, 3, 0.6f, 6.6f, 20, 0.6f},
    {Enemy::KIND_SPEED, 80, 4, 3.2f / 3, 6.6f, 20, 0.6f},
    {Enemy::KIND_SPEED, 100, 5, 3.2f / 3, 6.6f, 20, 0.6f},
    {Enemy::KIND_MOTHER, 1, 2, 0.3f, 1.632f, 30, 0.7f},
    {Enemy::KIND_MOTHER, 9, 2, 0.3f, 1.888f, 30, 0.7f},
    {Enemy::KIND_MOTHER, 10, 4, 0.6f, 1.92f, 30, 0.7f},
    {Enemy::KIND_MOTHER, 44, 15, 1.8f, 3.0f, 30, 0.7f},
    {Enemy::KIND_MOTHER, 80, 32, 3.2f, 3.0f, 30, 0.7f},
    {Enemy::KIND_MOTHER, 100, 40, 3.2f, 3.0f, 30, 0.7f},
    {Enemy::KIND_CHILD, 1, 1, 0.1f, 1.632f, 10, 0.4f},
    {Enemy::KIND_CHILD, 9, 1, 0.1f, 1.888f, 10, 0.4f},
    {Enemy::KIND_CHILD, 10, 1, 0.2f, 1.92f, 10, 0.4f},
    {Enemy::KIND_CHILD, 44, 3, 0.6f, 3.0f, 10, 0.4f},
    {Enemy::KIND_CHILD, 80, 4, 3.2f / 3, 3.0f, 10, 0.4f},
    {Enemy::KIND_CHILD, 100, 5, 3.2f / 3, 3.0f, 10, 0.4f},
    {Enemy::KIND_SHOOT, 1, 1, 2, 1.632f, 30, 0.6f},
    {Enemy::KIND_SHOOT, 9, 1, 2, 1.888f, 30, 0.6f},
    {Enemy::KIND_SHOOT, 10, 1, 4, 1.92f, 30, 0.6f},
    {Enemy::KIND_SHOOT, 44, 3, 9, 3.0f, 30, 0.6f},
    {Enemy::KIND_SHOOT, 80, 4, 20, 3.0f, 30, 0.6f},
    {Enemy::KIND_SHOOT, 100, 5, 20, 3.0f, 30, 0.6f},
    {Enemy::KIND_BOSS, 1, 1, 1.5f, 1.632f, 100, 1.0f},
    {Enemy::KIND_BOSS, 9, 1, 1.5f, 1.888f, 100, 1.0f},
    {Enemy::KIND_BOSS, 10, 2, 3, 1.92f, 100, 1.0f},
    {Enemy::KIND_BOSS, 44, 7, 9, 3.0f, 100, 1.0f},
    {Enemy::KIND_BOSS, 80, 16, 18, 3.0f, 100, 1.0f},
    {Enemy::KIND_BOSS, 100, 20, 18, 3.0f, 100, 1.0f},
};

TEST_F(CombatTest, EveryKindTakesItsStrengthFromTheStage) {
    for (const LadderCase& row : LADDER) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " stage " << row.stage);
        // The stage must be set before the bug is made, because its values are read back at once,
        // without any update.
        data->setWave(row.stage);
        Enemy* enemy = Enemy::create(row.kind);
        ASSERT_NE(enemy, nullptr);
        Enemy::params p = enemy->getParams();
        EXPECT_EQ(p.kind, row.kind);
        EXPECT_NEAR(p.hp, row.hp, 1e-4);
        EXPECT_NEAR(p.power, row.power, 1e-4);
        EXPECT_NEAR(p.speed, row.speed, 1e-4);
        EXPECT_EQ(p.score, row.score);
        EXPECT_FLOAT_EQ(enemy->getScale(), row.scale);
    }
}

TEST_F(CombatTest, AnUnknownKindMakesNoEnemy) {
    // Capturing has to start before the calls, since only lines written from here on are counted.
    captureLog();
    EXPECT_EQ(Enemy::create(8), nullptr);
    EXPECT_EQ(Enemy::create(-1), nullptr);
    EXPECT_TRUE(logged("unknown enemy kind 8"));
}

TEST_F(CombatTest, TheColourOverlayIsTintedByKindAndDrawnBehind) {
    Enemy* enemy = Enemy::create(Enemy::KIND_POWER);
    ASSERT_EQ(enemy->getChildrenCount(), 1u);
    // The overlay is the only child, so the first one is the one wanted.
    engine::Node* overlay = *enemy->getChildren().begin();
    EXPECT_EQ(overlay->getLocalZOrder(), -1);
    EXPECT_EQ(overlay->getColor(), (engine::Color3B{208, 58, 58}));
    EXPECT_EQ(overlay->getPosition(), (engine::Vec2{55, 55}));
}

// The sectors are 22.5° wide and centred on multiples of 22.5°, so sector 0 reaches from 348.75°
// up to, but not including, 11.25°. Angles past a full turn wrap: 400° is the same as 40° and lies
// in sector 2.
TEST(AngleSectorTest, SectorsIncludeTheirLowerBound) {
    const std::pair<float, int> cases[] = {
        {0, 0},       {11.2499f, 0}, {11.25f, 1},   {33.75f, 2},  {78.75f, 4},  {101.25f, 5}, {168.75f, 8},
        {191.25f, 9}, {258.75f, 12}, {281.25f, 13}, {348.75f, 0}, {359.99f, 0}, {360, 0},     {400, 2}};
    for (auto [angle, sector] : cases) {
        EXPECT_EQ(angleSector16(angle), sector) << angle;
    }
}

// Nine pictures serve sixteen sectors: 1 looks up, 5 sideways and 9 down. The seven sectors on the
// left side reuse pictures 2 to 8 flipped, so 70° and 110° both show picture 2.
struct FacingCase {
    float angle;
    int direction;
    bool mirrored;
};

TEST_F(CombatTest, ThePictureFollowsTheDirectionInSixteenSectors) {
    const FacingCase cases[] = {
        {0, 5, false},   {20, 4, false},  {45, 3, false},  {70, 2, false},  {90, 1, false},  {110, 2, true},
        {135, 3, true},  {160, 4, true},  {180, 5, true},  {200, 6, true},  {225, 7, true},  {250, 8, true},
        {270, 9, false}, {290, 8, false}, {315, 7, false}, {340, 6, false}, {355, 5, false},
    };
    Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, {100, 100});
    // The starting frame is read from the bug rather than assumed; the loop only relies on how it
    // advances.
    int frame = enemy->getAnimationFrame();
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.angle);
        float radians = c.angle * 0.017453292f;
        enemy->setAngleImage({std::cos(radians), std::sin(radians)});
        // Each call of setAngleImage moves the walk cycle on by one frame, whatever the direction,
        // and 4 is followed by 1.
        frame = frame % 4 + 1;
        EXPECT_EQ(enemy->getDirection(), c.direction);
        EXPECT_EQ(enemy->isFlippedX(), c.mirrored);
        EXPECT_EQ(enemy->getAnimationFrame(), frame);
        char name[40];
        std::snprintf(name, sizeof(name), "zerb_mo%d_000%d.png", c.direction, frame);
        EXPECT_EQ(enemy->getSpriteFrameName(), name);
    }
}

// The default draws of 1 rule out a dash, so the bug goes at its plain stage 1 speed, from x = 680
// to 682.9376. The leg is laid out 30 such steps ahead, to x = 768.128.
TEST_F(CombatTest, ABugWalksStraightLegsTowardsTheRobot) {
    Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, {ROBOT_AT.x - 600, ROBOT_AT.y});
    enemy->moveEnemy(0.03f);
    float step = 1.632f * 0.03f * 60;
    EXPECT_NEAR(enemy->getPositionX(), ROBOT_AT.x - 600 + step, 1e-3);
    EXPECT_NEAR(enemy->getPositionY(), ROBOT_AT.y, 1e-3);
    // The leg ends 30 collision-corrected steps ahead.
    EXPECT_NEAR(enemy->getWaypoint().x, ROBOT_AT.x - 600 + 30 * step, 1e-2);
    EXPECT_EQ(enemy->getDirection(), 5);
}

TEST_F(CombatTest, AZeroLengthDirectionLeavesTheBugWhereItIs) {
    // Exactly on the robot: no direction to walk in.
    Enemy* onRobot = addEnemy(Enemy::KIND_NORMAL, ROBOT_AT);
    for (int i = 0; i < 5; ++i) {
        onRobot->moveEnemy(0.03f);
        EXPECT_EQ(onRobot->getPosition(), ROBOT_AT);
    }
    // Contact still hurts the robot although the bug has no direction to move in.
    EXPECT_FALSE(reports.damages.empty());

    // Walking straight down onto a block whose solid band blocks the whole step.
    moveRobot({600, 300});
    PartsGameObstacleSprite* block = addBlock(PartsGameObstacleSprite::TYPE_WIDE, {600, 600});
    engine::Rect band = block->getBlockRect();
    // The solid part is the middle half of the block's rectangle, so its top lies a quarter of the
    // height below the rectangle's top. The bug starts 34 units above that line, at the same x as
    // the robot, which leaves no sideways part to its walk.
    Enemy* blocked = addEnemy(Enemy::KIND_NORMAL, {600, band.getMaxY() - band.size.height * 0.25f + 34});
    engine::Vec2 start = blocked->getPosition();
    for (int i = 0; i < 5; ++i) {
        blocked->moveEnemy(0.03f);
        // Normalising a step of length zero would give NaN; this check makes that case easy to
        // tell from a bug that merely moved.
        EXPECT_TRUE(std::isfinite(blocked->getPositionX()) && std::isfinite(blocked->getPositionY()));
        EXPECT_EQ(blocked->getPosition(), start);
    }
}

TEST_F(CombatTest, TouchingTheRobotHurtsItAndTheBugBacksOff) {
    Enemy* enemy = addEnemy(Enemy::KIND_POWER, {ROBOT_AT.x - 20, ROBOT_AT.y});
    enemy->moveEnemy(0.03f);
    ASSERT_EQ(reports.damages.size(), 1u);
    // Touch damage is power scaled by time, here 0.9 × 1.8 = 1.62 for one update, so a lasting
    // touch costs the same at any frame rate.
    EXPECT_NEAR(reports.damages[0], 0.9f * 0.03f * 60, 1e-5);
    // The leg now points 30 units away from the robot.
    EXPECT_NEAR(enemy->getWaypoint().x, ROBOT_AT.x - 20 - 30, 1e-3);
    EXPECT_LT(enemy->getPositionX(), ROBOT_AT.x - 20);
}

TEST_F(CombatTest, AnEscapeBugStaysPutFarAwayAndFleesInLongLegsWhenNear) {
    // At 501 units the bug ignores the robot, at 400 it flees.
    Enemy* far = addEnemy(Enemy::KIND_ESCAPE, {ROBOT_AT.x + 501, ROBOT_AT.y});
    for (int i = 0; i < 20; ++i) {
        far->moveEnemy(0.03f);
    }
    EXPECT_EQ(far->getPosition(), (engine::Vec2{ROBOT_AT.x + 501, ROBOT_AT.y}));

    Enemy* near = addEnemy(Enemy::KIND_ESCAPE, {ROBOT_AT.x + 400, ROBOT_AT.y});
    near->moveEnemy(0.03f);
    float step = 1.6f * 0.03f * 60;
    EXPECT_NEAR(near->getPositionX(), ROBOT_AT.x + 400 + step, 1e-3);
    // A fleeing leg is 90 steps long, three times a walking one: 90 × 2.88 = 259.2 units, ending
    // at x = 1939.2.
    EXPECT_NEAR(near->getWaypoint().x, ROBOT_AT.x + 400 + 90 * step, 1e-2);
}

TEST_F(CombatTest, AnEscapeBugIsHeldInsideTheArena) {
    moveRobot({100, 960});
    Enemy* enemy = addEnemy(Enemy::KIND_ESCAPE, {ARENA.width - 10, 960});
    enemy->moveEnemy(0.03f);
    // The bug starts at x = 2550 and must be brought back to 2505 or less within one update. The
    // lower bound makes sure it is held near the edge and not thrown across the arena.
    EXPECT_LE(enemy->getPositionX(), ARENA.width - 55 + 1e-3);
    EXPECT_GT(enemy->getPositionX(), ARENA.width - 200);
}

TEST_F(CombatTest, AShootBugInRangeStandsFacesTheRobotAndFiresEvery1_8Seconds) {
    Enemy* enemy = addEnemy(Enemy::KIND_SHOOT, {ROBOT_AT.x + 300, ROBOT_AT.y});
    enemy->setPosition(ROBOT_AT.x + 30, ROBOT_AT.y); // even on the robot it deals no touch damage
    // One second passes without a shot, so coming into range does not fire at once; the wait has
    // to run out first.
    step(60);
    EXPECT_EQ(enemy->getPosition(), (engine::Vec2{ROBOT_AT.x + 30, ROBOT_AT.y}));
    EXPECT_TRUE(reports.damages.empty());
    EXPECT_TRUE(reports.shots.empty());
    EXPECT_TRUE(enemy->isFlippedX()); // faces left, towards the robot
    step(55);                         // 1.92 s
    ASSERT_EQ(reports.shots.size(), 1u);
    // With every draw 1 the aim is offset by 1 − 5 = −4 degrees: 176°.
    engine::Vec2 expected = Utility::getPositionDelta({0, 0}, 1.0f, 176) * 5.5f;
    // The pebble's speed is 5.5 and its direction is 180° towards the robot less the 4° of aim.
    EXPECT_NEAR(reports.shots[0].velocity.x, expected.x, 1e-4);
    EXPECT_NEAR(reports.shots[0].velocity.y, expected.y, 1e-4);
    EXPECT_EQ(reports.shots[0].power, 2);
    step(120); // 3.92 s
    // The second shot falls due at 3.6 s; a third would need 5.4 s.
    EXPECT_EQ(reports.shots.size(), 2u);
}

TEST_F(CombatTest, AShootBugStandsFromExactly700UnitsAway) {
    struct Case {
        float distance;
        bool stands;
    };
    for (const Case& c : {Case{700, true}, Case{701, false}}) {
        Enemy* enemy = addEnemy(Enemy::KIND_SHOOT, {ROBOT_AT.x + c.distance, ROBOT_AT.y});
        enemy->moveEnemy(0.03f);
        EXPECT_EQ(enemy->getPositionX() == ROBOT_AT.x + c.distance, c.stands) << c.distance;
        // The bug has to go before the next case, or the two would stand one unit apart and crowd
        // each other.
        enemy->removeFromParent();
    }
}

TEST_F(CombatTest, AShootBugOutOfRangeWalksWithoutDashing) {
    Enemy* enemy = addEnemy(Enemy::KIND_SHOOT, {ROBOT_AT.x - 800, ROBOT_AT.y});
    enemy->moveEnemy(0.03f);
    // At 800 units the bug is beyond its standing range of 700 and walks like a normal one, from x
    // = 480 to 482.9376.
    EXPECT_NEAR(enemy->getPositionX(), ROBOT_AT.x - 800 + 1.632f * 0.03f * 60, 1e-3);
}

TEST_F(CombatTest, ADashSpeedsTheBugUpForItsDuration) {
    // 0 starts a dash, 1 makes it 2 s long, 14 makes the factor 2.4.
    scriptRandom({0, 1, 14});
    Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, {200, 960});
    enemy->moveEnemy(0.03f);
    EXPECT_FLOAT_EQ(enemy->getDashFactor(), 2.4f);
    // The factor multiplies the step already in the update that starts the dash: 2.9376 × 2.4 =
    // 7.05 units.
    EXPECT_NEAR(enemy->getPositionX(), 200 + 1.632f * 2.4f * 0.03f * 60, 1e-3);
    // 130 steps are 2.17 s, just past the end of the dash. Once the three scripted draws are used
    // up the rest are 1, which starts no new dash.
    step(60 * 2 + 10);
    EXPECT_FLOAT_EQ(enemy->getDashFactor(), 1.0f);
}

TEST_F(CombatTest, BugsOnOnePointPartInRandomDirections) {
    // Crowding draws: 90° for the first pair, then bit 0 stops the scan at once.
    Enemy* a = addEnemy(Enemy::KIND_CHILD, {500, 500});
    addEnemy(Enemy::KIND_CHILD, {500, 500});
    // Scripted after both bugs are in place, so that draws made while adding them cannot use up
    // these values.
    scriptRandom({90, 0});
    // With no step wished for, the result is the push alone: 1.632 long, the stage 1 speed, and
    // straight up for 90°.
    engine::Vec2 r = a->checkCollision({0, 0}, 0.03f);
    EXPECT_NEAR(r.x, 0, 1e-4);
    EXPECT_NEAR(r.y, 1.632f, 1e-4);
}

TEST_F(CombatTest, ACrowdingBugStopsLookingOnARandomBitOf0) {
    // The bug touches the robot and a neighbour; the enemy batch comes first in the arena.
    struct Case {
        uint32_t bit;
        /// The step pushes the bug away from its neighbour (left), else away from the robot.
        bool awayFromNeighbour;
    };
    // The neighbour stands to the right of the bug and the robot to the left. Bit 0 ends the scan
    // after the neighbour, so the robot is never reached and takes no damage. Bit 1 lets it go on,
    // and the result is then the step of 1 away from the robot.
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        Enemy* bug = addEnemy(Enemy::KIND_NORMAL, {ROBOT_AT.x + 10, ROBOT_AT.y});
        Enemy* neighbour = addEnemy(Enemy::KIND_NORMAL, {ROBOT_AT.x + 25, ROBOT_AT.y});
        // The recorder lives for the whole test, so reports of the previous case must not count in
        // this one.
        reports.damages.clear();
        scriptRandom({c.bit});
        engine::Vec2 r = bug->checkCollision({0, 0}, 0.03f);
        if (c.awayFromNeighbour) {
            EXPECT_NEAR(r.x, -1.632f, 1e-4) << "bit " << c.bit;
            EXPECT_TRUE(reports.damages.empty()) << "bit " << c.bit;
        } else {
            EXPECT_NEAR(r.x, 1, 1e-4) << "bit " << c.bit;
            EXPECT_EQ(reports.damages.size(), 1u) << "bit " << c.bit;
        }
        // Both bugs leave, as the next pair stands on the same points.
        bug->removeFromParent();
        neighbour->removeFromParent();
    }
}

struct DetourCase {
    const char* name;
    /// The bug walks into the block's left end (else its right end).
    bool fromTheLeft;
    /// The robot's height relative to the bug's.
    float robotAbove;
    /// Where the detour leads: beside the block's left end (else its right end), below it (else
    /// above it).
    bool leftEnd;
    bool below;
};

// GoogleTest calls this to name a case in its messages; it must stay in the namespace of
// DetourCase to be found.
void PrintTo(const DetourCase& c, std::ostream* os) {
    *os << c.name;
}

class DetourTest : public CombatTest, public testing::WithParamInterface<DetourCase> {};

TEST_P(DetourTest, ABugBlockedSidewaysHeadsForTheNearEndOnTheRobotsSide) {
    const DetourCase& c = GetParam();
    PartsGameObstacleSprite* block = addBlock(PartsGameObstacleSprite::TYPE_WIDE, {1280, 640});
    engine::Rect band = block->getBlockRect();
    // Shrinks the rectangle to its middle half, the part that blocks bugs.
    band.origin.y += band.size.height * 0.25f;
    band.size.height *= 0.5f;
    // The height is what matters here; x is set below, once the bug exists and its box can be
    // measured.
    Enemy* bug = addEnemy(Enemy::KIND_NORMAL, {0, band.getMidY()});
    const float halfBox = Utility::getSpriteRect(bug).size.width * 0.5f;
    // The bug's box ends half a unit short of the block, so the step of 1.632 tried below must run
    // into it.
    bug->setPositionX(c.fromTheLeft ? band.getMinX() - halfBox - 0.5f : band.getMaxX() + halfBox + 0.5f);
    // The robot stands 600 units behind the bug, away from the block. The end chosen is therefore
    // the one near the bug, while the robot's height only decides between above and below.
    moveRobot({bug->getPositionX() + (c.fromTheLeft ? -600.0f : 600.0f), band.getMidY() + c.robotAbove});

    const float speed = 1.632f;
    // The returned step is of no interest; the detour shows in the waypoint that the call leaves
    // behind.
    bug->checkCollision({c.fromTheLeft ? speed : -speed, 0}, 0.03f);
    const engine::Size size = bug->getContentSize();
    // The detour point lies outside the corner by half the bug's width and 0.6 of its height,
    // measured on the unscaled size.
    EXPECT_FLOAT_EQ(bug->getWaypoint().x,
                    c.leftEnd ? band.getMinX() - 0.5f * size.width : band.getMaxX() + 0.5f * size.width);
    EXPECT_FLOAT_EQ(bug->getWaypoint().y,
                    c.below ? band.getMinY() - 0.6f * size.height : band.getMaxY() + 0.6f * size.height);
}

// The last case has the robot level with the band's middle: a tie goes below.
INSTANTIATE_TEST_SUITE_P(Sides, DetourTest,
                         testing::Values(DetourCase{"leftRobotBelow", true, -300, true, true},
                                         DetourCase{"leftRobotAbove", true, 300, true, false},
                                         DetourCase{"rightRobotAbove", false, 300, false, false},
                                         DetourCase{"rightRobotLevel", false, 0, false, true}),
                         [](const testing::TestParamInfo<DetourCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

TEST_F(CombatTest, ABugWalkingIntoABlockSlidesAroundItToTheRobotsSide) {
    moveRobot({700, 200});
    PartsGameObstacleSprite* block = addBlock(PartsGameObstacleSprite::TYPE_WIDE, {640, 640});
    engine::Rect band = block->getBlockRect();
    band.origin.y += band.size.height * 0.25f;
    band.size.height *= 0.5f;
    Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, {680, 900});
    // The loop ends as soon as the bug is past the block's lower side. The limit of 800 updates,
    // about 2350 units of walking, keeps a stuck bug from looping for ever.
    for (int i = 0; i < 800 && enemy->getPositionY() > band.getMinY(); ++i) {
        enemy->moveEnemy(0.03f);
        ASSERT_FALSE(band.containsPoint(enemy->getPosition())) << "walked into the block at update " << i;
    }
    EXPECT_LT(enemy->getPositionY(), band.getMinY());
}

TEST_F(CombatTest, ADeadBugIsScoredAfter0_6SecondsAndReportsTheEndOfTheStage) {
    Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, {300, 300});
    // The tag is set by whoever kills the bug, before deadEnemy starts the death.
    enemy->setTag(ArenaTags::TAG_ENEMY_DYING);
    enemy->deadEnemy();
    EXPECT_EQ(enemy->getLocalZOrder(), 1);
    EXPECT_EQ(audio->playedEffects().back(), "sound/egg-break1.mp3");
    step(7);
    EXPECT_EQ(enemy->getSpriteFrameName(), "zerb_mo1_d_0001.png");
    EXPECT_TRUE(reports.dead.empty());
    step(30);
    // Only the number is checked, since the bug has left the batch by now and its pointer should
    // not be followed.
    ASSERT_EQ(reports.dead.size(), 1u);
    EXPECT_EQ(reports.drops.size(), 1u);
    // addEnemy counted one living bug and the recorder's enemyDead takes it off again, so no bug
    // is left and the end of the stage is reported.
    EXPECT_EQ(reports.eliminated, 1);
    EXPECT_EQ(enemyBatch->getChildrenCount(), 0u);
}

TEST_F(CombatTest, AMotherBurstsIntoChildren0_9SecondsAfterTheHitAndNeverEndsTheStage) {
    data->setWave(30);
    Enemy* mother = addEnemy(Enemy::KIND_MOTHER, {300, 300});
    mother->setTag(ArenaTags::TAG_ENEMY_DYING);
    mother->deadEnemy();
    step(37); // 0.62 s
    EXPECT_EQ(reports.dead.size(), 1u);
    // The mother is scored on the same timer as other bugs, but stays hidden until her children
    // are due.
    EXPECT_FALSE(mother->isVisible());
    EXPECT_TRUE(reports.births.empty());
    step(18); // 0.92 s
    ASSERT_EQ(reports.births.size(), 1u);
    EXPECT_EQ(reports.births[0], (engine::Vec2{300, 300}));
    // The count of living bugs is down to zero here too, yet the stage must go on because the
    // children are about to appear.
    EXPECT_EQ(reports.eliminated, 0);
    EXPECT_EQ(enemyBatch->getChildrenCount(), 0u);
}

TEST_F(CombatTest, APebbleFliesStraightAndHitsTheRobotOnce) {
    PartsGameEnemyLongAttack* pebble = PartsGameEnemyLongAttack::create({-5.5f, 0}, 2);
    ASSERT_NE(pebble, nullptr);
    pebble->delegate = &reports;
    pebble->setPosition(ROBOT_AT.x + 200, ROBOT_AT.y);
    ballBatch->addChild(pebble);
    step(1);
    // The velocity is a distance per frame, so one step moves the pebble by the whole 5.5 units.
    EXPECT_NEAR(pebble->getPositionX(), ROBOT_AT.x + 200 - 5.5f, 1e-3);
    // 200 units at 5.5 a frame take about 37 frames, so 60 are enough to reach the robot and to
    // show that no second hit follows.
    step(60);
    ASSERT_EQ(reports.damages.size(), 1u);
    EXPECT_FLOAT_EQ(reports.damages[0], 2);
    EXPECT_EQ(ballBatch->getChildrenCount(), 0u);
}

TEST_F(CombatTest, APebbleHitsOnlyTheMiddleHalfOfTheRobot) {
    // Only lends its size for the sum below and is never put on the batch.
    PartsGameEnemyLongAttack* probe = PartsGameEnemyLongAttack::create({0, 0}, 2);
    ASSERT_NE(probe, nullptr);
    // The robot's box is half its drawn size: its half width is a quarter of the drawn width.
    const float reach =
        Utility::getSpriteRect(robot).size.width * 0.25f + Utility::getSpriteRect(probe).size.width * 0.5f;
    // The pebbles do not move, so the offset alone decides: one unit inside the reach hits, one
    // unit outside misses.
    for (float offset : {reach - 1, reach + 1}) {
        reports.damages.clear();
        // Held here: a pebble that hits removes itself.
        engine::RefPtr<PartsGameEnemyLongAttack> pebble(PartsGameEnemyLongAttack::create({0, 0}, 2));
        pebble->delegate = &reports;
        pebble->setPosition(ROBOT_AT.x + offset, ROBOT_AT.y);
        ballBatch->addChild(pebble.get());
        step(1);
        EXPECT_EQ(reports.damages.size(), offset < reach ? 1u : 0u) << offset - reach;
        // A pebble that missed is still on the batch, and one that hit has already left it; the
        // reference held above keeps this call valid for both.
        pebble->removeFromParent();
    }
}

TEST_F(CombatTest, APebbleVanishesBeyondTheArena) {
    captureLog();
    PartsGameEnemyLongAttack* pebble = PartsGameEnemyLongAttack::create({0, -5.5f}, 2);
    pebble->setPosition(100, 30);
    ballBatch->addChild(pebble);
    // The pebble falls 5.5 units a frame from y = 30 and passes the lower edge on the sixth, at y
    // = -3.
    step(40);
    EXPECT_EQ(ballBatch->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("消滅"));
}

} // namespace
