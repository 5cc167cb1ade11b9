#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier): SDL's own name

namespace engine {

/// Frees SDL objects with the matching SDL function; lets the handles below own them.
struct SdlDeleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Surface* surface) const;
    void operator()(_SDL_GameController* controller) const;
};

/// Owning handles of SDL objects. An SDL_Renderer frees its textures itself when destroyed, so a
/// texture handle must be released (or reset) before its renderer's handle.
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlGameControllerHandle = std::unique_ptr<_SDL_GameController, SdlDeleter>;

} // namespace engine
