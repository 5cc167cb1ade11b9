/*
 * Shows the host's questions and notes as SDL message boxes and then gives the focus back to the
 * game window through DialogFocus. The window and renderer are fetched anew for each dialog, as
 * they may not exist yet when this object is built. SDL failures are logged and turned into the
 * cautious answer.
 */
#include "host/desktop/SdlDialogs.h"

#include "engine/base/Log.h"
#include "host/desktop/DialogFocus.h"
#include "host/desktop/SdlNamePrompt.h"

#include <SDL.h>

namespace {

constexpr const char* LOG_TAG = "host";

} // namespace

SdlDialogs::SdlDialogs(std::function<SDL_Window*()> window, std::function<engine::Renderer*()> renderer)
    : m_window(std::move(window)), m_renderer(std::move(renderer)) {}

bool SdlDialogs::askYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                          const std::string& noLabel) {
    // The ids 0 and 1 are what SDL hands back: Escape gives 0, Return gives 1. The label pointers
    // stay valid because the call blocks until the box is closed.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, noLabel.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yesLabel.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    // A null window gives a box without a parent, and DialogFocus::returnTo then does nothing.
    box.window = m_window ? m_window() : nullptr;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        engine::log::warn(LOG_TAG, "cannot show the question \"%s\": %s; taken as \"%s\"", message.c_str(),
                          SDL_GetError(), noLabel.c_str());
        return false;
    }
    DialogFocus::returnTo(box.window);
    // Only the yes button counts; any other value, such as that of a box closed without a choice,
    // is a no.
    return chosen == 1;
}

void SdlDialogs::tell(const std::string& title, const std::string& message) {
    SDL_Window* parent = m_window ? m_window() : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), parent) != 0) {
        // The message goes to the log so that its text is not lost.
        engine::log::warn(LOG_TAG, "cannot show the note: %s; it said: %s", SDL_GetError(), message.c_str());
    }
    DialogFocus::returnTo(parent);
}

bool SdlDialogs::copyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log::warn(LOG_TAG, "cannot use the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

// No focus is handed back here, since the prompt is drawn inside the game window.
std::string SdlDialogs::askForName(const std::string& suggestion) {
    return SdlNamePrompt::ask(suggestion, m_window ? m_window() : nullptr,
                              m_renderer ? m_renderer() : nullptr);
}
