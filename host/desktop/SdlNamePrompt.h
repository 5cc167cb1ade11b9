#pragma once

#include <string>

struct SDL_Window;

namespace engine {
class Renderer;
}

/// Asks for the player's name inside the game window: a panel over the running scene in which
/// the player types (any script, through SDL's text input); Enter accepts, Escape or closing the
/// window declines. The game waits meanwhile: its clicks and keys go to the panel (the key that
/// closes it included), window events and a quit request are handed back afterwards.
class SdlNamePrompt {
public:
    /// Longest name accepted, in characters.
    static constexpr size_t MAX_CHARACTERS = 16;

    /// The typed name without surrounding spaces, starting from `suggestion`; "" when the player
    /// declined or there is no window to ask in.
    static std::string ask(const std::string& suggestion, SDL_Window* gameWindow, engine::Renderer* renderer);
};
