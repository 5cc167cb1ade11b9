/*
 * Serves the game's dialogs in two ways. Questions and notes are handed to m_questions, and an
 * answer comes back later through a callback; askForName instead holds its caller until the player
 * has finished.
 */
#include "host/desktop/SdlDialogs.h"

#include "engine/base/Log.h"
#include "host/desktop/SdlNamePrompt.h"

#include <SDL.h>

namespace {

constexpr const char* LOG_TAG = "host";
constexpr const char* OK_CAPTION = "OK";

} // namespace

SdlDialogs::SdlDialogs(std::function<SDL_Window*()> window, std::function<engine::Renderer*()> renderer)
    : m_window(std::move(window)), m_renderer(std::move(renderer)) {}

void SdlDialogs::askYesNo(const std::string& message, const std::string& yesLabel, const std::string& noLabel,
                          std::function<void(bool)> answered) {
    // The labels go in as yes, then no, so index 0 is yes and any other index counts as no. The
    // check matters because calling an empty std::function throws.
    m_questions.ask(message, {yesLabel, noLabel}, [answered = std::move(answered)](int index) {
        if (answered) {
            answered(index == 0);
        }
    });
}

void SdlDialogs::tell(const std::string& message) {
    m_questions.ask(message, {OK_CAPTION}, nullptr);
}

bool SdlDialogs::copyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log::warn(LOG_TAG, "cannot use the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlDialogs::askForName(const std::string& suggestion) {
    // Both getters are called anew for each request, as the window and renderer may appear after
    // construction. An empty getter counts as none.
    return SdlNamePrompt::ask(suggestion, m_window ? m_window() : nullptr,
                              m_renderer ? m_renderer() : nullptr);
}
