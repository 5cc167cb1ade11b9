/*
 * Plugs virtual pads into SDL and checks what the game notices of them: keys, clicks on focused
 * buttons, the device last used and shaking. A helper changes a pad's state, pump() turns that
 * into SDL events and passes them to the input, and listeners write the outcome to one log in
 * order. The tests compare this log with the expected lines, so a missing, doubled or misplaced
 * reaction fails.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Rumble.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/MenuFocus.h"
#include "support/ModalLayer.h"
#include "support/VirtualPad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Pads made with SDL's virtual joysticks, their events handed to an SdlInput as the window's
/// loop does; the keys that reach the game and the clicks of a small menu are logged.
class SdlGamepadTest : public zerbtest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        // The 0 leaves a video driver already chosen in the environment as it is.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode key) { log.push_back("key " + keyCodeName(key)); };
        Director::instance().getEventDispatcher().addListener(keys, scene);
    }

    void TearDown() override {
        // The input goes first, while SDL's controllers are still running and its pads are still
        // attached.
        input.reset();
        // Counts down because detaching a pad moves those after it to lower indices; counting up
        // would skip some.
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
            SDL_JoystickDetachVirtual(index);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        FixtureTest::TearDown();
    }

    /// A new pad; its instance id. Its shakes are logged.
    SDL_JoystickID attachPad() {
        // SDL calls back through a plain C function, so the lambda captures nothing and gets the
        // fixture as its data pointer. Its 0 tells SDL that the shake succeeded.
        int index = zerbtest::attachVirtualPad(this, [](void* test, Uint16 low, Uint16 high) {
            static_cast<SdlGamepadTest*>(test)->log.push_back("rumble " + std::to_string(low) + " " +
                                                              std::to_string(high));
            return 0;
        });
        EXPECT_GE(index, 0) << SDL_GetError();
        pump();
        // The index can change when another pad goes, while the instance id stays with this pad,
        // so tests hold on to the id.
        return SDL_JoystickGetDeviceInstanceID(index);
    }

    void detachPad(SDL_JoystickID id) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        pump();
    }

    void press(SDL_JoystickID pad, SDL_GameControllerButton button) {
        // SDL finds a joystick by instance id only while it is open, so the pad must have been
        // attached and pumped before.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad);
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        // SDL reads a virtual pad's state when it updates. Without a pump between down and up it
        // would see no change and send no event at all.
        pump();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        pump();
    }

    // The stick stays where it is put until the next call; values run from -32768 to 32767, with 0
    // in the middle.
    void lean(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(pad), axis, value);
        pump();
    }

    /// Hands SDL's waiting events to the input.
    void pump() {
        // Virtual buttons and axes become events only in this update, so it has to come before the
        // polling. The input must still exist here, so no helper that pumps may be called after
        // input.reset().
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            input->handleEvent(event);
        }
    }

    Button* addButton(Node* parent, const std::string& name, Vec2 position) {
        Button* button = Button::create("btn_normal.png");
        button->setPosition(position);
        // The name is captured by value, as the listener lives on after this call.
        button->addClickEventListener([this, name](Ref*) { log.push_back("click " + name); });
        parent->addChild(button);
        return button;
    }

    /// A pop-up with "yes" left, "no" right; "no" is its back button.
    void addPopUp() {
        Layer* popUp = zerbtest::addModalLayer(scene);
        addButton(popUp, "yes", {448, 300});
        addButton(popUp, "no", {688, 300})->setBackButton(true);
    }

    // Declared before the input, which is built with it, so it is made earlier and destroyed
    // later.
    TouchTracker touches;
    std::unique_ptr<SdlInput> input = std::make_unique<SdlInput>(touches, VirtualSticks::instance());
    std::vector<std::string> log;
};

} // namespace

TEST_F(SdlGamepadTest, TheFirstConnectedPadPlaysUntilItGoesThenTheNextOne) {
    SDL_JoystickID first = attachPad();
    SDL_JoystickID second = attachPad();
    EXPECT_EQ(input->getControllerCount(), 2u);
    // This press is lost, not stored: it does not appear later when the pad's turn comes.
    press(second, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(log.empty()) << "the second pad waits";
    press(first, SDL_CONTROLLER_BUTTON_A);
    press(first, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(log, (std::vector<std::string>{"key Enter", "key Escape"})) << "with no button to work, keys";

    log.clear();
    detachPad(first);
    EXPECT_EQ(input->getControllerCount(), 1u);
    press(second, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(log, (std::vector<std::string>{"key Escape"})) << "plugged in later, the next pad plays";
}

TEST_F(SdlGamepadTest, TheDPadAndTheLeftStickMoveThroughAPopUpAPressesBGoesBack) {
    SDL_JoystickID pad = attachPad();
    addPopUp();
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // shows the focus on "yes"
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(pad, SDL_CONTROLLER_BUTTON_A);
    // A lean moves one button however long it lasts; back to the middle, the next lean moves again.
    lean(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    lean(pad, SDL_CONTROLLER_AXIS_LEFTX, -32000);
    press(pad, SDL_CONTROLLER_BUTTON_A);
    lean(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    lean(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    press(pad, SDL_CONTROLLER_BUTTON_A);
    press(pad, SDL_CONTROLLER_BUTTON_B);
    // In order: A on "no" after the second step right, A on "yes" after the long lean left, A on
    // "no" after the lean right, and B, which works the back button "no" by itself.
    EXPECT_EQ(log, (std::vector<std::string>{"click no", "click yes", "click no", "click no"}));
}

// A drift of 4000 is about 12 percent of the full way and does not count; a push of 20000, about
// 61 percent, does.
TEST_F(SdlGamepadTest, APadCountsAsUsedWhenPressedOrPushedNotWhileItDrifts) {
    SDL_JoystickID pad = attachPad();
    struct Case {
        const char* what;
        std::function<void()> act;
        InputDevice after;
    };
    const Case cases[] = {
        {"plugged in", [] {}, InputDevice::Keyboard},
        {"a resting stick drifts", [&] { lean(pad, SDL_CONTROLLER_AXIS_RIGHTY, 4000); },
         InputDevice::Keyboard},
        {"a stick pushed", [&] { lean(pad, SDL_CONTROLLER_AXIS_RIGHTY, 20000); }, InputDevice::Gamepad},
        {"a button", [&] { press(pad, SDL_CONTROLLER_BUTTON_A); }, InputDevice::Gamepad},
        {"the d-pad", [&] { press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP); }, InputDevice::Gamepad},
    };
    for (const Case& use : cases) {
        // Set back before each case, or the gamepad noted in one case would carry over into the
        // next.
        LastInputDevice::setExpected(InputDevice::Keyboard);
        use.act();
        EXPECT_EQ(LastInputDevice::get(), use.after) << use.what;
    }
    // The last device is shared by the whole program, so it is not left at what the cases made of
    // it.
    LastInputDevice::setExpected(InputDevice::Touch);
}

TEST_F(SdlGamepadTest, OnlyThePadInPlayShakes) {
    attachPad();
    attachPad();
    Rumble::play(0.5f, 0.2f);
    // Two pads are attached but one line is logged. Half strength gives 0.5 × 65535 = 32767.5, cut
    // to 32767, for both motors.
    EXPECT_EQ(log, (std::vector<std::string>{"rumble 32767 32767"}));
    input.reset();
    // Cleared after the input has gone, so that anything logged on its way out does not count.
    log.clear();
    Rumble::play(1, 1);
    EXPECT_TRUE(log.empty()) << "no motor without a window's input";
}
