#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>

struct EmscriptenUiEvent;
struct EmscriptenVisibilityChangeEvent;

namespace engine {

class Application;
class Renderer;
class TouchTracker;
class WebGLRenderer;
class WebInput;

/// How the game runs in the page.
struct WebPlatformOptions {
    /// The canvas the game draws into; it should cover the page from its top-left corner.
    std::string canvas = "#canvas";
    /// Frames run only when `step` asks (the browser test's fixed time steps); otherwise every
    /// animation frame of the page runs one.
    bool manualFrames = false;
};

/// Runs the game in a web page: a WebGL canvas as the engine's view, sized to the device's
/// pixels (sharp on high-density screens) and following every change of the window; the page's
/// animation frames paced to the director's animation interval; input through WebInput; and the
/// page becoming hidden or shown again as going to the background and coming back (each only on
/// a real change). On phones the first touch makes the page fullscreen in landscape.
///
/// A lost WebGL context is restored when the browser gives it back; the textures are uploaded
/// again from their files. One platform exists at a time, and it must outlive the frame loop:
/// the page's frames go on after `run` returns.
class WebPlatform {
public:
    static constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;

    explicit WebPlatform(WebPlatformOptions options = {});
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    /// Makes the WebGL context and the renderer and makes the canvas the engine's view. False
    /// (a log line, and the page told "webgl") when the browser gives no WebGL.
    bool open();
    /// Opens if needed, launches `app` and starts the frame loop (unless frames are manual).
    /// False when the canvas cannot be opened or the launch fails.
    bool run(Application& app);
    /// Runs `frames` frames of DEFAULT_FRAME_SECONDS each at once and draws the last one (only
    /// with manual frames; otherwise logged and refused). Returns the frames run.
    int step(int frames);

    /// Tells the page what keeps the game from running, for its message: "webgl", "storage",
    /// "download" (the game's files), or anything else for a failure of the game itself.
    static void reportToPage(const std::string& problem);

    Renderer* getRenderer() const;
    bool isInBackground() const { return m_inBackground; }

private:
    static void animationFrame(void* self);
    static int onResize(int eventType, const EmscriptenUiEvent* event, void* self);
    static int onVisibilityChange(int eventType, const EmscriptenVisibilityChangeEvent* event, void* self);
    static int onContextLost(int eventType, const void* reserved, void* self);
    static int onContextRestored(int eventType, const void* reserved, void* self);

    void runFrame(float dt, bool draw);
    void updateCanvasSize();
    void setInBackground(bool background);
    bool makeRenderer();

    WebPlatformOptions m_options;
    Application* m_application = nullptr;
    int m_context = 0;
    std::unique_ptr<WebGLRenderer> m_renderer;
    std::unique_ptr<TouchTracker> m_touches;
    std::unique_ptr<WebInput> m_input;
    double m_lastFrameMs = 0;
    bool m_inBackground = false;
    bool m_loopStarted = false;
    bool m_contextLost = false;
};

} // namespace engine
