#include "game/battle/SceneGame.h"

#include "BattleTestFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/MousePointer.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/store/SaveKeys.h"
#include "host/desktop/DesktopControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

/// A running battle (its help was finished before) aimed with the mouse as the window does it.
class MouseAimTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        sticks.setBindings(DesktopControls::stickBindings());
        SaveKeys::helpFinished.write(1);
    }

    void TearDown() override {
        sticks.releaseAll(touches);
        BattleTestFixture::TearDown();
        sticks.setBindings({});
    }

    /// A new battle in a window of `pixels`.
    void startBattle(engine::Size pixels) {
        if (game != nullptr) {
            game->removeFromParent();
            engine::AutoreleasePool::instance().drain();
        }
        engine::Director::instance().setFrameSize(pixels);
        game = SceneGame::create();
        ASSERT_NE(game, nullptr);
        scene->addChild(game);
    }

    /// One frame as the window runs it: the virtual sticks follow the input, then the game.
    void frame() {
        sticks.update(touches);
        step();
    }

    /// The attack stick's angle that sends a rock from `robot` through `pointer`: the rock's
    /// vertical steps are squashed by 0.8, so the angle is of the unsquashed offset.
    static float expectedAngle(engine::Vec2 robot, engine::Vec2 pointer) {
        double degrees =
            std::atan2((pointer.y - robot.y) / 0.8, pointer.x - robot.x) * 180 / std::numbers::pi;
        return static_cast<float>(degrees < 0 ? degrees + 360 : degrees);
    }

    engine::VirtualSticks& sticks = engine::VirtualSticks::instance();
    engine::TouchTracker touches;
    engine::MousePointer mouse{touches, sticks};
    SceneGame* game = nullptr;
};

} // namespace

TEST_F(MouseAimTest, TheRightButtonChargesTowardsThePointerFromTheRobotAtEveryWindowSize) {
    struct Case {
        engine::Size window;
        /// Where the robot stands, from its start on the map.
        engine::Vec2 robotShift;
        /// The pointer in window pixels (origin top-left).
        engine::Vec2 pixel;
    };
    const Case cases[] = {
        {{1136, 639}, {0, 0}, {900, 100}},    {{1136, 639}, {-300, -120}, {100, 600}},
        {{1136, 639}, {250, 80}, {620, 330}}, {{1920, 1080}, {0, 0}, {200, 900}},
        {{800, 800}, {-100, 200}, {790, 10}}, {{640, 960}, {60, -200}, {320, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.width << " x " << c.window.height << ", pointer at "
                                          << c.pixel.x << ", " << c.pixel.y);
        startBattle(c.window);
        PartsGameCharacterSprite* robot = game->getCharacter();
        robot->setPosition(robot->getPosition() + c.robotShift);
        engine::Vec2 robotOnScreen = worldPositionOf(robot);
        engine::Vec2 pointer = engine::Director::instance().convertToDesign(c.pixel);

        mouse.press(engine::MouseButton::Right, pointer);
        frame();
        DataManagerGame* data = DataManagerGame::sharedDataManager();
        EXPECT_TRUE(data->getIsTappedRight());
        EXPECT_NEAR(data->getAngleRight(), expectedAngle(robotOnScreen, pointer), 0.01f);
        EXPECT_NE(robot->getParent()->getChildByTag(ArenaTags::TAG_ROCK_CHARGING), nullptr)
            << "a rock charges";

        // The pointer moves on while the robot walks (WASD): the aim follows both.
        engine::Vec2 moved = pointer + engine::Vec2{-150, 90};
        mouse.move(moved);
        sticks.handleKey(engine::KeyCode::D, true);
        frame();
        sticks.handleKey(engine::KeyCode::D, false);
        EXPECT_NEAR(data->getAngleRight(), expectedAngle(worldPositionOf(robot), moved), 0.01f);
        EXPECT_TRUE(data->getIsTappedLeft()) << "the robot walks meanwhile";

        mouse.release(engine::MouseButton::Right, moved);
        frame();
        EXPECT_FALSE(data->getIsTappedRight());
        EXPECT_NEAR(data->getAngleRight(), expectedAngle(worldPositionOf(robot), moved), 0.5f)
            << "launched the way it was aimed";
    }
}

TEST_F(MouseAimTest, TheLaunchedRockRollsThroughThePointer) {
    startBattle({1136, 639});
    PartsGameCharacterSprite* robot = game->getCharacter();
    engine::Node* map = robot->getParent();
    // Away from the wall block in the middle of the arena, the pointer above the movement stick.
    robot->setPosition(robot->getPosition() + engine::Vec2{-300, -150});
    engine::Vec2 pointer = worldPositionOf(robot) + engine::Vec2{150, 120};

    mouse.press(engine::MouseButton::Left, pointer);
    EXPECT_TRUE(mouse.isAiming());
    frame();
    mouse.release(engine::MouseButton::Left, pointer);
    frame();
    engine::Node* rock = map->getChildByTag(ArenaTags::TAG_ROCK_LAUNCHED);
    ASSERT_NE(rock, nullptr) << "the left button away from sticks and buttons aims too";
    engine::Vec2 before = rock->getPosition();
    step(5);
    engine::Vec2 travelled = rock->getPosition() - before;
    EXPECT_NEAR(std::atan2(travelled.y, travelled.x), std::atan2(120.0f, 150.0f), 0.01f);
}

TEST_F(MouseAimTest, ClicksOnButtonsAndTheSticksStayTouches) {
    startBattle({1136, 639});
    engine::Node* stick = game->getChildByTag(SceneGame::TAG_STICK_LEFT);
    ASSERT_NE(stick, nullptr);
    mouse.press(engine::MouseButton::Left, worldPositionOf(stick));
    frame();
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    EXPECT_TRUE(data->getIsTappedLeft()) << "the movement stick took the click";
    EXPECT_FALSE(data->getIsTappedRight());
    mouse.release(engine::MouseButton::Left, worldPositionOf(stick));

    game->tapPause();
    mouse.press(engine::MouseButton::Right, {300, 400});
    frame();
    EXPECT_FALSE(data->getIsTappedRight()) << "under the pause pop-up nothing aims";
}
