#pragma once

#include <string>

/// What the desktop host needs from the windowing system: modal questions and notes, and the
/// clipboard. SdlDialogs is the real one; tests answer with their own.
class DesktopDialogs {
public:
    virtual ~DesktopDialogs() = default;

    /// A modal question; true when the player chose `yesLabel`.
    virtual bool askYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                          const std::string& noLabel) = 0;
    /// A modal note with one button.
    virtual void tell(const std::string& title, const std::string& message) = 0;
    /// Puts UTF-8 text on the clipboard; false when that failed.
    virtual bool copyToClipboard(const std::string& text) = 0;
    /// Asks for the player's name, proposing `suggestion`; "" when the player gave none.
    virtual std::string askForName(const std::string& suggestion) = 0;
};
