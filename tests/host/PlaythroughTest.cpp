/*
 * Plays the game from the title to a second battle, once with a virtual gamepad and once with
 * mouse and keyboard. The shared fixture prepares the save, launches the game and offers searches
 * through the scene tree, by which the tests learn what the player would see. Each test alternates
 * between sending input and running frames, since the game reacts to input while frames run. The
 * gamepad fixture adds the path through SDL: the state of the virtual joystick becomes events, and
 * these go to the window's input class. Scenes change with a transition, so the tests wait for the
 * next scene before they touch its nodes.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/input/MousePointer.h"
#include "engine/input/VirtualSticks.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuFocus.h"
#include "game/app/TitleTestFixture.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameControlHints.h"
#include "game/battle/SceneGame.h"
#include "game/screens/PartsShopCellLayer.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/SceneHelp.h"
#include "game/screens/SceneHome.h"
#include "game/screens/SceneResult.h"
#include "game/screens/SceneShop.h"
#include "game/store/SaveKeys.h"
#include "host/desktop/DesktopControls.h"
#include "support/VirtualPad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// These must agree with the tags that the home screen gives its start and shop buttons, because
// the tests look the buttons up by them.
constexpr int TAG_HOME_START = 30;
constexpr int TAG_HOME_SHOP = 31;

/// A whole round of the game played as a desktop player would, with one kind of device only:
/// title, a first battle to the robot's end, the result, home, one upgrade bought in the shop and
/// the start of a second battle. The robot is made frail so that the first battle ends soon; the
/// player has coins to spend.
class PlaythroughTest : public TitleTestFixture {
protected:
    // Bindings and saved values are in place before launch(), so the game starts with them. The 30
    // frames afterwards let the title run before a test sends its first input.
    void SetUp() override {
        TitleTestFixture::SetUp();
        engine::VirtualSticks::instance().setBindings(DesktopControls::stickBindings());
        SaveKeys::coinBalance.write(100000);
        SaveKeys::hpValue.write(1);
        SaveKeys::userId.write("12345");
        launch();
        runner.step(30);
    }

    // Finds a T in the running scene, or gives null while a transition is under way. Waiting for a
    // non-null result therefore also waits for the transition to end. A test may use the result
    // unchecked just after such a wait has succeeded.
    template <class T>
    T* shown() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (scene == nullptr || engine::Director::instance().isInTransition()) {
            return nullptr;
        }
        return findIn<T>(scene);
    }

    // Searches depth first and tests a node before its children, so the outermost match wins.
    // Classes derived from T match too. The node must not be null, because its children are read
    // as soon as the cast fails.
    template <class T>
    static T* findIn(engine::Node* node) {
        if (auto* found = dynamic_cast<T*>(node)) {
            return found;
        }
        for (engine::Node* child : node->getChildren()) {
            if (T* found = findIn<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Runs frames until `done`; false after `frames` frames.
    bool runUntil(const std::function<bool()>& done, int frames) {
        // The condition is asked before each step and once more after the last, so a change in the
        // final frame still counts. It may run frames itself, as the conditions that press a
        // button do; those frames are not counted against the limit.
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            runner.step();
        }
        return done();
    }

    /// An enabled buy button of the open shop's list.
    engine::Button* buyButtonOf(SceneShop* shop) const {
        // Starts from the buttons the menu focus can reach and climbs from each towards the root.
        // A button counts when a shop cell lies on the way; the climb ends at the shop itself, so
        // its other buttons, outside the cells, are passed over.
        for (engine::Button* button : engine::MenuFocus::instance().findButtons()) {
            for (engine::Node* node = button; node != nullptr && node != shop; node = node->getParent()) {
                if (dynamic_cast<PartsShopCellLayer*>(node) != nullptr) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    /// The frame of the first shown sprite under `node` whose frame name starts with `prefix`.
    static std::string shownFrame(engine::Node* node, const std::string& prefix) {
        // A hidden node ends the search for its whole subtree, because its children are not on
        // screen either. Null gives the empty string too, so callers can pass on a failed search.
        if (node == nullptr || !node->isVisible()) {
            return "";
        }
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite != nullptr) {
            // rfind with position 0 can match at the very start alone, which makes this a "starts
            // with" test: "hint_pad_move.png" matches "hint_", a name with "hint_" further in does
            // not.
            if (std::string frame = sprite->getSpriteFrameName(); frame.rfind(prefix, 0) == 0) {
                return frame;
            }
        }
        for (engine::Node* child : node->getChildren()) {
            if (std::string frame = shownFrame(child, prefix); !frame.empty()) {
                return frame;
            }
        }
        return "";
    }

    /// The help's first page and the battle's hint beside the movement stick, as the player sees them.
    std::string helpPage() const { return shownFrame(findIn<SceneHelp>(shown<SceneGame>()), "help_"); }
    // Gives an empty string when the hints are absent or hidden, but needs the battle to be the
    // shown scene.
    std::string moveHint() const {
        return shownFrame(findIn<PartsGameControlHints>(shown<SceneGame>()), "hint_");
    }

    /// The way from the focused button to `target`, one step along the longer distance.
    static engine::Vec2 wayTo(engine::Node* target) {
        // A button must hold the focus already; focusOn() sees to that before it calls this.
        engine::Button* focused = engine::MenuFocus::instance().getFocused();
        engine::Vec2 from = focused->convertToWorldSpaceAR({});
        engine::Vec2 to = target->convertToWorldSpaceAR({});
        engine::Vec2 offset = to - from;
        // An offset of {120, -200} gives {0, -1}, one step down, as 200 is the longer distance.
        // Equal distances go the vertical way.
        return std::abs(offset.x) > std::abs(offset.y) ? engine::Vec2{offset.x > 0 ? 1.0f : -1.0f, 0}
                                                       : engine::Vec2{0, offset.y > 0 ? 1.0f : -1.0f};
    }
};

/// With SDL's virtual gamepad, through the window's own input.
class PadPlaythroughTest : public PlaythroughTest {
protected:
    // The order matters: SDL's controller part has to run before a virtual pad can be attached,
    // and the pad is attached before the input exists, which then learns of it from the queued
    // events. A failed assertion here keeps the test body from running.
    void SetUp() override {
        // The final 0 keeps a video driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        int index = zerbtest::attachVirtualPad();
        ASSERT_GE(index, 0) << SDL_GetError();
        PlaythroughTest::SetUp();
        input = std::make_unique<engine::SdlInput>(runner.getTouches(), engine::VirtualSticks::instance());
        // Hands over the event for the new pad; without it the input would not know of a
        // controller and the count below would be 0.
        pump();
        ASSERT_EQ(input->getControllerCount(), 1u);
        // The index is a place in SDL's device list, so it is turned into the instance ID first.
        // SDL finds open joysticks alone by that ID, hence the call comes after the input has
        // taken the controller.
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }

    void TearDown() override {
        // The input goes first, while the joystick and SDL's controller part that it works with
        // still exist.
        input.reset();
        SDL_JoystickDetachVirtual(0);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        PlaythroughTest::TearDown();
    }

    // A virtual joystick's new state takes effect at the next joystick update. That update puts
    // the events in the queue, and the loop empties it into the input.
    void pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            input->handleEvent(event);
        }
    }

    // Pumps between down and up, as SDL would otherwise see just the final, released state and the
    // press would be lost. Both reach the game before the next frame; the 20 frames then give it
    // time to react.
    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        pump();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        pump();
        runner.step(20);
    }

    // The axis stays where it is put until the next call, so a test has to send 0 to let the stick
    // go. No frames are run here, which lets two axes be set for the same frame.
    void lean(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        pump();
    }

    /// Moves the focus with the d-pad until it rests on `target`.
    bool focusOn(engine::Node* target) {
        // The way is worked out anew after every press, because the focus may land on a button off
        // the straight line. The limit ends the search when the target can't be reached.
        for (int step = 0; step < 30; ++step) {
            engine::Button* focused = engine::MenuFocus::instance().getFocused();
            if (focused == target) {
                return true;
            }
            // Without a focused button there is no point to measure from, so a press to the right
            // is sent to bring up a focus.
            engine::Vec2 way = focused == nullptr ? engine::Vec2{1, 0} : wayTo(target);
            press(way.x > 0   ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                  : way.x < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                  : way.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP
                              : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        return false;
    }

    std::unique_ptr<engine::SdlInput> input;
    // Borrowed from SDL and not closed here; it is of use as long as the input keeps the
    // controller open.
    SDL_Joystick* joystick = nullptr;
};

} // namespace

TEST_F(PadPlaythroughTest, AWholeRoundWithAGamepadOnly) {
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(runUntil([this] { return shown<SceneGame>() != nullptr; }, 120)) << "A starts";
    EXPECT_EQ(helpPage(), "help_1_pad.png");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(SaveKeys::helpFinished.read(), 1) << "B closes the help";
    EXPECT_EQ(moveHint(), "hint_pad_move.png");

    // Walk right and launch a rock upwards, then wait for the bugs.
    lean(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    // SDL's stick axes grow downwards, so a negative value points up.
    lean(SDL_CONTROLLER_AXIS_RIGHTY, -30000);
    runner.step(90);
    lean(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    lean(SDL_CONTROLLER_AXIS_LEFTX, 0);
    runner.step(2);
    // Launched rocks are looked for among the siblings of the character, under the parent they
    // share.
    engine::Node* map = shown<SceneGame>()->getCharacter()->getParent();
    EXPECT_NE(map->getChildByTag(ArenaTags::TAG_ROCK_LAUNCHED), nullptr) << "the right stick launched a rock";
    // The limit is 10800 frames, three minutes at 60 frames a second; the wait ends as soon as the
    // result is shown.
    ASSERT_TRUE(runUntil([this] { return shown<SceneResult>() != nullptr; }, 60 * 180)) << "the robot's end";

    // B skips the count-up, then leaves for home.
    ASSERT_TRUE(runUntil(
        [this] {
            // The condition presses B itself, so every question to it is one more press and 20
            // more frames. One press skips the count-up and a later one leaves, without the test
            // having to know when.
            press(SDL_CONTROLLER_BUTTON_B);
            return shown<SceneHome>() != nullptr;
        },
        60 * 20));
    // Cleared missions announce themselves; B answers each.
    runner.step(60);
    // The search is repeated after each answer, since another pop-up may have followed the one
    // just closed.
    while (findIn<PopUpLayer>(shown<SceneHome>()) != nullptr) {
        press(SDL_CONTROLLER_BUTTON_B);
    }

    SceneHome* home = shown<SceneHome>();
    ASSERT_TRUE(focusOn(home->getLayoutRoot()->getChildByTag(TAG_HOME_SHOP)));
    press(SDL_CONTROLLER_BUTTON_A);
    // The shop opens inside the home scene, so it is searched for under home, and the home pointer
    // stays in use after the shop has closed.
    SceneShop* shop = findIn<SceneShop>(home);
    ASSERT_NE(shop, nullptr) << "A opens the shop";
    // Read before the purchase, because the test compares the balance and does not rely on a
    // price.
    int coins = SaveKeys::coinBalance.read();
    engine::Button* buy = buyButtonOf(shop);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(focusOn(buy));
    press(SDL_CONTROLLER_BUTTON_A); // "buy?"
    press(SDL_CONTROLLER_BUTTON_A); // "yes"
    press(SDL_CONTROLLER_BUTTON_A); // "bought"
    EXPECT_LT(SaveKeys::coinBalance.read(), coins) << "an upgrade was bought";
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(findIn<SceneShop>(home), nullptr) << "B closes the shop";

    ASSERT_TRUE(focusOn(home->getLayoutRoot()->getChildByTag(TAG_HOME_START)));
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(runUntil([this] { return shown<SceneGame>() != nullptr; }, 120)) << "the second battle";
}

TEST_F(PlaythroughTest, AWholeRoundWithMouseAndKeyboardOnly) {
    engine::MousePointer& mouse = runner.getMouse();
    // Press and release both come before the next frame, so the game has to notice a click that
    // lasts no frame at all.
    auto click = [&](engine::Vec2 where) {
        mouse.press(engine::MouseButton::Left, where);
        mouse.release(engine::MouseButton::Left, where);
        runner.step(20);
    };
    // A short tap, unlike runner.key(), which sets a key down or up and leaves it so.
    auto key = [&](engine::KeyCode code) {
        runner.pressKey(code);
        runner.step(20);
    };
    auto centreOf = [](engine::Node* node) { return node->convertToWorldSpaceAR({}); };

    click({568, 426});
    ASSERT_TRUE(runUntil([this] { return shown<SceneGame>() != nullptr; }, 120)) << "a click starts";
    EXPECT_EQ(helpPage(), "help_1_keys.png") << "the mouse goes with the keys";
    key(engine::KeyCode::Escape);
    EXPECT_EQ(SaveKeys::helpFinished.read(), 1) << "Escape closes the help";
    EXPECT_EQ(moveHint(), "hint_keys_move.png");

    // Walk with D while the right button aims a rock at the upper left.
    runner.key(engine::KeyCode::D, true);
    // The button is held for 90 frames so that the aim lasts while D keeps the robot walking. The
    // rock is looked for after the release and two more frames.
    mouse.press(engine::MouseButton::Right, {300, 650});
    runner.step(90);
    mouse.release(engine::MouseButton::Right, {300, 650});
    runner.step(2);
    runner.key(engine::KeyCode::D, false);
    engine::Node* map = shown<SceneGame>()->getCharacter()->getParent();
    EXPECT_NE(map->getChildByTag(ArenaTags::TAG_ROCK_LAUNCHED), nullptr) << "the mouse launched a rock";
    ASSERT_TRUE(runUntil([this] { return shown<SceneResult>() != nullptr; }, 60 * 180)) << "the robot's end";

    ASSERT_TRUE(runUntil(
        [&] {
            // Escape plays the part that B has in the gamepad test: repeated until the result has
            // given way to home.
            key(engine::KeyCode::Escape);
            return shown<SceneHome>() != nullptr;
        },
        60 * 20));
    runner.step(60);
    // Enter answers the pop-ups here, where the gamepad test closes them with B.
    while (findIn<PopUpLayer>(shown<SceneHome>()) != nullptr) {
        key(engine::KeyCode::Enter);
    }

    SceneHome* home = shown<SceneHome>();
    click(centreOf(home->getLayoutRoot()->getChildByTag(TAG_HOME_SHOP)));
    SceneShop* shop = findIn<SceneShop>(home);
    ASSERT_NE(shop, nullptr) << "a click opens the shop";
    int coins = SaveKeys::coinBalance.read();
    engine::Button* buy = buyButtonOf(shop);
    ASSERT_NE(buy, nullptr);
    // The mouse goes straight to the button, so no focus has to be moved first; the keys then
    // answer the pop-ups that this click brings up.
    click(centreOf(buy));
    key(engine::KeyCode::Enter); // "yes", the pop-up's first answer
    key(engine::KeyCode::Enter); // "bought"
    EXPECT_LT(SaveKeys::coinBalance.read(), coins) << "an upgrade was bought";
    key(engine::KeyCode::Escape);
    EXPECT_EQ(findIn<SceneShop>(home), nullptr) << "Escape closes the shop";

    click(centreOf(home->getLayoutRoot()->getChildByTag(TAG_HOME_START)));
    EXPECT_TRUE(runUntil([this] { return shown<SceneGame>() != nullptr; }, 120)) << "the second battle";
}
