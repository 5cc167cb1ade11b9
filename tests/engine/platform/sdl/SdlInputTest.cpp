/*
 * Feeds hand-made SDL events to the input and records the touches and keys that arrive at a scene
 * as lines of text. Mouse, finger and key helpers build the events; the input converts positions
 * to design points and passes them through the touch tracker, while the virtual sticks turn keys
 * or aiming into touches of their own. Stick touches move when update() is called, so the tests
 * call it after each event that should steer. Director, sticks and last used device are shared by
 * the whole program and are put back after use.
 */
#include "engine/platform/sdl/SdlInput.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputDevice.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/scene/Scene.h"
#include "support/TwoStickBindings.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Records touches ("began 0 (568, 426)") and keys ("pressed X") that reach a scene.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& director = Director::instance();
        director.setDesignResolutionSize(1136, 852, ResolutionPolicy::NoBorder);
        // Comes after the design size and before any event, since positions are converted with
        // both sizes.
        setFrame({1136, 852}, {1136, 852});
        Scene* scene = Scene::create();
        auto* touchListener = TouchOneByOneListener::create();
        touchListener->onTouchBegan = [this](Touch* t) {
            record("began", t);
            return true;
        };
        touchListener->onTouchMoved = [this](Touch* t) { record("moved", t); };
        touchListener->onTouchEnded = [this](Touch* t) { record("ended", t); };
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode k) { events.push_back("pressed " + keyCodeName(k)); };
        keys->onKeyReleased = [this](KeyCode k) { events.push_back("released " + keyCodeName(k)); };
        director.getEventDispatcher().addListener(touchListener, scene);
        director.getEventDispatcher().addListener(keys, scene);
        director.runWithScene(scene);
        VirtualSticks::instance().setBindings(zerbtest::twoStickBindings());
    }

    void TearDown() override {
        Director::instance().reset();
        // The sticks are shared by all tests, but the touch tracker belongs to this fixture.
        // Places and aim are removed and held touches lifted while the tracker still exists, so
        // the next test finds no stick pushed.
        VirtualSticks::instance().setStick(0, nullptr);
        VirtualSticks::instance().setStick(1, nullptr);
        VirtualSticks::instance().setAim(1, nullptr);
        VirtualSticks::instance().releaseAll(touches);
        VirtualSticks::instance().setBindings({});
    }

    // The director and the input must learn of the same drawable size. The input also needs the
    // window's size, because SDL gives mouse positions in window units, which may be larger than
    // pixels.
    void setFrame(Size window, Size drawable) {
        Director::instance().setFrameSize(drawable);
        input.setWindowGeometry(window, drawable);
    }

    void record(const char* phase, Touch* t) {
        // The text rounds to whole points; the exact location is kept for tests that check
        // fractions such as 745.5.
        lastLocation = t->getLocation();
        char text[80];
        std::snprintf(text, sizeof text, "%s %d (%.0f, %.0f)", phase, t->getId(), t->getLocation().x,
                      t->getLocation().y);
        events.push_back(text);
    }

    // Positions are in window units with y growing downwards. The input is expected to accept the
    // event even when nothing comes of it, as with a move while no button is down.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
            // Motion and button events use different parts of SDL's union. The left button is
            // marked as held in every motion, pressed or not, so a drag has to follow from an
            // earlier button event and not from this mask.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.which = which;
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        EXPECT_TRUE(input.handleEvent(event));
    }

    // Finger positions are fractions of the window from 0 to 1, again with y downwards: (0, 1) is
    // the bottom left corner, which is (0, 0) in design points.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        EXPECT_TRUE(input.handleEvent(event));
    }

    // A repeat other than 0 marks the events SDL sends while a key is held down.
    void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        EXPECT_TRUE(input.handleEvent(event));
    }

    // Must stand before the input, which is constructed with it.
    TouchTracker touches;
    SdlInput input{touches, VirtualSticks::instance()};
    std::vector<std::string> events;
    Vec2 lastLocation;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInDesignPoints) {
    struct Case {
        Size window, drawable;
        SDL_Point position;
        Vec2 expected;
    };
    // With the no-border policy 1136 × 639 cuts the design's top and bottom, 1280 × 1024 its
    // sides, 800 × 600 shows it all smaller; the last case is a high-density screen whose window
    // units are two pixels each.
    const Case cases[] = {
        {{1136, 639}, {1136, 639}, {0, 0}, {0, 745.5f}},
        {{1136, 639}, {1136, 639}, {568, 639}, {568, 106.5f}},
        {{1136, 852}, {1136, 852}, {100, 52}, {100, 800}},
        {{1280, 1024}, {1280, 1024}, {0, 1024}, {35.5f, 0}},
        {{1280, 1024}, {1280, 1024}, {1280, 0}, {1100.5f, 852}},
        {{800, 600}, {800, 600}, {400, 300}, {568, 426}},
        {{800, 600}, {800, 600}, {800, 0}, {1136, 852}},
        {{568, 320}, {1136, 640}, {284, 160}, {568, 426}},
    };
    // For 1280 × 1024 the larger of 1280 / 1136 and 1024 / 852 is the scale, about 1.2. That
    // leaves 1065 of the 1136 points visible, so 35.5 are cut off on each side and the window's
    // left edge is x = 35.5. In the last case (284, 160) is pixel (568, 320); with 106 points cut
    // off at the top, y is 852 - 106 - 320 = 426.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drawable.width << " x " << c.drawable.height << " at "
                                          << c.position.x << ", " << c.position.y);
        events.clear();
        setFrame(c.window, c.drawable);
        mouse(SDL_MOUSEBUTTONDOWN, c.position.x, c.position.y);
        ASSERT_EQ(events.size(), 1u);
        // Compares only the start of the line, as the rounded position in the rest says less than
        // the exact check below.
        EXPECT_EQ(events[0].rfind("began 0 ", 0), 0u);
        EXPECT_NEAR(lastLocation.x, c.expected.x, 0.01f);
        EXPECT_NEAR(lastLocation.y, c.expected.y, 0.01f);
        // Lifts the finger so that the next case begins a new touch; the "ended" line this adds is
        // cleared at the top of the loop.
        mouse(SDL_MOUSEBUTTONUP, c.position.x, c.position.y);
    }
}

