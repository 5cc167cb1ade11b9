#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/sdl/SdlWindowView.h"
#include "engine/ui/MenuFocus.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Starting and stopping use this same mask, because SDL counts the starts of each subsystem and
// needs a matching stop.
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
/// Longest time step handed to the game: after a stall (a dragged window, a debugger) the game
/// goes on slowly instead of jumping.
constexpr double MAX_FRAME_SECONDS = 0.1;
/// How long the loop sleeps waiting for events while the game is in the background.
constexpr int BACKGROUND_WAIT_MS = 100;

/// Smallest window that still shows the game; a saved size below it is grown.
constexpr int MIN_WINDOW_WIDTH = 320;
constexpr int MIN_WINDOW_HEIGHT = 180;
/// A window whose title bar shows this much of a display can be grabbed there.
constexpr int MIN_VISIBLE_PART = 64;

/// The window's place from the options, made to fit the displays there are: a size held
/// between the smallest window and the largest display, a position kept only where the window
/// shows on some display (centred otherwise).
SDL_Rect placeOnDisplays(const SdlPlatformOptions& options) {
    SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                   std::max(options.windowWidth, MIN_WINDOW_WIDTH),
                   std::max(options.windowHeight, MIN_WINDOW_HEIGHT)};
    int largestWidth = 0;
    int largestHeight = 0;
    bool onADisplay = false;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) {
            continue;
        }
        largestWidth = std::max(largestWidth, bounds.w);
        largestHeight = std::max(largestHeight, bounds.h);
        if (options.windowPosition) {
            SDL_Rect titleBar{options.windowPosition->first, options.windowPosition->second, place.w,
                              MIN_VISIBLE_PART};
            SDL_Rect shown;
            onADisplay = onADisplay || (SDL_IntersectRect(&titleBar, &bounds, &shown) == SDL_TRUE &&
                                        shown.w >= MIN_VISIBLE_PART && shown.h >= MIN_VISIBLE_PART / 2);
        }
    }
    if (largestWidth > 0 && (place.w > largestWidth || place.h > largestHeight)) {
        log::info("platform", "a %d x %d window does not fit the displays; made smaller", place.w, place.h);
        // Smaller in the same shape, so the game shows the same part of its screen.
        double scale = std::min(static_cast<double>(largestWidth) / place.w,
                                static_cast<double>(largestHeight) / place.h);
        place.w = std::max(static_cast<int>(place.w * scale), MIN_WINDOW_WIDTH);
        place.h = std::max(static_cast<int>(place.h * scale), MIN_WINDOW_HEIGHT);
    }
    if (onADisplay) {
        place.x = options.windowPosition->first;
        place.y = options.windowPosition->second;
    } else if (options.windowPosition) {
        log::info("platform", "the window's last place (%d, %d) is on no display now; centred",
                  options.windowPosition->first, options.windowPosition->second);
    }
    return place;
}

// Either source is enough: the variable cannot switch off an option that is set. "0" counts as
// off, while "1" or even "no" counts as on.
bool softwareRendererWanted(const SdlPlatformOptions& options) {
    const char* variable = std::getenv("ZERB_SOFTWARE_RENDERER");
    return options.forceSoftwareRenderer ||
           (variable != nullptr && std::strcmp(variable, "") != 0 && std::strcmp(variable, "0") != 0);
}

} // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options)
    : m_options(std::move(options)), m_touches(std::make_unique<TouchTracker>()) {
    m_placement.width = m_options.windowWidth;
    m_placement.height = m_options.windowHeight;
    if (m_options.windowPosition) {
        m_placement.x = m_options.windowPosition->first;
        m_placement.y = m_options.windowPosition->second;
    }
    m_placement.fullscreen = m_options.startFullscreen;
}

SdlPlatform::~SdlPlatform() {
    shutDown();
}

bool SdlPlatform::open() {
    if (m_window) {
        return true;
    }
    if (!m_sdlStarted) {
        // The game sees real fingers and the real mouse, never one made from the other.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // Closing the window is a request the game may answer with a question; SDL_QUIT is kept
        // for the system's own end (SIGTERM, SIGINT, logging out), which never waits.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
            log::error("platform", "cannot start SDL's video and game controllers: %s", SDL_GetError());
            return false;
        }
        m_sdlStarted = true;
    }
    SDL_Rect place = placeOnDisplays(m_options);
    m_window = SdlWindow::open(m_options.title, place, softwareRendererWanted(m_options), m_options.vsync,
                               m_options.startFullscreen);
    if (!m_window) {
        return false;
    }
    m_placement.fullscreen = m_window->isFullscreen();
    rememberPlacement();
    m_input = std::make_unique<SdlInput>(*m_touches, VirtualSticks::instance());
    View::setFactory([this](const std::string& name) -> View* {
        return new SdlWindowView(name, m_window ? m_window->getDrawableSize() : Size{});
    });
    Director::instance().setRenderer(&m_window->getRenderer());
    updateFrameSize();
    return true;
}

