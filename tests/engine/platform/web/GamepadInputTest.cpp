/*
 * Feeds hand-made gamepad samples to a GamepadInput and checks three results: the directions in
 * VirtualSticks, the keys and clicks written to a log, and the input device counted as used last.
 * Each update() call is one frame, and its list holds one sample per pad. What happens depends on
 * how a frame differs from the one before, so a repeated sample means something held still, and
 * the order of the calls matters in each test. The sticks and the last used device outlive a
 * single test, so tests set the state they start from.
 */
#include "engine/platform/web/GamepadInput.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/ui/Button.h"
#include "engine/ui/FixtureTest.h"
#include "support/ModalLayer.h"
#include "support/TwoStickBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Stick values are given as a browser reports them, with y downwards: -0.8 is a push up. Both
// flags are needed, since a pad without the standard layout has no effect on keys or sticks.
GamepadSample pad(Vec2 left, Vec2 right = {}) {
    GamepadSample sample;
    sample.connected = true;
    sample.standardLayout = true;
    sample.leftStick = left;
    sample.rightStick = right;
    return sample;
}

/// A browser's pads sampled frame by frame; the keys that reach the game (pressed and released)
/// and the clicks of a small pop-up are logged.
class GamepadInputTest : public zerbtest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        sticks.setBindings(zerbtest::twoStickBindings());
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode key) { log.push_back("key " + keyCodeName(key)); };
        keys->onKeyReleased = [this](KeyCode key) { log.push_back("key up " + keyCodeName(key)); };
        Director::instance().getEventDispatcher().addListener(keys, scene);
    }

    void TearDown() override {
        // The sticks are a singleton, so bindings left here would still be in force for whichever
        // test runs next.
        sticks.setBindings({});
        FixtureTest::TearDown();
    }

    /// A pop-up with "yes" left, "no" right; "no" is its back button.
    void addPopUp() {
        Layer* popUp = zerbtest::addModalLayer(scene);
        for (auto [name, x] : {std::pair{"yes", 448.0f}, std::pair{"no", 688.0f}}) {
            Button* button = Button::create("btn_normal.png");
            button->setPosition({x, 300});
            // The capture makes a std::string of the name because "click " + name needs one: two
            // character pointers cannot be added.
            button->addClickEventListener(
                [this, name = std::string(name)](Ref*) { log.push_back("click " + name); });
            button->setBackButton(name == std::string("no"));
            popUp->addChild(button);
        }
    }

    /// One frame with `sample` held, then one with it let go: a button pressed once.
    void press(GamepadSample sample) {
        // The second sample is a connected pad at rest, not an empty list, which would mean
        // unplugging. It also makes the next call a new press instead of a button still held.
        input.update({sample});
        input.update({pad({})});
    }

    VirtualSticks& sticks = VirtualSticks::instance();
    TouchTracker touches;
    // Declared after `touches` and `sticks`, because members are initialised in order and this one
    // is built from both.
    GamepadInput input{touches, sticks};
    std::vector<std::string> log;
};

TEST_F(GamepadInputTest, ThePadMovedLastSteersBothSticksWithYUpwards) {
    input.update({pad({0.6f, -0.8f}, {-1.0f, 0}), pad({})});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{0.6f, 0.8f}));
    EXPECT_EQ(sticks.getDirection(1), (Vec2{-1.0f, 0}));

    // The second pad moves: it steers; the first one, held still, no longer does.
    input.update({pad({0.6f, -0.8f}, {-1.0f, 0}), pad({0, 1.0f})});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{0, -1.0f}));
    EXPECT_EQ(sticks.getDirection(1), (Vec2{}));

    // Unplugged, it lets go of the sticks.
    input.update({pad({0.6f, -0.8f}, {-1.0f, 0})});
    // The list now holds the first pad only. That pad is still pushed but has not moved, so it
    // does not take over and the stick returns to zero.
    EXPECT_EQ(sticks.getDirection(0), (Vec2{}));
}

TEST_F(GamepadInputTest, ButtonsPressEnterAndEscapeOncePerPressAndOtherLayoutsAreIgnored) {
    GamepadSample held = pad({});
    held.buttonA = true;
    input.update({held});
    input.update({held});
    held.buttonA = false;
    held.buttonStart = true;
    input.update({held});
    // A held for two frames gives one "key Enter". In the third frame A goes up and Start goes
    // down, and the release is logged first. Start is still held at the end, so there is no "key
    // up Escape".
    EXPECT_EQ(log, (std::vector<std::string>{"key Enter", "key up Enter", "key Escape"}))
        << "with no button to work, keys";

    log.clear();
    GamepadSample unknown = pad({1.0f, 0});
    unknown.standardLayout = false;
    unknown.buttonB = true;
    // A fresh GamepadInput is used because `input` still counts Start as held and could log its
    // release here.
    GamepadInput other(touches, sticks);
    other.update({unknown});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sticks.getDirection(0), (Vec2{}));
}

TEST_F(GamepadInputTest, TheDPadMovesThroughAPopUpAPressesBGoesBack) {
    addPopUp();
    GamepadSample right = pad({});
    right.dpadRight = true;
    GamepadSample left = pad({});
    left.dpadLeft = true;
    GamepadSample a = pad({});
    a.buttonA = true;
    GamepadSample b = pad({});
    b.buttonB = true;
    for (const GamepadSample& sample : {right, right, a, left, a, b}) {
        press(sample);
    }
    // Two moves right end on "no" for the first A, one move left ends on "yes" for the second, and
    // B clicks "no" although the last move went to "yes". No key entries appear: with buttons to
    // work, the presses do not become Enter or Escape.
    EXPECT_EQ(log, (std::vector<std::string>{"click no", "click yes", "click no"}));
}

TEST_F(GamepadInputTest, PushesAndPressesCountAsThePadsUseButDriftDoesNot) {
    LastInputDevice::setExpected(InputDevice::Mouse);
    input.update({pad({0.1f, 0.05f})});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Mouse) << "a resting stick's drift";
    input.update({pad({0.1f, 0.05f}, {0, 0.9f})});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Gamepad);

    // Another device takes over while the stick stays at 0.9. The same sample again must not win
    // the device back, or a stick held down would hide every later use of the keyboard.
    LastInputDevice::noteUsed(InputDevice::Keyboard);
    input.update({pad({0.1f, 0.05f}, {0, 0.9f})});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Keyboard) << "a stick held where it was";
    GamepadSample pressed = pad({0.1f, 0.05f}, {0, 0.9f});
    pressed.dpadDown = true;
    input.update({pressed});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Gamepad);

    LastInputDevice::noteUsed(InputDevice::Touch);
    pressed.dpadDown = false;
    input.update({pressed});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Touch) << "a release";
}

TEST_F(GamepadInputTest, GoingToTheBackgroundOrUnpluggingLetsGo) {
    input.update({pad({1.0f, 0})});
    input.releaseAll();
    EXPECT_EQ(sticks.getDirection(0), (Vec2{}));
    // The sample equals the one before releaseAll(), yet it steers again, so releaseAll() must
    // also drop the remembered stick position.
    input.update({pad({1.0f, 0})});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{1.0f, 0})) << "until a pad moves again";

    GamepadSample held = pad({1.0f, 0});
    held.buttonA = true;
    input.update({held});
    // An empty list means that no pad is left. The pad vanishes with A held and the stick pushed,
    // so both have to be let go without a sample that shows them released.
    input.update({});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{}));
    EXPECT_EQ(log, (std::vector<std::string>{"key Enter", "key up Enter"}))
        << "an unplugged pad's key is let go";
}

} // namespace
