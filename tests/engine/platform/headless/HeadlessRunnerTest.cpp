/*
 * Runs the engine without a window and checks that the runner's clock, injected input, frame size,
 * launch, background state and screenshots act on the director as a real platform would. Most
 * tests make a runner, then a scene that records its events as text or a small application, drive
 * the runner and compare. Frames advance only through step(), which returns how many really ran.
 * The virtual sticks are a shared instance, so the test that binds them also clears them.
 */
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/VirtualSticks.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "support/TempPath.h"
#include "support/TwoStickBindings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
namespace {

/// What a listener saw: "began 3 (100, 200)" and so on.
std::string describe(const char* phase, Touch* touch) {
    // The size is passed to snprintf, so an overlong text is cut rather than written past the
    // buffer.
    char text[80];
    std::snprintf(text, sizeof text, "%s %d (%.0f, %.0f)", phase, touch->getId(), touch->getLocation().x,
                  touch->getLocation().y);
    return text;
}

/// A scene with a one-by-one listener that records every touch and a keyboard listener.
struct RecordingScene {
    // Starts running its scene in the constructor, so touches and keys can be injected straight
    // away, without a first frame. The callbacks capture this object's address; a copy would leave
    // them writing into the old one, so it is used in place.
    Scene* scene = Scene::create();
    std::vector<std::string> events;

    RecordingScene() {
        auto* touches = TouchOneByOneListener::create();
        touches->onTouchBegan = [this](Touch* t) {
            events.push_back(describe("began", t));
            // Claims the touch; a one-by-one listener is sent the later phases only of touches it
            // has claimed.
            return true;
        };
        touches->onTouchMoved = [this](Touch* t) { events.push_back(describe("moved", t)); };
        touches->onTouchEnded = [this](Touch* t) { events.push_back(describe("ended", t)); };
        touches->onTouchCancelled = [this](Touch* t) { events.push_back(describe("cancelled", t)); };
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode k) { events.push_back("pressed " + keyCodeName(k)); };
        keys->onKeyReleased = [this](KeyCode k) { events.push_back("released " + keyCodeName(k)); };
        Director& director = Director::instance();
        director.getEventDispatcher().addListener(touches, scene);
        director.getEventDispatcher().addListener(keys, scene);
        director.runWithScene(scene);
    }
};

/// Launches like the game: makes the view, sets the design area, runs a scene; stops the frame loop
/// in the background.
class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director& director = Director::instance();
        // Makes a view only when the director has none, so one that is already set is kept.
        if (director.getView() == nullptr) {
            director.setView(View::create("My Game"));
        }
        director.setDesignResolutionSize(1136, 852, ResolutionPolicy::NoBorder);
        director.runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::instance().startAnimation();
    }
    // The calls in the order they came, so a test can see repeats as well as missing ones.
    std::vector<std::string> calls;
};

TEST(HeadlessRunnerTest, StepsTheClockInFixedSteps) {
    HeadlessRunner runner;
    RecordingScene recording;
    float elapsed = 0;
    int calls = 0;
    // An interval of 0 calls back on every frame, so 30 frames make 30 calls, and 30 × 1/60 s adds
    // up to 0.5 s. The small tolerance is for the rounding of the float sum.
    recording.scene->schedule(
        [&](float dt) {
            elapsed += dt;
            ++calls;
        },
        0, "count");
    EXPECT_EQ(runner.step(30), 30);
    EXPECT_EQ(runner.getFrame(), 30u);
    EXPECT_EQ(calls, 30);
    EXPECT_NEAR(elapsed, 0.5f, 1e-4f);
}

TEST(HeadlessRunnerTest, InjectedTouchesAndKeysReachTheListeners) {
    HeadlessRunner runner;
    RecordingScene recording;
    EXPECT_TRUE(runner.touch(TouchPhase::Began, 3, {100, 200}));
    EXPECT_TRUE(runner.touch(TouchPhase::Moved, 3, {110, 210}));
    runner.step();
    EXPECT_TRUE(runner.touch(TouchPhase::Ended, 3, {120, 220}));
    // One call delivers both the press and the release. No frame follows it or the lifted finger,
    // yet both are expected in the list: delivery does not wait for a step.
    runner.pressKey(KeyCode::Escape);
    EXPECT_EQ(recording.events,
              (std::vector<std::string>{"began 3 (100, 200)", "moved 3 (110, 210)", "ended 3 (120, 220)",
                                        "pressed Escape", "released Escape"}));
}

TEST(HeadlessRunnerTest, InconsistentTouchesAreRefused) {
    HeadlessRunner runner;
    RecordingScene recording;
    EXPECT_FALSE(runner.touch(TouchPhase::Moved, 1, {0, 0})) << "finger 1 is not down";
    EXPECT_FALSE(runner.touch(TouchPhase::Ended, 1, {0, 0}));
    EXPECT_TRUE(runner.touch(TouchPhase::Began, 1, {5, 5}));
    EXPECT_FALSE(runner.touch(TouchPhase::Began, 1, {6, 6})) << "finger 1 is already down";
    // Only the accepted touch reached the listener; the refused ones left no trace, and finger 1
    // keeps its first position.
    EXPECT_EQ(recording.events, std::vector<std::string>{"began 1 (5, 5)"});
}

