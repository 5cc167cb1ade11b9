/*
 * Drives the one Director from a caller's loop in place of a window. The constructor installs a
 * view factory and the frame size, launch starts the application, and each step updates the input
 * helpers, runs one main loop and draws the screenshots that have come due. Touches go to
 * m_touches, which the mouse and gamepad share; keys are offered to the sticks, then the menu
 * focus, then the listeners. Pictures come from an off-screen renderer made on first use.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/input/VirtualSticks.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/MenuFocus.h"

namespace engine {
namespace {

/// The pretended screen: a view whose frame size the runner sets.
class HeadlessView : public View {
public:
    HeadlessView(const std::string& name, Size frameSize) : View(name, frameSize), m_pixels(frameSize) {}
    Size getFrameSize() const override { return m_pixels; }
    void setPixels(Size pixels) { m_pixels = pixels; }

private:
    Size m_pixels;
};

// Sizes are later cut to whole pixels, so 0.5 would become 0. NaN fails both comparisons and is
// refused too.
bool isUsableSize(Size size) {
    return size.width >= 1 && size.height >= 1;
}

} // namespace

HeadlessRunner::HeadlessRunner(Size framePixels, float frameSeconds)
    : m_frameSize(framePixels), m_frameSeconds(frameSeconds), m_mouse(m_touches, VirtualSticks::instance()),
      m_gamepad(m_touches, VirtualSticks::instance()) {
    if (!isUsableSize(m_frameSize)) {
        log::warn("headless", "frame size %.0f x %.0f is unusable; using 1136 x 639", framePixels.width,
                  framePixels.height);
        m_frameSize = {1136, 639};
    }
    // Written as a negation so that NaN is caught as well; `m_frameSeconds <= 0` would let it
    // through.
    if (!(m_frameSeconds > 0)) {
        log::warn("headless", "time step %g s is unusable; using 1/60 s", frameSeconds);
        m_frameSeconds = DEFAULT_FRAME_SECONDS;
    }
    // The factory captures this runner, so it must be uninstalled before the runner dies; the
    // destructor does that last.
    View::setFactory([this](const std::string& name) -> View* {
        auto* view = new HeadlessView(name, m_frameSize);
        m_view = view;
        return view;
    });
    Director& director = Director::instance();
    director.setFrameSize(m_frameSize);
    // Frames are drawn only when a picture is asked for.
    director.setRenderer(nullptr);
}

HeadlessRunner::~HeadlessRunner() {
    // Scenes end first, so that the fingers still down are lifted without reaching game code.
    Director& director = Director::instance();
    director.reset();
    VirtualSticks::instance().releaseAll(m_touches);
    m_touches.liftAll(TouchPhase::Cancelled);
    // Another view may have been set in the meantime; that one is left in place.
    if (director.getView() == m_view.get()) {
        director.setView(nullptr);
    }
    m_view = nullptr;
    View::setFactory(nullptr);
}

// Only a pointer to `app` is kept, so the application must outlive later enterBackground and
// enterForeground calls. Screenshots of frame 0 are drawn even when the application answers false.
bool HeadlessRunner::launch(Application& app) {
    m_application = &app;
    m_launched = true;
    bool launched = app.applicationDidFinishLaunching();
    takeDueScreenshots();
    return launched;
}

int HeadlessRunner::step(int frames) {
    Director& director = Director::instance();
    int run = 0;
    for (int i = 0; i < frames; ++i) {
        // Checked before every frame, since a frame may itself stop the animation: if the tenth of
        // step(60) does so, step returns 10.
        if (!director.isAnimating()) {
            break;
        }
        // Sticks and menu focus are updated before the main loop, so that this frame already sees
        // their input.
        VirtualSticks::instance().update(m_touches);
        MenuFocus::instance().update();
        director.mainLoop(m_frameSeconds);
        // Counted before the screenshots are taken, so that frame N is the picture after N steps.
        ++m_frame;
        ++run;
        takeDueScreenshots();
    }
    return run;
}

void HeadlessRunner::setFrameSize(Size pixels) {
    if (!isUsableSize(pixels)) {
        log::warn("headless", "frame size %.0f x %.0f is unusable; kept %.0f x %.0f", pixels.width,
                  pixels.height, m_frameSize.width, m_frameSize.height);
        return;
    }
    // The size lives in three places: here for views made later, in the current view, and in the
    // director. The off-screen renderer follows at the next picture.
    m_frameSize = pixels;
    if (m_view) {
        // The cast holds because m_view is only ever set by the factory, which makes HeadlessView
        // objects.
        static_cast<HeadlessView*>(m_view.get())->setPixels(pixels);
    }
    Director::instance().setFrameSize(pixels);
}

bool HeadlessRunner::touch(TouchPhase phase, int id, Vec2 designPoint) {
    if (phase == TouchPhase::Began) {
        // A finger on the screen: the keys' and gamepad's focus goes away, as in the window.
        MenuFocus::instance().clear();
        LastInputDevice::noteUsed(InputDevice::Touch);
    }
    return m_touches.handle(phase, id, designPoint);
}

bool HeadlessRunner::touchAtPixel(TouchPhase phase, int id, Vec2 pixel) {
    return touch(phase, id, Director::instance().convertToDesign(pixel));
}

void HeadlessRunner::key(KeyCode key, bool pressed) {
    if (pressed) {
        LastInputDevice::noteUsed(InputDevice::Keyboard);
    }
    // The first handler that returns true consumes the key. Releases take the same route as
    // presses.
    if (!VirtualSticks::instance().handleKey(key, pressed) &&
        !MenuFocus::instance().handleKey(key, pressed, m_touches)) {
        Director::instance().getEventDispatcher().dispatchKey(key, pressed);
    }
}

void HeadlessRunner::pressKey(KeyCode key) {
    this->key(key, true);
    this->key(key, false);
}

void HeadlessRunner::enterBackground() {
    if (m_application) {
        m_application->applicationDidEnterBackground();
    }
}

void HeadlessRunner::enterForeground() {
    if (m_application) {
        m_application->applicationWillEnterForeground();
    }
}

OffscreenRenderer* HeadlessRunner::offscreenRenderer() {
    int w = static_cast<int>(m_frameSize.width);
    int h = static_cast<int>(m_frameSize.height);
    // Remade when the whole-pixel size changes, which ends the life of the earlier pointer. After
    // a failed creation the next call tries again.
    if (!m_offscreen || m_offscreen->getPixelsWide() != w || m_offscreen->getPixelsHigh() != h) {
        m_offscreen = OffscreenRenderer::create(w, h);
    }
    return m_offscreen.get();
}

RgbaImage HeadlessRunner::renderFrame() {
    OffscreenRenderer* target = offscreenRenderer();
    return target ? target->renderFrame() : RgbaImage{};
}

bool HeadlessRunner::renderFrameToPng(const std::string& path) {
    OffscreenRenderer* target = offscreenRenderer();
    return target != nullptr && target->renderFrameToPng(path);
}

void HeadlessRunner::requestScreenshot(uint64_t frame, const std::string& path) {
    // A multimap, so several files may be asked for the same frame.
    m_screenshots.emplace(frame, path);
    // Frame 0 is the picture after the launch; later ones after their step.
    if (m_launched || m_frame > 0) {
        takeDueScreenshots();
    }
}

void HeadlessRunner::takeDueScreenshots() {
    // With m_frame at 10 and requests for 3, 10 and 12, the first two both get the current
    // picture, the first with a warning, and 12 waits.
    while (!m_screenshots.empty() && m_screenshots.begin()->first <= m_frame) {
        auto due = m_screenshots.begin();
        if (due->first < m_frame) {
            log::warn("headless", "frame %llu is past; drawing frame %llu into %s instead",
                      static_cast<unsigned long long>(due->first), static_cast<unsigned long long>(m_frame),
                      due->second.c_str());
        }
        // The request is erased whether or not the file could be written, so a bad path is not
        // tried again.
        renderFrameToPng(due->second);
        m_screenshots.erase(due);
    }
}

} // namespace engine
