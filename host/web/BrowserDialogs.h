#pragma once

#include "host/desktop/DesktopDialogs.h"
#include "host/desktop/InWindowQuestions.h"

/// The host's questions and notes drawn in the game's canvas while the game goes on, as on the
/// desktop (InWindowQuestions); the clipboard through the page's Clipboard API; and the name
/// asked with the browser's own prompt, which brings up the phone's keyboard.
class BrowserDialogs : public DesktopDialogs {
public:
    void askYesNo(const std::string& message, const std::string& yesLabel, const std::string& noLabel,
                  std::function<void(bool)> answered) override;
    void tell(const std::string& message) override;
    /// False when the page may not write to the clipboard (an insecure address, an old browser).
    bool copyToClipboard(const std::string& text) override;
    std::string askForName(const std::string& suggestion) override;

private:
    InWindowQuestions m_questions;
};
