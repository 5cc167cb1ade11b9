#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Which language the player reads, as a lower-case code ("ja", "en").
class Language {
public:
    /// The language part of a POSIX locale name: "en" for "en_US.UTF-8", "ja" for "ja_JP"; "" for
    /// "C", "POSIX", an empty name or one that does not start with a two- or three-letter code.
    static std::string fromLocale(std::string_view locale);

    /// The locale of this process's messages: LC_ALL, else LC_MESSAGES, else LANG (the first one
    /// that is set and not empty); "" when none is.
    static std::string systemLocale();

    /// `requested` when it is one of `supported` (an explicit choice), else the language of
    /// `locale` when supported, else the first of `supported` ("" when that is empty).
    static std::string choose(const std::vector<std::string>& supported, std::string_view requested,
                              std::string_view locale);
};

} // namespace engine
