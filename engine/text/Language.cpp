/*
 * Settles which language code to use from an explicit request, a locale name and a list of
 * supported codes. `choose` does not read the environment itself: it takes the locale as an
 * argument, in the form `systemLocale` returns, and cuts it down with `fromLocale`.
 */
#include "engine/text/Language.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string Language::fromLocale(std::string_view locale) {
    // "ll[_CC][.charset][@modifier]": the code ends at the first character that is not a letter.
    size_t length = 0;
    while (length < locale.size() && isAsciiLetter(locale[length])) {
        ++length;
    }
    // The length test comes first, so no character past the end is read. "en_US" stops at '_' with
    // length 2 and passes; "C" is too short and "POSIX", with 5 letters, too long.
    bool ended = length == locale.size() || locale[length] == '_' || locale[length] == '.' ||
                 locale[length] == '@' || locale[length] == '-';
    if (length < 2 || length > 3 || !ended) {
        return "";
    }
    std::string code(locale.substr(0, length));
    std::transform(code.begin(), code.end(), code.begin(), lower);
    return code;
}

std::string Language::systemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

std::string Language::choose(const std::vector<std::string>& supported, std::string_view requested,
                             std::string_view locale) {
    // The match is exact, case included. An empty code is refused at once, so the "" of
    // `fromLocale` falls through to the first supported language.
    auto isSupported = [&supported](std::string_view code) {
        return !code.empty() && std::find(supported.begin(), supported.end(), code) != supported.end();
    };
    if (isSupported(requested)) {
        return std::string(requested);
    }
    if (std::string fromLocale = Language::fromLocale(locale); isSupported(fromLocale)) {
        return fromLocale;
    }
    return supported.empty() ? std::string() : supported.front();
}

} // namespace engine
