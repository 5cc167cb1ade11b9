#pragma once

#include "host/desktop/DesktopDialogs.h"
#include "host/desktop/InWindowQuestions.h"

#include <functional>

struct SDL_Window;

namespace engine {
class Renderer;
}

/// Real dialogs on the desktop: questions and notes drawn in the game window while the game goes
/// on (InWindowQuestions), SDL's clipboard, and a name entry panel drawn in the game window.
class SdlDialogs : public DesktopDialogs {
public:
    /// `window` gives the game window the name entry belongs to and `renderer` the renderer that
    /// draws into it (either nullptr: none yet).
    SdlDialogs(std::function<SDL_Window*()> window, std::function<engine::Renderer*()> renderer);

    void askYesNo(const std::string& message, const std::string& yesLabel, const std::string& noLabel,
                  std::function<void(bool)> answered) override;
    void tell(const std::string& message) override;
    bool copyToClipboard(const std::string& text) override;
    std::string askForName(const std::string& suggestion) override;

private:
    std::function<SDL_Window*()> m_window;
    std::function<engine::Renderer*()> m_renderer;
    InWindowQuestions m_questions;
};
