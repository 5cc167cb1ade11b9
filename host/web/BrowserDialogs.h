#pragma once

#include "host/desktop/DesktopDialogs.h"

/// The host's questions and notes as the browser's own dialogs (confirm, alert, prompt), and the
/// clipboard through the page's Clipboard API. The browser labels the buttons itself, so a
/// question names the answer that its OK button gives.
class BrowserDialogs : public DesktopDialogs {
public:
    bool askYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                  const std::string& noLabel) override;
    void tell(const std::string& title, const std::string& message) override;
    /// False when the page may not write to the clipboard (an insecure address, an old browser).
    bool copyToClipboard(const std::string& text) override;
    std::string askForName(const std::string& suggestion) override;
};
