/*
 * Drives the on-screen sticks from keys, gamepad directions and pointer aiming, and compares the
 * touch events that reach an ordinary listener. Input calls only set what a stick should do;
 * update() then turns that into began, moved and ended touches through the tracker, so a test sees
 * finger events only after calling it. Direction checks can be made without it. The sticks are one
 * shared instance whose places and aims are callbacks into the test, so every test has to hand
 * them back empty.
 */
#include "engine/input/VirtualSticks.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/TouchTracker.h"
#include "engine/scene/Scene.h"
#include "support/ModalLayer.h"
#include "support/TwoStickBindings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Watches the virtual fingers through an all-at-once listener, as the game's sticks do.
class VirtualSticksTest : public ::testing::Test {
protected:
    // The frame is as large as the design area, so one pixel is one point and the expected
    // coordinates need no scaling. The left stick's place is read from leftPlace through a
    // callback, so a test can move the stick or take it off the screen just by changing that
    // field.
    void SetUp() override {
        Director& director = Director::instance();
        director.setDesignResolutionSize(1136, 852, ResolutionPolicy::NoBorder);
        director.setFrameSize({1136, 852});
        Scene* scene = Scene::create();
        auto* listener = TouchAllAtOnceListener::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t) { record("began", t); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t) { record("moved", t); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t) { record("ended", t); };
        director.getEventDispatcher().addListener(listener, scene);
        director.runWithScene(scene);
        sticks.setBindings(zerbtest::twoStickBindings());
        sticks.setStick(0, [this] { return leftPlace; });
        sticks.setStick(1, [] { return StickPlace{{1000, 100}, 50, {}}; });
    }

    // Fingers are lifted first, while the tracker, the scene and its listener still exist. The
    // callbacks are cleared because they point into this fixture, which is about to go while the
    // shared sticks live on. The director is reset last.
    void TearDown() override {
        sticks.releaseAll(touches);
        sticks.setStick(0, nullptr);
        sticks.setStick(1, nullptr);
        sticks.setAim(1, nullptr);
        sticks.setBindings({});
        Director::instance().reset();
    }

    // Adds one line per touch, with coordinates rounded to whole points: 964.6 is written as 965.
    // The size passed to snprintf cuts an overlong text instead of writing past the buffer.
    void record(const char* phase, const std::vector<Touch*>& list) {
        for (Touch* t : list) {
            char text[80];
            std::snprintf(text, sizeof text, "%s %d (%.0f, %.0f)", phase, t->getId(), t->getLocation().x,
                          t->getLocation().y);
            events.push_back(text);
        }
    }

    VirtualSticks& sticks = VirtualSticks::instance();
    TouchTracker touches;
    // Empty means that the left stick is not on the screen.
    std::optional<StickPlace> leftPlace = StickPlace{{200, 100}, 40, {}};
    std::vector<std::string> events;
};

TEST_F(VirtualSticksTest, KeysPushTheSticksInEightDirections) {
    struct Case {
        std::vector<KeyCode> keys;
        int stick;
        Vec2 direction;
    };
    // One over the square root of two: a diagonal has length 1 like the straight directions, so
    // two keys don't push further than one.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{KeyCode::D}, 0, {1, 0}},     {{KeyCode::W, KeyCode::A}, 0, {-d, d}},
        {{KeyCode::S}, 0, {0, -1}},    {{KeyCode::A, KeyCode::D}, 0, {0, 0}},
        {{KeyCode::Up}, 1, {0, 1}},    {{KeyCode::Down, KeyCode::Right}, 1, {d, -d}},
        {{KeyCode::Left}, 1, {-1, 0}},
    };
    for (const Case& c : cases) {
        // All keys of a case are held together before the direction is read, so A with D cancels
        // out to zero.
        for (KeyCode key : c.keys) {
            EXPECT_TRUE(sticks.handleKey(key, true));
        }
        Vec2 direction = sticks.getDirection(c.stick);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-5f) << keyCodeName(c.keys[0]);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-5f) << keyCodeName(c.keys[0]);
        // 1 − stick turns 0 into 1 and 1 into 0.
        EXPECT_EQ(sticks.getDirection(1 - c.stick), (Vec2{})) << "the other stick stays";
        // A key still held would bend the direction of the next case.
        for (KeyCode key : c.keys) {
            sticks.handleKey(key, false);
        }
    }
    // False means that the key was not taken by a stick and is left for the game.
    EXPECT_FALSE(sticks.handleKey(KeyCode::Escape, true));
    EXPECT_FALSE(sticks.handleKey(KeyCode::Q, true));
}

