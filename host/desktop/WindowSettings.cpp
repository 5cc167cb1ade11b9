/*
 * Carries the window's placement between five saved integers and the engine's structures. load
 * judges the size it reads, and applyTo changes the options only when load returns a placement, so
 * the caller's defaults otherwise stand.
 */
#include "host/desktop/WindowSettings.h"

#include "engine/base/Log.h"

std::optional<engine::WindowPlacement> WindowSettings::load() {
    engine::WindowPlacement placement{x.read(), y.read(), width.read(), height.read(),
                                      fullscreen.read() != 0};
    // Both sizes at zero match what the keys are declared with and count as nothing saved, without
    // a warning. A single zero, as in 800 x 0, goes on to the check below and is logged.
    if (placement.width == 0 && placement.height == 0) {
        return std::nullopt;
    }
    if (placement.width <= 0 || placement.height <= 0 || placement.width > MAX_SIZE ||
        placement.height > MAX_SIZE) {
        engine::log::warn("host", "the saved window size %d x %d is unusable; the window opens as new",
                          placement.width, placement.height);
        return std::nullopt;
    }
    return placement;
}

void WindowSettings::save(const engine::WindowPlacement& placement) {
    x.write(placement.x);
    y.write(placement.y);
    width.write(placement.width);
    height.write(placement.height);
    fullscreen.write(placement.fullscreen ? 1 : 0);
}

void WindowSettings::applyTo(engine::SdlPlatformOptions& options) {
    if (std::optional<engine::WindowPlacement> saved = load()) {
        options.windowWidth = saved->width;
        options.windowHeight = saved->height;
        options.windowPosition = std::pair{saved->x, saved->y};
        options.startFullscreen = saved->fullscreen;
    }
}
