#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Application;
class Renderer;
class SdlInput;
class SdlWindow;
class TouchTracker;

/// A window's place on the desktop in screen units: its top-left corner and its size, and
/// whether it fills the screen (the size and place are then those it has when it does not).
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

/// How the desktop window starts.
struct SdlPlatformOptions {
    /// The window's title.
    std::string title;
    /// The window's initial size in pixels; the default shows the no-border crop of a phone.
    int windowWidth = 1136;
    int windowHeight = 639;
    /// Use SDL's software renderer even when an accelerated one exists. Setting the environment
    /// variable ZERB_SOFTWARE_RENDERER=1 does the same.
    bool forceSoftwareRenderer = false;
    bool startFullscreen = false;
    /// Where the window's top-left corner goes; centred when not given or when the window would
    /// lie off every display (a screen since unplugged). A size larger than the largest display
    /// is made to fit it.
    std::optional<std::pair<int, int>> windowPosition;
    /// Wait for the display's refresh when presenting; frames are paced to the director's
    /// animation interval either way.
    bool vsync = true;
};

/// Runs the game in a resizable desktop window: it opens the window (the engine's view), then
/// runs frames at the director's animation interval until the player quits.
///
/// Input reaches the game only through the director's event dispatcher, as SdlInput says: the
/// mouse and touch screens as fingers, keys, the sticks' virtual fingers, and the menu focus of
/// the keys and the first gamepad. F11 toggles desktop fullscreen. Minimising the window
/// or leaving it sends the application to the background, restoring or returning brings it back (each only on
/// a real change). Audio is the host's business.
///
/// One platform exists at a time; it initialises SDL's video and game-controller subsystems and
/// shuts them down when destroyed.
class SdlPlatform {
public:
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Opens the window and its renderer (accelerated if possible, else software) and makes it
    /// the engine's view: the director's renderer is set, and View::create returns a view of this
    /// window. Called by run when needed; call it earlier when the host needs the window (its
    /// dialogs). False (and a log line) when no window can be opened; calling it again after
    /// success does nothing.
    bool open();
    /// Opens the window if needed, launches `app` (applicationDidFinishLaunching) and runs frames
    /// until quit. Returns the process exit code: 0 after a quit, 1 when the window cannot be
    /// opened or the launch fails. At the end the director's scenes are ended and its view and
    /// renderer are taken away again.
    int run(Application& app);

    /// Decides what closing the window does: the handler returns true to quit now, false to go
    /// on (for instance after showing its own quit question, answered later with requestQuit).
    /// Without a handler, closing the window quits. The system's own end (SIGTERM, SIGINT, a
    /// logout) never asks: the frame loop ends after the current frame.
    void setCloseRequestHandler(std::function<bool()> handler) { m_closeRequestHandler = std::move(handler); }
    /// Ends the frame loop after the current frame.
    void requestQuit() { m_quitRequested = true; }
    /// Called at the start of every frame the game runs, with the number of frames run before
    /// it, before that frame's events are read: timed input a host makes through SDL (a virtual
    /// joystick) arrives with the frame's own events.
    void setFrameStartHandler(std::function<void(uint64_t frame)> handler) {
        m_frameStartHandler = std::move(handler);
    }

    /// Switches between a window and desktop fullscreen (F11).
    void toggleFullscreen();
    bool isFullscreen() const;
    /// The window's place as the player left it: its last position and size as a window, and
    /// whether it is fullscreen. Kept after the window has closed; before it opened, the options'.
    WindowPlacement getWindowPlacement() const { return m_placement; }

    /// The window (for the host's dialogs), nullptr before open.
    SDL_Window* getWindow() const;
    /// The renderer drawing into the window, nullptr before open.
    Renderer* getRenderer() const;
    /// SDL's name of the renderer in use ("opengl", "software", …); "" before open.
    std::string getRendererName() const;

private:
    void handleEvent(const SDL_Event& event, Application& app);
    void handleWindowEvent(const SDL_Event& event, Application& app);
    void setInBackground(bool background, Application& app);
    void updateFrameSize();
    /// Keeps the window's position and size while it is a plain window.
    void rememberPlacement();
    void shutDown();

    SdlPlatformOptions m_options;
    bool m_sdlStarted = false;
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<TouchTracker> m_touches;
    std::unique_ptr<SdlInput> m_input;
    std::function<bool()> m_closeRequestHandler;
    std::function<void(uint64_t)> m_frameStartHandler;
    bool m_quitRequested = false;
    bool m_inBackground = false;
    WindowPlacement m_placement;
};

} // namespace engine
