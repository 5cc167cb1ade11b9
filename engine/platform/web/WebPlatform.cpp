/*
 * Connects the engine to a page's canvas, window events and animation frames. Opening makes the
 * WebGL context, then the renderer, the input and the view factory; running launches the
 * application and starts the loop, unless frames are stepped by hand. Both kinds of frame go
 * through runFrame, which reads input before the director advances the game. Browser callbacks get
 * the platform as a plain pointer, and the renderer is shared with the director, so teardown has
 * to undo these links before the objects go.
 */
#include "engine/platform/web/WebPlatform.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/platform/web/WebGLRenderer.h"
#include "engine/platform/web/WebInput.h"
#include "engine/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>
#include <emscripten/html5.h>

// zerb_page.js
extern "C" {
void zerb_page_fullscreen_on_first_touch();
void zerb_page_report_failure(const char* what);
}

namespace engine {
namespace {

constexpr const char* TAG = "platform";
/// Longest time step handed to the game: after a stall (a tab that was throttled, a debugger)
/// the game goes on slowly instead of jumping.
constexpr double MAX_FRAME_SECONDS = 0.1;
/// Animation frames come a little early or late; one this much early still runs, so a 60 Hz
/// display runs every frame and a 120 Hz one every other.
constexpr double EARLY_FRAME_MS = 4.0;

/// The engine's view of the canvas: its frame size is the canvas's size in pixels.
class CanvasView : public View {
public:
    // The size is kept here as well as passed to View, so that a later window change can replace
    // it.
    CanvasView(const std::string& name, Size pixels) : View(name, pixels), m_pixels(pixels) {}

