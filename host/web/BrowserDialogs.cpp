/*
 * Serves the game's dialogs in a web page. Questions and notes go to m_questions and are answered
 * later through a callback, while the clipboard and the name entry go through small JavaScript
 * functions that take and return C strings.
 */
#include "host/web/BrowserDialogs.h"

#include "engine/text/Translations.h"
#include "host/desktop/HostTexts.h"

#include <emscripten.h>
#include <memory>

namespace {

constexpr const char* OK_CAPTION = "OK";

// The 1 means that the write was asked for, not that it is done: writeText finishes later, and a
// refusal by then can only be logged.
EM_JS(int, browserCopy, (const char* text), {
    if (!navigator.clipboard || !window.isSecureContext)
        return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(reason) {
        err('[host] the clipboard refused the text: ' + reason);
    });
    return 1;
});

/// The answer (malloc'ed UTF-8, freed by the caller), or null when the player cancelled.
EM_JS(char*, browserPrompt, (const char* message, const char* suggestion), {
    var answer = window.prompt(UTF8ToString(message), UTF8ToString(suggestion));
    if (answer == null)
        return 0;
    var size = lengthBytesUTF8(answer) + 1;
    var text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});

} // namespace

void BrowserDialogs::askYesNo(const std::string& message, const std::string& yesLabel,
                              const std::string& noLabel, std::function<void(bool)> answered) {
    // Yes is passed first and so has index 0.
    m_questions.ask(message, {yesLabel, noLabel}, [answered = std::move(answered)](int index) {
        if (answered) {
            answered(index == 0);
        }
    });
}

void BrowserDialogs::tell(const std::string& message) {
    m_questions.ask(message, {OK_CAPTION}, nullptr);
}

bool BrowserDialogs::copyToClipboard(const std::string& text) {
    return browserCopy(text.c_str()) != 0;
}

std::string BrowserDialogs::askForName(const std::string& suggestion) {
    // window.prompt holds the page until the player answers. The pointer frees the answer after it
    // is copied; null, from a cancelled prompt, must not reach std::string and becomes "", the
    // same as an empty answer.
    std::unique_ptr<char, decltype(&free)> answer(
        browserPrompt(engine::tr(HostTexts::NAME_QUESTION).c_str(), suggestion.c_str()), &free);
    return answer ? std::string(answer.get()) : std::string();
}