TEST(HeadlessRunnerTest, PixelTouchesFollowTheFrameSize) {
    HeadlessRunner runner({1136, 639});
    RecordingScene recording;
    // 1136 × 639 shows design y 106.5 … 745.5 at one pixel per point.
    runner.touchAtPixel(TouchPhase::Began, 1, {0, 39.5f});
    // Touches are converted with the size that holds when they are injected, so the second one
    // uses the new scale.
    runner.setFrameSize({800, 600});
    // 800 × 600 shows all of the design area at 0.704 pixels per point.
    runner.touchAtPixel(TouchPhase::Began, 2, {400, 300});
    // Pixels count down from the top and design points up from the bottom: 745.5 − 39.5 = 706. In
    // the second frame 400 / 0.704 is 568 and 300 / 0.704 is 426, the middle of the design area.
    EXPECT_EQ(recording.events, (std::vector<std::string>{"began 1 (0, 706)", "began 2 (568, 426)"}));
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{800, 600}));
}

TEST(HeadlessRunnerTest, StickKeysMoveAVirtualFinger) {
    HeadlessRunner runner;
    RecordingScene recording;
    // The bindings and the place have to be there before the key arrives; an unbound D would be
    // delivered to the scene as a key.
    VirtualSticks::instance().setBindings(zerbtest::twoStickBindings());
    VirtualSticks::instance().setStick(0, [] { return StickPlace{{200, 150}, 50, {}}; });
    runner.key(KeyCode::D, true);
    EXPECT_TRUE(recording.events.empty()) << "stick keys are not delivered as keys";
    // The frame turns the held key into a finger: down on the centre, then out by the radius to
    // 200 + 50 = 250. The next frame, after the release, lifts it there.
    runner.step();
    runner.key(KeyCode::D, false);
    runner.step();
    // The sticks outlive this runner, so a place or binding left behind would take keys in later
    // tests.
    VirtualSticks::instance().setStick(0, nullptr);
    VirtualSticks::instance().setBindings({});
    EXPECT_EQ(recording.events, (std::vector<std::string>{"began 100 (200, 150)", "moved 100 (250, 150)",
                                                          "ended 100 (250, 150)"}));
}

TEST(HeadlessRunnerTest, LaunchMakesAViewOfTheFrameSize) {
    HeadlessRunner runner({1280, 1024});
    TestApplication app;
    ASSERT_TRUE(runner.launch(app));
    View* view = Director::instance().getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "My Game");
    EXPECT_EQ(view->getFrameSize(), (Size{1280, 1024}));
    // The area fills the frame without a border, so the larger scale counts: 1280 / 1136 is 1.127
    // and 1024 / 852 is 1.202. The visible width is then 1280 / 1.202, or 1065 points.
    EXPECT_NEAR(Director::instance().getVisibleSize().width, 1065, 0.5f);
    // A later change of size must reach the view that already exists.
    runner.setFrameSize({1136, 639});
    EXPECT_EQ(view->getFrameSize(), (Size{1136, 639}));
}

TEST(HeadlessRunnerTest, NoFramesRunInTheBackground) {
    HeadlessRunner runner;
    TestApplication app;
    runner.launch(app);
    runner.step(5);
    runner.enterBackground();
    // Nothing ran, so step() reports 0 and the frame number below stays at 5.
    EXPECT_EQ(runner.step(5), 0);
    EXPECT_EQ(runner.getFrame(), 5u);
    // A second call is passed on to the application too, as the list at the end shows, but the two
    // are not counted up: one return to the foreground gets the frames going again.
    runner.enterBackground();
    runner.enterForeground();
    EXPECT_EQ(runner.step(5), 5);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "background", "foreground"}));
}

TEST(HeadlessRunnerTest, ScreenshotsAreTakenAtTheirFrame) {
    std::string path = zerbtest::tempPath("headless_frame.png");
    // A file left by an earlier run would make the check after frame 2 fail.
    std::remove(path.c_str());
    HeadlessRunner runner({320, 240});
    TestApplication app;
    runner.launch(app);
    // Opaque blue, so the first pixel of the saved picture has one definite expected value.
    Director::instance().getRunningScene()->addChild(LayerColor::create({0, 0, 255, 255}));
    // The number is that of a frame counted from the runner's start, not a delay: steps 1 and 2
    // write nothing, and step 3 does.
    runner.requestScreenshot(3, path);
    runner.step(2);
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr) << "frame 3 has not run yet";
    runner.step(1);
    // Read back right after step() returns, so the picture has to be completely written within
    // that call.
    Texture* picture = Texture::createFromFile(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 320);
    EXPECT_EQ(picture->getPixelsHigh(), 240);
    const std::vector<uint8_t>& pixels = picture->getPixels();
    // Stops the test here if the picture is too small, since the next check reads four bytes from
    // its start.
    ASSERT_GE(pixels.size(), 4u);
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)),
              (std::vector<uint8_t>{0, 0, 255, 255}));
    std::remove(path.c_str());
}

TEST(HeadlessRunnerTest, EndingTheRunnerEndsTheScene) {
    {
        // The inner block ends the runner's life before the checks, so they see what its
        // destructor left: neither a scene nor a view in the director, ready for the next test.
        HeadlessRunner runner;
        RecordingScene recording;
        runner.touch(TouchPhase::Began, 1, {1, 1});
    }
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(Director::instance().getView(), nullptr);
}

} // namespace
} // namespace engine
