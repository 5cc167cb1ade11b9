#pragma once

#include <string>

/// A small modal window in which the player types a name (any script, through SDL's text
/// input): Enter accepts, Escape or closing the window declines. The game window waits
/// meanwhile. Needs SDL's video subsystem, which the desktop window has started.
class SdlNamePrompt {
public:
    /// Longest name accepted, in characters.
    static constexpr size_t MAX_CHARACTERS = 16;

    /// The typed name without surrounding spaces, starting from `suggestion`; "" when the player
    /// declined or no window could be opened.
    static std::string ask(const std::string& suggestion);
};
