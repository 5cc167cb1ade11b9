#pragma once

#include "engine/platform/sdl/SdlPlatform.h"
#include "game/store/SaveKey.h"

#include <optional>

/// The game window's place and size and whether it fills the screen, kept with the saved state
/// under keys of the desktop's own, so that the next start opens the window as the player left it.
class WindowSettings {
public:
    static constexpr IntKey x{"desktopWindowX", 0};
    static constexpr IntKey y{"desktopWindowY", 0};
    static constexpr IntKey width{"desktopWindowWidth", 0};
    static constexpr IntKey height{"desktopWindowHeight", 0};
    static constexpr IntKey fullscreen{"desktopFullscreen", 0};
    /// Sizes beyond this are damage, not a window.
    static constexpr int MAX_SIZE = 16384;

    /// What was saved; nothing before the first save or when the saved size is unusable.
    static std::optional<engine::WindowPlacement> load();
    static void save(const engine::WindowPlacement& placement);
    /// The saved place, if any, put into the window's options.
    static void applyTo(engine::SdlPlatformOptions& options);
};
