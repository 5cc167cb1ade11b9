/*
 * Runs the window platform on SDL's dummy video driver and checks its main loop, its window
 * placement and its renderer choice. A scripted application counts frames through a Director hook
 * and, at fixed frames, pushes window events into SDL's queue or raises a signal; the platform's
 * loop picks these up and turns them into application callbacks, close questions or an end of the
 * run. The placement tests only open a window and read back what it got. The Director is one
 * shared instance, so a finished run must leave no view, renderer or scene in it.
 */
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

void pushWindowEvent(Uint8 kind, Uint32 windowId) {
    // SDL copies the event into its queue, so a local variable is enough. The window ID matters
    // because the platform must ignore events meant for other windows.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = windowId;
    SDL_PushEvent(&event);
}

/// Runs a few frames in a window of SDL's dummy video driver, sending it window events on the way.
class ScriptedApplication : public Application {
public:
    explicit ScriptedApplication(SdlPlatform* windowPlatform = nullptr) : platform(windowPlatform) {}
    SdlPlatform* platform;
    /// Sent at frame 5 instead of closing the window.
    int signalAtFrame5 = 0;

    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        Director& director = Director::instance();
        // The platform may have set a view already, and replacing it would lose the window's size:
        // the first test expects 400 × 300 here, the size it asked for.
        if (director.getView() == nullptr) {
            director.setView(View::create("My Game"));
        }
        viewSize = director.getView()->getFrameSize();
        gameWindowId = platform ? SDL_GetWindowID(platform->getWindow()) : 0;
        director.runWithScene(Scene::create());
        // The hook keeps a bare pointer to this object, so the application must outlive every
        // frame that calls it.
        director.addFrameHook([this] { onFrame(); });
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        // Frames stop here but the loop must go on reading events, or the restoring ones queued
        // behind would never bring the game back.
        Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::instance().startAnimation();
    }

    void onFrame() {
        ++frames;
        if (frames == 3) {
            // Another window's focus change is not the game's (else the game's own "gained" would
            // count as a second trip).
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, gameWindowId + 1000);
            // The game has not lost focus yet, so this gain must change nothing. Were the foreign
            // loss above counted, the calls would hold two background and foreground pairs instead
            // of one.
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, gameWindowId);
            // Leaving and coming back reports one change each way, however many events say so.
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, gameWindowId);
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, gameWindowId);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED, gameWindowId);
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, gameWindowId);
        }
        // In a signal run the close at frame 7 is a backstop: if the signal did not end the loop,
        // that close would, and the test would then see 7 frames and one question.
        if (frames == 5 && signalAtFrame5 != 0) {
            std::raise(signalAtFrame5);
        } else if (frames == 5 || frames == 7) {
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE, gameWindowId);
        }
    }

    std::vector<std::string> calls;
    int frames = 0;
    Size viewSize;
    Uint32 gameWindowId = 0;
};

TEST(SdlPlatformTest, RunsTheApplicationInAWindowUntilClosed) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlPlatformOptions options;
    options.title = "Zerb test";
    options.windowWidth = 400;
    options.windowHeight = 300;
    options.forceSoftwareRenderer = true;
    SdlPlatform platform(options);
    int quitQuestions = 0;
    // The first close is answered "no", the second "yes".
    platform.setCloseRequestHandler([&] { return ++quitQuestions == 2; });
    ScriptedApplication app(&platform);

    EXPECT_EQ(platform.run(app), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    EXPECT_EQ(quitQuestions, 2);
    // Exactly 7 shows both halves: the refused close let frames 6 and 7 run, and the accepted one
    // let no eighth frame start.
    EXPECT_EQ(app.frames, 7);
    EXPECT_EQ(app.viewSize, (Size{400, 300}));
    EXPECT_EQ(Director::instance().getView(), nullptr) << "the window's view goes with the window";
    EXPECT_EQ(Director::instance().getRenderer(), nullptr);
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
}

