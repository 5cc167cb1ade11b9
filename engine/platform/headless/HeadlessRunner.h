#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/input/MousePointer.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchTracker.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/GamepadControls.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Application;
class OffscreenRenderer;
class View;

/// Runs the engine without a window: the caller steps the clock frame by frame with a fixed time
/// step, injects touches, keys, the mouse and a gamepad, sends the application to the background
/// and back, and can render any frame to a PNG through SDL's software renderer. Tests and the
/// headless mode of the game build on it.
///
/// Typical use:
///     HeadlessRunner runner;              // 1136 × 639 pixels, 1/60 s per frame
///     runner.launch(app);                 // applicationDidFinishLaunching
///     runner.step(60);                    // one second of game time
///     runner.touch(TouchPhase::Began, 1, {568, 426});
///     runner.touch(TouchPhase::Ended, 1, {568, 426});
///     runner.step();
///     runner.renderFrameToPng("/tmp/frame.png");
///
/// Only one runner should exist at a time: it installs the view factory (views made by
/// View::create get the runner's frame size) and drives the one Director. Its destructor ends
/// the running scenes (Director::reset), forgets the view and restores the default view factory.
class HeadlessRunner {
public:
    static constexpr float DEFAULT_FRAME_SECONDS = 1.0f / 60.0f;

    /// `framePixels` is the size of the pretended screen (the default shows the no-border crop
    /// of a phone); `frameSeconds` the fixed time step (non-positive values are logged and
    /// replaced by the default).
    explicit HeadlessRunner(Size framePixels = {1136, 639}, float frameSeconds = DEFAULT_FRAME_SECONDS);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    /// Calls the application's applicationDidFinishLaunching; returns its answer.
    bool launch(Application& app);

    /// Runs `frames` frames: each applies the virtual sticks, then Director::mainLoop with the
    /// fixed time step, then takes the screenshot requested for that frame, if any. While the
    /// director's animation is stopped (the application is in the background) no frame runs, as
    /// in the window. Returns the number of frames run.
    int step(int frames = 1);
    /// Frames run since construction.
    uint64_t getFrame() const { return m_frame; }
    float getFrameSeconds() const { return m_frameSeconds; }

    /// Changes the pretended screen size (pixels); the director's visible area follows.
    /// Non-positive sizes are logged and ignored.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }

    // Input --------------------------------------------------------------------------------

    /// Delivers one touch of finger `id` at a design point, dispatched at once. A Began for a
    /// finger already down, or another phase for a finger that is not down, is logged and
    /// refused (false). A Began counts as the touch screen's use (LastInputDevice).
    bool touch(TouchPhase phase, int id, Vec2 designPoint);
    /// The same with a point in pixels of the pretended screen (origin top-left, y down).
    bool touchAtPixel(TouchPhase phase, int id, Vec2 pixel);
    /// Delivers a key as the window would: keys bound to a virtual stick steer it (the finger
    /// moves at the next step) and are not delivered as keys; every other key reaches the
    /// keyboard listeners at once. A press counts as the keyboard's use (LastInputDevice).
    void key(KeyCode key, bool pressed);
    /// key(pressed) then key(released).
    void pressKey(KeyCode key);
    TouchTracker& getTouches() { return m_touches; }
    /// The mouse, as the window has it (design points): the left button is finger 0, and the
    /// buttons aim the sticks the game lets a pointer aim.
    MousePointer& getMouse() { return m_mouse; }
    /// The gamepad in play, as the window has it: tell it the pad's sticks and buttons and it
    /// steers the sticks, moves the menu focus and presses buttons (GamepadControls).
    GamepadControls& getGamepad() { return m_gamepad; }

    // Application life ---------------------------------------------------------------------

    /// Calls the application's applicationDidEnterBackground / applicationWillEnterForeground
    /// every time (tests decide the order); without a launched application nothing happens.
    void enterBackground();
    void enterForeground();

    // Pictures -----------------------------------------------------------------------------

    /// Draws the running scene as it is now, at the frame size, and reads it back. Empty (and a
    /// log line) when off-screen rendering fails.
    RgbaImage renderFrame();
    /// renderFrame written to a PNG file; false (and a log line) on failure.
    bool renderFrameToPng(const std::string& path);
    /// Writes a PNG of frame number `frame`, counted like getFrame: frame 0 is the picture right
    /// after launch, frame N the one after N frames have run. It is drawn when launch or step
    /// reaches it; asked for a frame that has passed, the runner draws the current one at once
    /// (and logs it).
    void requestScreenshot(uint64_t frame, const std::string& path);

private:
    OffscreenRenderer* offscreenRenderer();
    void takeDueScreenshots();

    Size m_frameSize;
    float m_frameSeconds;
    uint64_t m_frame = 0;
    Application* m_application = nullptr;
    bool m_launched = false;
    TouchTracker m_touches;
    MousePointer m_mouse;
    GamepadControls m_gamepad;
    std::unique_ptr<OffscreenRenderer> m_offscreen;
    std::multimap<uint64_t, std::string> m_screenshots;
    /// The view the factory made last; its frame size follows setFrameSize.
    RefPtr<View> m_view;
};

} // namespace engine
