#pragma once

#include "host/desktop/DesktopDialogs.h"

#include <functional>

struct SDL_Window;

/// Real dialogs on the desktop: SDL message boxes over the game window, SDL's clipboard, and a
/// small text-entry window for the player's name.
class SdlDialogs : public DesktopDialogs {
public:
    /// `window` gives the game window the dialogs belong to (nullptr: none yet).
    explicit SdlDialogs(std::function<SDL_Window*()> window);

    bool askYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                  const std::string& noLabel) override;
    void tell(const std::string& title, const std::string& message) override;
    bool copyToClipboard(const std::string& text) override;
    std::string askForName(const std::string& suggestion) override;

private:
    std::function<SDL_Window*()> m_window;
};
