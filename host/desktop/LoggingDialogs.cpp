/*
 * Answers every dialog at once from fixed rules and logs it, so a run without a window never waits
 * for a player.
 */
#include "host/desktop/LoggingDialogs.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* LOG_TAG = "host";

} // namespace

bool LoggingDialogs::askYesNo(const std::string& title, const std::string& message,
                              const std::string& yesLabel, const std::string& noLabel) {
    engine::log::info(LOG_TAG, "%s asks \"%s\" (%s / %s); without a window the answer is \"%s\"",
                      title.c_str(), message.c_str(), yesLabel.c_str(), noLabel.c_str(), noLabel.c_str());
    // With "no" as the answer, DesktopHost neither reports a review nor quits.
    return false;
}

void LoggingDialogs::tell(const std::string& title, const std::string& message) {
    engine::log::info(LOG_TAG, "%s: %s", title.c_str(), message.c_str());
}

bool LoggingDialogs::copyToClipboard(const std::string& text) {
    m_clipboard = text;
    engine::log::info(LOG_TAG, "clipboard: %s", text.c_str());
    // Success is reported so that sharing follows the same path as with a working clipboard.
    return true;
}

std::string LoggingDialogs::askForName(const std::string& suggestion) {
    engine::log::info(LOG_TAG, "no window to ask for a name; using \"%s\"", suggestion.c_str());
    // DesktopHost proposes the system user name, so that becomes the player's name unless one was
    // preset.
    return suggestion;
}