TEST_F(SdlInputTest, MouseDragsOnlyWhilePressed) {
    mouse(SDL_MOUSEMOTION, 10, 10);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouse(SDL_MOUSEMOTION, 110, 100);
    mouse(SDL_MOUSEBUTTONUP, 120, 100);
    mouse(SDL_MOUSEMOTION, 130, 100);
    // Mouse events SDL makes from touches are not a second finger.
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
    // The moves before the press and after the release leave no line. Window y 100 is design y 852
    // - 100 = 752.
    EXPECT_EQ(events,
              (std::vector<std::string>{"began 0 (100, 752)", "moved 0 (110, 752)", "ended 0 (120, 752)"}));
}

TEST_F(SdlInputTest, WhereAStickCanBeAimedTheMouseAimsItAwayFromTargets) {
    VirtualSticks& sticks = VirtualSticks::instance();
    // The stick's middle is (1000, 100), its reach 50 points and its area x 900 to 1100, y 0 to
    // 200.
    sticks.setStick(1, [] { return StickPlace{{1000, 100}, 50, {900, 0, 200, 200}}; });
    // The aiming point is (500, 400): the pointer's direction from there pushes the stick.
    sticks.setAim(1, [](Vec2 pointer) { return std::optional<Vec2>(pointer - Vec2{500, 400}); });

    mouse(SDL_MOUSEBUTTONDOWN, 700, 452, 0, SDL_BUTTON_RIGHT); // (700, 400) in design points
    sticks.update(touches);
    mouse(SDL_MOUSEMOTION, 500, 252); // (500, 600)
    sticks.update(touches);
    mouse(SDL_MOUSEBUTTONUP, 500, 252, 0, SDL_BUTTON_RIGHT);
    sticks.update(touches);
    // The first pointer lies (200, 0) from the aiming point, yet the touch moves by 50, the
    // stick's reach, to (1050, 100). The second lies straight above and gives (1000, 150). Touch
    // 101 is that of stick 1, and it ends where it last was.
    EXPECT_EQ(events, (std::vector<std::string>{"began 101 (1000, 100)", "moved 101 (1050, 100)",
                                                "moved 101 (1000, 150)", "ended 101 (1000, 150)"}));

    events.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 950, 752); // on the stick: a finger like any other
    mouse(SDL_MOUSEBUTTONUP, 950, 752);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 452); // (300, 400), away from it: aims
    // The pointer is (-200, 0) from the aiming point, so the stick goes fully left, to x = 950.
    sticks.update(touches);
    mouse(SDL_MOUSEBUTTONUP, 300, 452);
    sticks.update(touches);
    EXPECT_EQ(events,
              (std::vector<std::string>{"began 0 (950, 100)", "ended 0 (950, 100)", "began 101 (1000, 100)",
                                        "moved 101 (950, 100)", "ended 101 (950, 100)"}));

    events.clear();
    // The stick keeps its place and only loses its aim, so the same spot that aimed a moment ago
    // now gives an ordinary touch.
    sticks.setAim(1, nullptr);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 452, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 452);
    EXPECT_EQ(events, (std::vector<std::string>{"began 0 (300, 400)"}))
        << "without aiming the right button does nothing and the left one touches";
}

