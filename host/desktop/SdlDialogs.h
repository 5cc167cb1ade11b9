#pragma once

#include "host/desktop/DesktopDialogs.h"

#include <functional>

struct SDL_Window;

namespace engine {
class Renderer;
}

/// Real dialogs on the desktop: SDL message boxes over the game window, SDL's clipboard, and a
/// name entry panel drawn in the game window.
class SdlDialogs : public DesktopDialogs {
public:
    /// `window` gives the game window the dialogs belong to and `renderer` the renderer that draws
    /// into it (either nullptr: none yet).
    SdlDialogs(std::function<SDL_Window*()> window, std::function<engine::Renderer*()> renderer);

    bool askYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                  const std::string& noLabel) override;
    void tell(const std::string& title, const std::string& message) override;
    bool copyToClipboard(const std::string& text) override;
    std::string askForName(const std::string& suggestion) override;

private:
    std::function<SDL_Window*()> m_window;
    std::function<engine::Renderer*()> m_renderer;
};
