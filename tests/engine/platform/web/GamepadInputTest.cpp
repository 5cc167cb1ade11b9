#include "engine/platform/web/GamepadInput.h"

#include "engine/input/InputDevice.h"
#include "engine/input/VirtualSticks.h"
#include "support/TwoStickBindings.h"

#include <gtest/gtest.h>

namespace {

using engine::GamepadInput;
using engine::GamepadSample;
using engine::InputDevice;
using engine::KeyCode;
using engine::Vec2;
using engine::VirtualSticks;

GamepadSample pad(Vec2 left, Vec2 right = {}) {
    GamepadSample sample;
    sample.connected = true;
    sample.standardLayout = true;
    sample.leftStick = left;
    sample.rightStick = right;
    return sample;
}

class GamepadInputTest : public ::testing::Test {
protected:
    void SetUp() override { sticks.setBindings(zerbtest::twoStickBindings()); }
    void TearDown() override { sticks.setBindings({}); }

    VirtualSticks& sticks = VirtualSticks::instance();
    std::vector<std::pair<KeyCode, bool>> keys;
    GamepadInput input{sticks, [this](KeyCode key, bool pressed) { keys.emplace_back(key, pressed); }};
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
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{
                        {KeyCode::Enter, true}, {KeyCode::Enter, false}, {KeyCode::Escape, true}}));

    keys.clear();
    GamepadSample unknown = pad({1.0f, 0});
    unknown.standardLayout = false;
    unknown.buttonB = true;
    GamepadInput other(sticks, [this](KeyCode key, bool pressed) { keys.emplace_back(key, pressed); });
    other.update({unknown});
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(sticks.getDirection(0), (Vec2{}));
}

TEST_F(GamepadInputTest, PushesAndPressesCountAsThePadsUseButDriftDoesNot) {
    using engine::LastInputDevice;
    LastInputDevice::setExpected(InputDevice::Mouse);
    input.update({pad({0.1f, 0.05f})});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Mouse) << "a resting stick's drift";
    input.update({pad({0.1f, 0.05f}, {0, 0.9f})});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Gamepad);

    LastInputDevice::noteUsed(InputDevice::Keyboard);
    input.update({pad({0.1f, 0.05f}, {0, 0.9f})});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Keyboard) << "a stick held where it was";
    GamepadSample pressed = pad({0.1f, 0.05f}, {0, 0.9f});
    pressed.buttonB = true;
    input.update({pressed});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Gamepad);

    LastInputDevice::noteUsed(InputDevice::Touch);
    pressed.buttonB = false;
    input.update({pressed});
    EXPECT_EQ(LastInputDevice::get(), InputDevice::Touch) << "a release";
}

TEST_F(GamepadInputTest, GoingToTheBackgroundLetsGoUntilAPadMovesAgain) {
    input.update({pad({1.0f, 0})});
    input.releaseAll();
    EXPECT_EQ(sticks.getDirection(0), (Vec2{}));
    input.update({pad({1.0f, 0})});
    EXPECT_EQ(sticks.getDirection(0), (Vec2{1.0f, 0}));
}

} // namespace