// Ids start at 1, as 0 is the mouse. SDL's finger 9001 gets 1 and finger 42 gets 2; once 9001 is
// lifted, finger 7 takes the free 1. Lifting a finger that was never down reports nothing.
TEST_F(SdlInputTest, TouchScreenFingersGetSmallIds) {
    finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 7, 1.0f, 0.0f);
    finger(SDL_FINGERUP, 12345, 1.0f, 0.0f); // never down
    EXPECT_EQ(events, (std::vector<std::string>{"began 1 (568, 426)", "began 2 (0, 0)", "moved 1 (284, 426)",
                                                "ended 1 (284, 426)", "began 1 (1136, 852)"}));
}

TEST_F(SdlInputTest, KeysArriveWithoutRepeatsAndStickKeysSteer) {
    key(SDL_KEYDOWN, SDLK_x);
    key(SDL_KEYDOWN, SDLK_x, 1);
    key(SDL_KEYUP, SDLK_x);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_F1);
    // From here on the up arrow belongs to stick 1. It gives no "pressed" line but a touch that
    // begins in the middle, at (900, 200), and moves 40 points up.
    VirtualSticks::instance().setStick(1, [] { return StickPlace{{900, 200}, 40, {}}; });
    key(SDL_KEYDOWN, SDLK_UP);
    VirtualSticks::instance().update(touches);
    key(SDL_KEYUP, SDLK_UP);
    VirtualSticks::instance().update(touches);
    // The repeated X adds no line, while F1, a key without a name of its own here, still arrives
    // as "Unknown".
    EXPECT_EQ(events, (std::vector<std::string>{"pressed X", "released X", "pressed Escape",
                                                "pressed Unknown", "began 101 (900, 200)",
                                                "moved 101 (900, 240)", "ended 101 (900, 240)"}));
}

// Moves, releases, repeats and mouse events made from touches leave the device as it was; only a
// fresh press or touch changes it.
TEST_F(SdlInputTest, TheLastDeviceUsedIsTheOneThatLastPressedOrTouched) {
    LastInputDevice::setExpected(InputDevice::Keyboard);
    struct Step {
        const char* what;
        std::function<void()> act;
        InputDevice after;
    };
    const Step steps[] = {
        {"a finger on the screen", [&] { finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f); }, InputDevice::Touch},
        {"the mouse made from it", [&] { mouse(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_TOUCH_MOUSEID); },
         InputDevice::Touch},
        {"the finger lifts", [&] { finger(SDL_FINGERUP, 7, 0.5f, 0.5f); }, InputDevice::Touch},
        {"a key", [&] { key(SDL_KEYDOWN, SDLK_x); }, InputDevice::Keyboard},
        {"the mouse only moves", [&] { mouse(SDL_MOUSEMOTION, 20, 20); }, InputDevice::Keyboard},
        {"a mouse button", [&] { mouse(SDL_MOUSEBUTTONDOWN, 20, 20); }, InputDevice::Mouse},
        {"the key comes up", [&] { key(SDL_KEYUP, SDLK_x); }, InputDevice::Mouse},
        {"a key repeats", [&] { key(SDL_KEYDOWN, SDLK_w, 1); }, InputDevice::Mouse},
        {"the right mouse button", [&] { mouse(SDL_MOUSEBUTTONDOWN, 20, 20, 0, SDL_BUTTON_RIGHT); },
         InputDevice::Mouse},
        {"a stick key", [&] { key(SDL_KEYDOWN, SDLK_w); }, InputDevice::Keyboard},
    };
    // The steps build on each other, with no reset in between: the key's release is checked while
    // the mouse is the last device, so a wrong switch back to the keyboard would show.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(LastInputDevice::get(), step.after) << step.what;
    }
    // The mouse button and W are still down after the last step and are let go before the device
    // is set back.
    mouse(SDL_MOUSEBUTTONUP, 20, 20);
    key(SDL_KEYUP, SDLK_w);
    LastInputDevice::setExpected(InputDevice::Touch);
}

TEST_F(SdlInputTest, ReleasingAllLiftsFingersSoSticksLetGo) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    input.releaseAll();
    EXPECT_EQ(touches.getDownCount(), 0u);
    // Two touches began, the mouse's and the finger's, and each must end once. Which ends first is
    // left open, so only the start of the lines is checked.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].rfind("ended", 0), 0u);
    EXPECT_EQ(events[3].rfind("ended", 0), 0u);
}

// A false result tells the caller that the event was not used, so that it can deal with closing
// and window changes itself.
TEST_F(SdlInputTest, OtherEventsAreLeftAlone) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.handleEvent(event));
    event.type = SDL_QUIT;
    EXPECT_FALSE(input.handleEvent(event));
}

} // namespace
} // namespace engine
