#pragma once

#include <functional>
#include <string>

/// What the desktop host needs from the windowing system: questions and notes, the clipboard and
/// the name entry. SdlDialogs is the real one; tests answer with their own.
class DesktopDialogs {
public:
    virtual ~DesktopDialogs() = default;

    /// A question with two answers; `answered(true)` when the player chose `yesLabel`. The
    /// answer may come later while the game goes on, or at once.
    virtual void askYesNo(const std::string& message, const std::string& yesLabel, const std::string& noLabel,
                          std::function<void(bool)> answered) = 0;
    /// A note with one button; the game goes on meanwhile.
    virtual void tell(const std::string& message) = 0;
    /// Puts UTF-8 text on the clipboard; false when that failed.
    virtual bool copyToClipboard(const std::string& text) = 0;
    /// Asks for the player's name, proposing `suggestion`; "" when the player gave none.
    virtual std::string askForName(const std::string& suggestion) = 0;
};
