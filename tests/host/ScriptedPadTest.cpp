/*
 * Plays the same pad lines along two paths and expects the same keys and stick directions from
 * both. The fixture's parameter chooses the path: straight into the headless runner's gamepad, or
 * through a virtual SDL joystick whose events are handed to the window's input. A listener on the
 * scene logs every key as it goes down or up, and the tests compare that log and the state of the
 * virtual sticks after each play().
 */
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/VirtualSticks.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/scene/Scene.h"
#include "host/desktop/HeadlessPad.h"
#include "host/desktop/InputScript.h"
#include "host/desktop/SdlScriptedPad.h"
#include "support/TwoStickBindings.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A script's pad lines played headless (HeadlessPad) or through one of SDL's virtual joysticks
/// and the window's own input (SdlScriptedPad and SdlInput): the game must see the same. The
/// scene has no buttons, so A and B reach it as Enter and Escape.
class ScriptedPadTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::VirtualSticks::instance().setBindings(zerbtest::twoStickBindings());
        engine::Director::instance().runWithScene(engine::Scene::create());
        auto* keys = engine::KeyboardListener::create();
        keys->onKeyPressed = [this](engine::KeyCode key) {
            // A plus marks a key going down and a minus one coming up, so the log shows the order
            // as well as the keys.
            keyLog.push_back("+" + engine::keyCodeName(key));
        };
        keys->onKeyReleased = [this](engine::KeyCode key) {
            keyLog.push_back("-" + engine::keyCodeName(key));
        };
        engine::Director::instance().getEventDispatcher().addListener(
            keys, engine::Director::instance().getRunningScene());
        if (throughSdl()) {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            // SDL's controller part must be running before the input and the scripted pad that use
            // it are made.
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
            input =
                std::make_unique<engine::SdlInput>(runner.getTouches(), engine::VirtualSticks::instance());
            pad = std::make_unique<SdlScriptedPad>();
        } else {
            pad = std::make_unique<HeadlessPad>(runner.getGamepad());
        }
    }

    void TearDown() override {
        // The pad and then the input are let go before SDL's controller part is shut down, as both
        // work with its devices.
        pad.reset();
        if (throughSdl()) {
            input.reset();
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }

    bool throughSdl() const { return GetParam(); }

    /// Plays every line of `lines` in one frame, then hands SDL's events to the window's input.
    void play(const std::string& lines) {
        InputScript script = InputScript::parse(lines, "test script");
        // The largest frame number makes every line due at once, whatever frame it names.
        script.deliverPadLinesDue(UINT64_MAX, *pad);
        if (input) {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event) == 1) {
                input->handleEvent(event);
            }
        }
    }

    // Without SDL there is no input to ask, so the headless run reports 0, even while its pad is
    // in use.
    size_t controllers() const { return input ? input->getControllerCount() : 0; }

    // Declared before the input and the pad, which are given parts of it, so it is destroyed after
    // them.
    engine::HeadlessRunner runner;
    std::unique_ptr<engine::SdlInput> input;
    std::unique_ptr<ScriptedPad> pad;
    std::vector<std::string> keyLog;
};

TEST_P(ScriptedPadTest, ButtonsAndSticksReachTheGameAsFromARealPad) {
    // A press and its release in one frame both arrive.
    play("{\"frame\":0,\"pad\":\"pressed\",\"button\":\"a\"}\n"
         "{\"frame\":0,\"pad\":\"released\",\"button\":\"a\"}\n"
         "{\"frame\":0,\"pad\":\"pressed\",\"button\":\"x\"}\n"
         "{\"frame\":0,\"pad\":\"axis\",\"axis\":\"lefttrigger\",\"value\":1}\n");
    EXPECT_EQ(keyLog, (std::vector<std::string>{"+Enter", "-Enter"})) << "X and the triggers do nothing";
    if (throughSdl()) {
        EXPECT_EQ(controllers(), 1u) << "SDL reported the pad plugged in";
    }

    play("{\"frame\":0,\"pad\":\"axis\",\"axis\":\"rightx\",\"value\":0.6}\n"
         "{\"frame\":0,\"pad\":\"axis\",\"axis\":\"righty\",\"value\":-0.8}\n"
         "{\"frame\":0,\"pad\":\"axis\",\"axis\":\"leftx\",\"value\":-1}\n");
    // The point (0.6, -0.8) lies at distance 1 from the centre (0.36 + 0.64), so the stick is at
    // full tilt. The small tolerance leaves room for SDL's whole-number axis values.
    engine::Vec2 attack = engine::VirtualSticks::instance().getDirection(1);
    EXPECT_NEAR(attack.x, 0.6f, 0.001f);
    EXPECT_NEAR(attack.y, 0.8f, 0.001f) << "a pad's y grows downwards, the sticks' upwards";
    EXPECT_NEAR(engine::VirtualSticks::instance().getDirection(0).x, -1.0f, 0.001f);
}

TEST_P(ScriptedPadTest, UnpluggingLetsGoOfEverythingAndTheNextLinePlugsItInAgain) {
    play("{\"frame\":0,\"pad\":\"pressed\",\"button\":\"b\"}\n"
         "{\"frame\":0,\"pad\":\"axis\",\"axis\":\"leftx\",\"value\":1}\n");
    play("{\"frame\":0,\"pad\":\"disconnected\"}\n");
    // The script has no "released" line; the unplugging alone must bring the key up, or the game
    // would see it held for good.
    EXPECT_EQ(keyLog, (std::vector<std::string>{"+Escape", "-Escape"})) << "the held B is let go";
    EXPECT_EQ(engine::VirtualSticks::instance().getDirection(0), engine::Vec2()) << "the stick centres";
    EXPECT_EQ(controllers(), 0u);

    // No "connected" line comes first: a press on an unplugged pad has to plug it in by itself.
    // Start reaches the game as Escape, just as B does.
    play("{\"frame\":0,\"pad\":\"pressed\",\"button\":\"start\"}\n");
    EXPECT_EQ(keyLog.back(), "+Escape") << "the pad plays again";
    if (throughSdl()) {
        EXPECT_EQ(controllers(), 1u);
    }
    // Start is still held from the play before, so unplugging must release it even when the pad
    // returns in the same frame.
    play("{\"frame\":0,\"pad\":\"disconnected\"}\n{\"frame\":0,\"pad\":\"connected\"}\n");
    EXPECT_EQ(keyLog.back(), "-Escape");
}

// Each test runs twice, with false for the headless path and true for SDL's; the names make clear
// in a report which of them failed.
INSTANTIATE_TEST_SUITE_P(Pads, ScriptedPadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("ThroughSdl") : std::string("Headless");
                         });

} // namespace
