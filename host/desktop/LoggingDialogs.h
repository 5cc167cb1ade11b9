#pragma once

#include "host/desktop/DesktopDialogs.h"

/// Dialogs for runs without a window (headless, scripted): every question and note goes to the
/// log, questions are answered "no" at once, the proposed name is taken, and the clipboard text
/// is remembered instead of copied.
class LoggingDialogs : public DesktopDialogs {
public:
    void askYesNo(const std::string& message, const std::string& yesLabel, const std::string& noLabel,
                  std::function<void(bool)> answered) override;
    void tell(const std::string& message) override;
    bool copyToClipboard(const std::string& text) override;
    std::string askForName(const std::string& suggestion) override;

    const std::string& getClipboard() const { return m_clipboard; }

private:
    std::string m_clipboard;
};