TEST_F(VirtualSticksTest, GamepadOutsideTheDeadZoneWinsOverKeys) {
    // D stays down for the whole test, so each result shows which of the two inputs wins.
    sticks.handleKey(KeyCode::D, true);
    sticks.setGamepadDirection(0, {0, 0.2f});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{1, 0})) << "inside the dead zone the keys steer";
    sticks.setGamepadDirection(0, {0, 0.6f});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{0, 0.6f}));
    // Length 5, so it is divided by 5 to (0.6, 0.8); the direction is kept and the push is at most
    // full.
    sticks.setGamepadDirection(0, {3, 4});
    EXPECT_NEAR(sticks.getDirection(0).x, 0.6f, 1e-5f) << "longer than 1 is shortened";
    EXPECT_NEAR(sticks.getDirection(0).y, 0.8f, 1e-5f);
}

TEST_F(VirtualSticksTest, FingerTouchesDownOnTheCentreFollowsAndLiftsWhereItWas) {
    sticks.setGamepadDirection(0, {0.1f, 0.1f});
    sticks.update(touches);
    EXPECT_TRUE(events.empty()) << "inside the dead zone no finger touches";

    sticks.setGamepadDirection(0, {1, 0});
    sticks.update(touches);
    // Nothing changed since the last update, so no second "moved" may appear.
    sticks.update(touches);
    sticks.setGamepadDirection(0, {0, -0.5f});
    sticks.update(touches);
    sticks.setGamepadDirection(1, {-1, 0});
    sticks.update(touches);
    // Back inside the dead zone, which lifts the finger just as letting go does.
    sticks.setGamepadDirection(0, {0, -0.1f});
    sticks.setGamepadDirection(1, {});
    sticks.update(touches);
    // A finger lands on the centre and moves by direction times radius: 200 + 1 × 40 = 240, then
    // 100 − 0.5 × 40 = 80, and 1000 − 50 = 950 for the right stick. Its number is 100 plus the
    // stick's index. It lifts at its last place, not at the centre.
    EXPECT_EQ(events,
              (std::vector<std::string>{"began 100 (200, 100)", "moved 100 (240, 100)", "moved 100 (200, 80)",
                                        "began 101 (1000, 100)", "moved 101 (950, 100)",
                                        "ended 100 (200, 80)", "ended 101 (950, 100)"}));
}

TEST_F(VirtualSticksTest, StickLeavingTheScreenLiftsItsFinger) {
    sticks.setGamepadDirection(0, {0, 1});
    sticks.update(touches);
    // The gamepad still pushes, but without a place there is nothing to hold, so the finger lifts
    // at (200, 140), where it last was. The second update must not lift it again.
    leftPlace.reset();
    sticks.update(touches);
    sticks.update(touches);
    EXPECT_EQ(events, (std::vector<std::string>{"began 100 (200, 100)", "moved 100 (200, 140)",
                                                "ended 100 (200, 140)"}));
    EXPECT_FALSE(touches.isDown(100));
}

TEST_F(VirtualSticksTest, KeysReachTheGameWhileNoFingerCouldTouchTheStick) {
    leftPlace.reset();
    EXPECT_FALSE(sticks.handleKey(KeyCode::W, true)) << "the stick is not on screen";
    EXPECT_FALSE(sticks.handleKey(KeyCode::W, false));

    // A pop-up over the scene: a full-window layer that swallows every touch.
    EXPECT_TRUE(sticks.handleKey(KeyCode::Up, true)) << "pressed before the pop-up came";
    Layer* popUp = zerbtest::addModalLayer(Director::instance().getRunningScene());
    EXPECT_FALSE(sticks.handleKey(KeyCode::Left, true)) << "under the pop-up the arrows work its buttons";
    EXPECT_FALSE(sticks.handleKey(KeyCode::Left, false));
    // The press was taken by the stick, so its release must be too, pop-up or not; otherwise Up
    // would count as held and keep pushing, which the zero direction below rules out.
    EXPECT_TRUE(sticks.handleKey(KeyCode::Up, false)) << "the release follows its press";
    EXPECT_EQ(sticks.getDirection(1), (Vec2{}));

    popUp->setVisible(false);
    EXPECT_TRUE(sticks.handleKey(KeyCode::Left, true)) << "a hidden pop-up holds nothing";
}