int SdlPlatform::run(Application& app) {
    if (!open()) {
        return 1;
    }
    Director& director = Director::instance();
    if (!app.applicationDidFinishLaunching()) {
        log::error("platform", "the application did not launch");
        shutDown();
        return 1;
    }
    if (director.getView() == nullptr) {
        director.setView(View::create(m_options.title));
    }
    updateFrameSize();

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 lastFrame = SDL_GetPerformanceCounter();
    double dt = director.getAnimationInterval();
    m_quitRequested = false;
    while (!m_quitRequested) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        if (m_frameStartHandler && director.isAnimating()) {
            m_frameStartHandler(director.getTotalFrames());
        }
        SDL_Event event;
        if (!director.isAnimating() && SDL_WaitEventTimeout(&event, BACKGROUND_WAIT_MS) == 1) {
            handleEvent(event, app);
        }
        while (SDL_PollEvent(&event) == 1) {
            handleEvent(event, app);
        }
        if (m_quitRequested) {
            break;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        if (director.isAnimating()) {
            dt = std::clamp((now - lastFrame) / ticksPerSecond, 0.0, MAX_FRAME_SECONDS);
            VirtualSticks::instance().update(*m_touches);
            MenuFocus::instance().update();
            director.mainLoop(static_cast<float>(dt));
            if (director.getTotalFrames() == 1) {
                // The start-up benchmark waits for this line.
                log::info("platform", "first frame shown");
            }
        }
        lastFrame = now;

        // Keep to the director's frame rate even where vsync is off or the display runs faster.
        double spent = (SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        double left = director.getAnimationInterval() - spent;
        if (director.isAnimating() && left > 0.001) {
            SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    shutDown();
    return 0;
}

void SdlPlatform::handleEvent(const SDL_Event& event, Application& app) {
    switch (event.type) {
    case SDL_QUIT:
        log::info("platform", "the system asks the game to end");
        m_quitRequested = true;
        return;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event, app);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_F11) {
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                toggleFullscreen();
            }
            return;
        }
        break;
    default:
        break;
    }
    m_input->handleEvent(event);
}

void SdlPlatform::handleWindowEvent(const SDL_Event& event, Application& app) {
    // Other windows (message boxes, the name prompt) report their own focus changes.
    if (event.window.windowID != SDL_GetWindowID(m_window->getSdlWindow())) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MOVED:
        rememberPlacement();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (!m_closeRequestHandler || m_closeRequestHandler()) {
            m_quitRequested = true;
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateFrameSize();
        rememberPlacement();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        setInBackground(true, app);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setInBackground(false, app);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The frame loop may be stopped (in the background): show the last picture again.
        if (!Director::instance().isAnimating()) {
            Director::instance().drawScene(m_window->getRenderer());
        }
        break;
    default:
        break;
    }
}

void SdlPlatform::setInBackground(bool background, Application& app) {
    if (background == m_inBackground) {
        return;
    }
    m_inBackground = background;
    if (background) {
        // Fingers and keys held when the window goes away are never released in it.
        m_input->releaseAll();
        app.applicationDidEnterBackground();
        // The frame loop stands still now: show what going away changed (a pause pop-up).
        Director::instance().drawScene(m_window->getRenderer());
    } else {
        app.applicationWillEnterForeground();
    }
}

void SdlPlatform::updateFrameSize() {
    if (!m_window) {
        return;
    }
    Size pixels = m_window->getDrawableSize();
    m_input->setWindowGeometry(m_window->getWindowSize(), pixels);
    // A window without area still updates the mouse scaling above, but the view and the director
    // keep their last usable size.
    if (pixels.width < 1 || pixels.height < 1) {
        return;
    }
    Director& director = Director::instance();
    // The view changes first, so it already reports the new size when the director is told.
    if (auto* view = dynamic_cast<SdlWindowView*>(director.getView())) {
        view->setFrameSize(pixels);
    }
    director.setFrameSize(pixels);
}

void SdlPlatform::toggleFullscreen() {
    if (m_window) {
        rememberPlacement();
        m_window->toggleFullscreen();
        m_placement.fullscreen = m_window->isFullscreen();
        updateFrameSize();
    }
}

void SdlPlatform::rememberPlacement() {
    SDL_Window* window = m_window ? m_window->getSdlWindow() : nullptr;
    if (window == nullptr || (SDL_GetWindowFlags(window) &
                              (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowPosition(window, &m_placement.x, &m_placement.y);
    SDL_GetWindowSize(window, &m_placement.width, &m_placement.height);
}

bool SdlPlatform::isFullscreen() const {
    return m_window && m_window->isFullscreen();
}

SDL_Window* SdlPlatform::getWindow() const {
    return m_window ? m_window->getSdlWindow() : nullptr;
}

Renderer* SdlPlatform::getRenderer() const {
    return m_window ? &m_window->getRenderer() : nullptr;
}

std::string SdlPlatform::getRendererName() const {
    return m_window ? m_window->getRenderer().getBackendName() : std::string();
}

void SdlPlatform::shutDown() {
    if (m_window) {
        // Scenes end first, so that the fingers still down are lifted without reaching game code.
        Director& director = Director::instance();
        director.reset();
        VirtualSticks::instance().releaseAll(*m_touches);
        m_touches->liftAll(TouchPhase::Cancelled);
        if (dynamic_cast<SdlWindowView*>(director.getView()) != nullptr) {
            director.setView(nullptr);
        }
        // Only this window's own renderer is taken away, and the comparison needs the window, so
        // it comes before the reset below.
        if (director.getRenderer() == &m_window->getRenderer()) {
            director.setRenderer(nullptr);
        }
        View::setFactory(nullptr);
        m_input.reset();
        m_window.reset();
    }
    // Comes after the window is gone, because the window needs the video subsystem while it lives.
    if (m_sdlStarted) {
        SDL_QuitSubSystem(SUBSYSTEMS);
        m_sdlStarted = false;
    }
}

} // namespace engine
