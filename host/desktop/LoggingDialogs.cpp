/*
 * Stands in for the dialogs by writing each request to the log and answering it within the same
 * call, so a run never waits for a player.
 */
#include "host/desktop/LoggingDialogs.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* LOG_TAG = "host";

} // namespace

void LoggingDialogs::askYesNo(const std::string& message, const std::string& yesLabel,
                              const std::string& noLabel, std::function<void(bool)> answered) {
    engine::log::info(LOG_TAG, "question \"%s\" (%s / %s); without a window the answer is \"%s\"",
                      message.c_str(), yesLabel.c_str(), noLabel.c_str(), noLabel.c_str());
    // Runs before askYesNo() returns, so the caller must have its own state ready beforehand.
    if (answered) {
        answered(false);
    }
}

void LoggingDialogs::tell(const std::string& message) {
    engine::log::info(LOG_TAG, "note: %s", message.c_str());
}

bool LoggingDialogs::copyToClipboard(const std::string& text) {
    // Each copy replaces the last one; getClipboard() returns the newest text.
    m_clipboard = text;
    engine::log::info(LOG_TAG, "clipboard: %s", text.c_str());
    // Reports success, so callers go on as after a real copy.
    return true;
}

std::string LoggingDialogs::askForName(const std::string& suggestion) {
    engine::log::info(LOG_TAG, "no window to ask for a name; using \"%s\"", suggestion.c_str());
    return suggestion;
}