TEST(SdlPlatformTest, TerminationSignalsEndTheLoopWithoutAsking) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Both signals run in one process, so the second pass also needs a new platform to work after
    // an earlier one is gone.
    for (int signal : {SIGTERM, SIGINT}) {
        SdlPlatformOptions options;
        options.forceSoftwareRenderer = true;
        SdlPlatform platform(options);
        int closeQuestions = 0;
        // This would accept the first close, so a signal wrongly handled as a close request still
        // ends the loop but leaves the count above 0.
        platform.setCloseRequestHandler([&] { return ++closeQuestions > 0; });
        ScriptedApplication app(&platform);
        app.signalAtFrame5 = signal;
        EXPECT_EQ(platform.run(app), 0);
        EXPECT_EQ(closeQuestions, 0) << "signal " << signal;
        // The signal is raised inside frame 5, so at most one more frame may follow.
        EXPECT_LE(app.frames, 6) << "the loop ends at the next frame";
    }
}

TEST(SdlPlatformTest, TheWindowOpensWhereItWasLeftUnlessNoDisplayShowsItThere) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Case {
        std::pair<int, int> position;
        Size size;
        bool keptPosition;
        bool keptSize;
    };
    // Position and size are judged apart. An off-screen position is dropped while its size stays,
    // and a size that is too large or too small is changed while its position stays.
    const Case cases[] = {
        {{40, 30}, {500, 400}, true, true},
        {{-10000, -10000}, {500, 400}, false, true},
        {{40, 30}, {100000, 100000}, true, false},
        {{40, 30}, {10, 10}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.position.first << ", " << c.position.second << " " << c.size.width);
        SdlPlatformOptions options;
        options.forceSoftwareRenderer = true;
        options.windowPosition = c.position;
        options.windowWidth = static_cast<int>(c.size.width);
        options.windowHeight = static_cast<int>(c.size.height);
        SdlPlatform platform(options);
        ASSERT_TRUE(platform.open());
        WindowPlacement placement = platform.getWindowPlacement();
        // The whole comparison is matched with the flag, so false asks only that at least one
        // coordinate has changed, not where the window went.
        EXPECT_EQ(placement.x == c.position.first && placement.y == c.position.second, c.keptPosition);
        EXPECT_EQ(placement.width == options.windowWidth && placement.height == options.windowHeight,
                  c.keptSize);
        // These limits hold in all four cases: a width of 10 must come back as at least 320, and
        // one of 100000 as at most 16384.
        EXPECT_GE(placement.width, 320);
        EXPECT_LE(placement.width, 16384);
        EXPECT_FALSE(placement.fullscreen);
    }
}

TEST(SdlPlatformTest, FullscreenIsRememberedWithTheWindowsOwnSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlPlatformOptions options;
    options.forceSoftwareRenderer = true;
    options.windowWidth = 500;
    options.windowHeight = 400;
    SdlPlatform platform(options);
    ASSERT_TRUE(platform.open());
    platform.toggleFullscreen();
    ASSERT_TRUE(platform.isFullscreen());
    // Taken while fullscreen, so width and height must come from the window's earlier state and
    // not from the display it now fills.
    WindowPlacement placement = platform.getWindowPlacement();
    EXPECT_TRUE(placement.fullscreen);
    EXPECT_EQ(placement.width, 500) << "the size to come back to";
    EXPECT_EQ(placement.height, 400);
}

TEST(SdlPlatformTest, OpensOnTheSoftwareRendererWhenAsked) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlPlatformOptions options;
    options.forceSoftwareRenderer = true;
    // Smaller than the dummy driver's display, which a larger window is made to fit.
    options.windowWidth = 800;
    options.windowHeight = 450;
    SdlPlatform platform(options);
    ASSERT_TRUE(platform.open());
    EXPECT_EQ(platform.getRendererName(), "software");
    EXPECT_NE(platform.getWindow(), nullptr);
    // Opening alone, without run(), already passes the window's size on to the Director.
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{800, 450}));
    EXPECT_FALSE(platform.isFullscreen());
}

} // namespace
} // namespace engine