TEST_F(VirtualSticksTest, AimingPushesTheStickTowardsThePointerAndAQuickClickStillLaunches) {
    EXPECT_FALSE(sticks.beginAim({500, 500}, false)) << "no stick can be aimed yet";
    Vec2 robot{400, 300};
    // Returns the way from the robot to the pointer. The robot is captured by reference, so moving
    // it changes the aim at the next update even when the pointer rests.
    sticks.setAim(1, [&robot](Vec2 pointer) { return std::optional<Vec2>(pointer - robot); });

    // Pointer minus robot is (0, 300), straight up, so the finger goes from (1000, 100) to (1000,
    // 150).
    ASSERT_TRUE(sticks.beginAim({400, 600}, false));
    EXPECT_FALSE(sticks.beginAim({0, 0}, false)) << "one aim at a time";
    sticks.update(touches);
    // The way is now (−300, 300), a diagonal: 50 × 0.707 is about 35.4 on each axis, which gives
    // (964.6, 135.4), recorded as (965, 135).
    robot = {700, 300}; // the robot walks under a still pointer: the aim follows
    sticks.update(touches);
    sticks.moveAim({700, 300}); // on the robot: the last direction stays
    sticks.update(touches);
    // Move and end come before the same update, which still performs the last push to (950, 100)
    // and only then lifts the finger.
    sticks.moveAim({300, 300});
    sticks.endAim();
    sticks.update(touches);
    EXPECT_FALSE(sticks.isAiming());
    EXPECT_EQ(events, (std::vector<std::string>{"began 101 (1000, 100)", "moved 101 (1000, 150)",
                                                "moved 101 (965, 135)", "moved 101 (950, 100)",
                                                "ended 101 (950, 100)"}));

    events.clear();
    // The pointer is on the robot, so there is no direction, and the one from the previous aim is
    // not carried over: the push goes right.
    ASSERT_TRUE(sticks.beginAim({700, 300}, false));
    sticks.endAim();
    sticks.update(touches);
    EXPECT_EQ(events, (std::vector<std::string>{"began 101 (1000, 100)", "moved 101 (1050, 100)",
                                                "ended 101 (1050, 100)"}))
        << "pressed and released within one frame: pushed and let go at once, pointing right";
}

TEST_F(VirtualSticksTest, TheLeftButtonAimsOnlyAwayFromSticksAndButtons) {
    // Only whether an aim begins matters in this test, so the pointer itself serves as the
    // direction.
    sticks.setAim(1, [](Vec2 pointer) { return std::optional<Vec2>(pointer); });
    // The last four numbers are the stick's area, x 100 to 300 and y 0 to 200. The point (150, 50)
    // is about 71 points from the centre, outside the radius of 40 but inside the area, so it is
    // the area that refuses the aim.
    leftPlace = StickPlace{{200, 100}, 40, {100, 0, 200, 200}};
    Node* button = Node::create();
    button->setContentSize({100, 50});
    button->setPosition({500, 700});
    Director::instance().getRunningScene()->addChild(button);
    auto* claims = TouchOneByOneListener::create();
    // Claims every touch it is asked about, so the different answers at (550, 725) and (550, 600)
    // come from the button's rectangle, (500, 700) to (600, 750), and not from this callback.
    claims->onTouchBegan = [](Touch*) { return true; };
    Director::instance().getEventDispatcher().addListener(claims, button);

    EXPECT_FALSE(sticks.beginAim({150, 50}, true)) << "on the movement stick";
    EXPECT_FALSE(sticks.beginAim({550, 725}, true)) << "on the button";
    EXPECT_TRUE(sticks.beginAim({550, 725}, false)) << "the right button aims anywhere";
    sticks.endAim();
    // Finishes the aim; as only one can run at a time, the next beginAim would otherwise be
    // refused for the wrong reason.
    sticks.update(touches);
    EXPECT_TRUE(sticks.beginAim({550, 600}, true));
    sticks.endAim();
    sticks.update(touches);

    zerbtest::addModalLayer(Director::instance().getRunningScene());
    EXPECT_FALSE(sticks.beginAim({550, 600}, false)) << "nothing aims under a pop-up";
}

TEST_F(VirtualSticksTest, TheBindingsDecideWhichKeysAndGamepadSticksSteer) {
    // One entry means one stick. L is the key that pushes right, and only the right gamepad stick
    // is bound.
    sticks.setBindings({{KeyCode::I, KeyCode::K, KeyCode::J, KeyCode::L, PadStick::Right}});
    EXPECT_EQ(sticks.getStickCount(), 1);
    EXPECT_TRUE(sticks.hasStick(0)) << "the place of a stick that stays is kept";
    EXPECT_FALSE(sticks.handleKey(KeyCode::W, true)) << "unbound keys reach the game";
    EXPECT_TRUE(sticks.handleKey(KeyCode::L, true));
    EXPECT_EQ(sticks.getDirection(0), (Vec2{1, 0}));
    // L is still held, so an ignored gamepad stick shows as an unchanged (1, 0).
    sticks.setPadStickDirection(PadStick::Left, {0, 1});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{1, 0})) << "the left gamepad stick steers nothing";
    sticks.setPadStickDirection(PadStick::Right, {0, -1});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{0, -1}));
}

TEST_F(VirtualSticksTest, UnknownSticksAreIgnored) {
    // With two sticks bound, 2 is just past the end and −1 just before the start; both are dropped
    // without disturbing stick 0, and reading an unknown stick gives zero.
    sticks.setStick(2, [] { return StickPlace{}; });
    sticks.setStick(-1, [] { return StickPlace{}; });
    EXPECT_FALSE(sticks.hasStick(2));
    EXPECT_TRUE(sticks.hasStick(0));
    sticks.setGamepadDirection(5, {1, 0});
    EXPECT_EQ(sticks.getDirection(5), (Vec2{}));
}

} // namespace
} // namespace engine