    Size getFrameSize() const override { return m_pixels; }
    void setFrameSize(Size pixels) { m_pixels = pixels; }

private:
    Size m_pixels;
};

} // namespace

WebPlatform::WebPlatform(WebPlatformOptions options)
    : m_options(std::move(options)), m_touches(std::make_unique<TouchTracker>()) {}

// The loop and the window callbacks hold this object's address, so they stop first. The director
// lets go of the view and renderer before the renderer is destroyed, and the context goes last
// because the renderer draws with it.
WebPlatform::~WebPlatform() {
    if (m_loopStarted) {
        emscripten_cancel_main_loop();
    }
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    Director& director = Director::instance();
    director.reset();
    VirtualSticks::instance().releaseAll(*m_touches);
    m_touches->liftAll(TouchPhase::Cancelled);
    // The view and the renderer are cleared only if they are this platform's kind of view and its
    // own renderer; ones set by other code stay.
    if (dynamic_cast<CanvasView*>(director.getView()) != nullptr) {
        director.setView(nullptr);
    }
    if (director.getRenderer() == m_renderer.get()) {
        director.setRenderer(nullptr);
    }
    View::setFactory(nullptr);
    m_input.reset();
    m_renderer.reset();
    if (m_context > 0) {
        emscripten_webgl_destroy_context(m_context);
    }
}

bool WebPlatform::open() {
    if (m_context > 0) {
        return true;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The page shows nothing through the game, and the game draws no 3D.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.majorVersion = 1;
    m_context = emscripten_webgl_create_context(m_options.canvas.c_str(), &attributes);
    if (m_context <= 0 || emscripten_webgl_make_context_current(m_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        log::error(TAG, "this browser gives no WebGL for %s", m_options.canvas.c_str());
        // Back to 0, so that a later open tries again and the destructor has no context to
        // destroy.
        m_context = 0;
        zerb_page_report_failure("webgl");
        return false;
    }
    if (!makeRenderer()) {
        zerb_page_report_failure("webgl");
        return false;
    }
    emscripten_set_webglcontextlost_callback(m_options.canvas.c_str(), this, true, onContextLost);
    emscripten_set_webglcontextrestored_callback(m_options.canvas.c_str(), this, true, onContextRestored);
    m_input = std::make_unique<WebInput>(*m_touches, VirtualSticks::instance(), m_options.canvas);
    // The size is read when a view is created, not now, so a view made after a window change
    // starts with the current size.
    View::setFactory([this](const std::string& name) -> View* {
        return new CanvasView(name, m_renderer ? m_renderer->getOutputSize() : Size{});
    });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onResize);
    emscripten_set_visibilitychange_callback(this, true, onVisibilityChange);
    zerb_page_fullscreen_on_first_touch();
    // Needs m_input, which is why it comes after the input is made.
    updateCanvasSize();
    return true;
}

// Used at opening and again after a lost context. The old renderer's output size is read before it
// is replaced, so the new one starts at the same size; the first one starts at 1 x 1 until
// updateCanvasSize measures the canvas.
bool WebPlatform::makeRenderer() {
    Size size = m_renderer ? m_renderer->getOutputSize() : Size{1, 1};
    m_renderer = std::make_unique<WebGLRenderer>();
    if (!m_renderer->isReady()) {
        log::error(TAG, "the WebGL renderer cannot start");
        return false;
    }
    m_renderer->setOutputSize(size);
    Director::instance().setRenderer(m_renderer.get());
    return true;
}

bool WebPlatform::run(Application& app) {
    if (!open()) {
        return false;
    }
    m_application = &app;
    Director& director = Director::instance();
    if (!app.applicationDidFinishLaunching()) {
        log::error(TAG, "the application did not launch");
        return false;
    }
    // The application may have set its own view while launching; a default one is made only if it
    // did not.
    if (director.getView() == nullptr) {
        director.setView(View::create("Zerb"));
    }
    // Repeated after open, because the view did not have to exist then and must get the frame size
    // too.
    updateCanvasSize();
    if (!m_options.manualFrames) {
        // Taken after the launch, so that the time spent launching does not count in the first
        // frame.
        m_lastFrameMs = emscripten_get_now();
        // 0: the browser's animation frames; false: this call returns, the loop goes on.
        emscripten_set_main_loop_arg(animationFrame, this, 0, false);
        m_loopStarted = true;
    }
    return true;
}

void WebPlatform::animationFrame(void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    Director& director = Director::instance();
    double now = emscripten_get_now();
    double elapsedMs = now - platform.m_lastFrameMs;
    // The clock moves on while the director is stopped, so the pause is not counted as elapsed
    // time when it starts again.
    if (!director.isAnimating()) {
        platform.m_lastFrameMs = now;
        return;
    }
    // With an interval of 1/60 s the limit is 16.7 - 4 = 12.7 ms. On a 120 Hz display the first
    // callback, at 8.3 ms, is skipped without touching m_lastFrameMs, so the next one sees 16.7 ms
    // and runs.
    if (elapsedMs < director.getAnimationInterval() * 1000.0 - EARLY_FRAME_MS) {
        return;
    }
    platform.m_lastFrameMs = now;
    // A stall of 2500 ms becomes a step of 0.1 s.
    platform.runFrame(static_cast<float>(std::clamp(elapsedMs / 1000.0, 0.0, MAX_FRAME_SECONDS)), true);
}

int WebPlatform::step(int frames) {
    if (!m_options.manualFrames) {
        log::warn(TAG, "step works with manual frames only");
        return 0;
    }
    int run = 0;
    // Stops early when the director stops animating, so the result can be less than `frames`. With
    // 3 frames, runs 0 and 1 are only simulated and run 2 is drawn; zero or fewer runs nothing.
    for (; run < frames && Director::instance().isAnimating(); ++run) {
        runFrame(static_cast<float>(DEFAULT_FRAME_SECONDS), run == frames - 1);
    }
    return run;
}

void WebPlatform::runFrame(float dt, bool draw) {
    Director& director = Director::instance();
    m_input->pollGamepads();
    VirtualSticks::instance().update(*m_touches);
    MenuFocus::instance().update();
    // Frames in between are simulated only, as in the headless runner; nothing is drawn while
    // the context is lost.
    Renderer* renderer = m_contextLost ? nullptr : m_renderer.get();
    // A null renderer makes this pass simulation only. The real one is put back after the main
    // loop, so code that asks the director between frames still finds it, unless the context is
    // lost.
    director.setRenderer(draw ? renderer : nullptr);
    director.mainLoop(dt);
    director.setRenderer(renderer);
}

void WebPlatform::reportToPage(const std::string& problem) {
    zerb_page_report_failure(problem.c_str());
}

int WebPlatform::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebPlatform*>(self)->updateCanvasSize();
    return false;
}

void WebPlatform::updateCanvasSize() {
    double cssWidth = 0;
    double cssHeight = 0;
    // A canvas that is missing or has no area, such as a hidden one, keeps its last size.
    if (emscripten_get_element_css_size(m_options.canvas.c_str(), &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1 || cssHeight < 1) {
        return;
    }
    double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels and at least 1: 333 CSS pixels at a ratio of 1.5 are 499.5, which
    // becomes 500.
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(m_options.canvas.c_str(), width, height);
    Size pixels{static_cast<float>(width), static_cast<float>(height)};
    if (m_renderer) {
        m_renderer->setOutputSize(pixels);
    }
    // Uses the rounded width rather than the device ratio, so that input matches the real canvas:
    // 500 / 333 is about 1.5015, not 1.5.
    m_input->setPixelsPerCssPixel(static_cast<float>(width / cssWidth));
    Director& director = Director::instance();
    if (auto* view = dynamic_cast<CanvasView*>(director.getView())) {
        view->setFrameSize(pixels);
    }
    director.setFrameSize(pixels);
}

int WebPlatform::onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebPlatform*>(self)->setInBackground(event->hidden);
    return false;
}

void WebPlatform::setInBackground(bool background) {
    // Drops repeated events, and those that come before run has set an application; the latter
    // leave the flag unchanged.
    if (background == m_inBackground || m_application == nullptr) {
        return;
    }
    m_inBackground = background;
    if (background) {
        // Fingers and keys held when the page goes away are never released in it.
        m_input->releaseAll();
        m_application->applicationDidEnterBackground();
    } else {
        m_application->applicationWillEnterForeground();
    }
}

int WebPlatform::onContextLost(int, const void*, void* self) {
    log::warn(TAG, "the WebGL context was lost; waiting for the browser to restore it");
    static_cast<WebPlatform*>(self)->m_contextLost = true;
    // Handled: the browser may restore the context.
    return true;
}

int WebPlatform::onContextRestored(int, const void*, void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    log::info(TAG, "the WebGL context is back");
    // The context must be current before makeRenderer, since the new renderer is built in it.
    emscripten_webgl_make_context_current(platform.m_context);
    // Frames stay undrawn if the renderer cannot be rebuilt.
    platform.m_contextLost = !platform.makeRenderer();
    if (platform.m_contextLost) {
        zerb_page_report_failure("webgl");
    }
    return true;
}

} // namespace engine
