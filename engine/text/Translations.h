#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

/// The texts of the language the player reads. A game is written in one language; a translation
/// table replaces each of its texts, looked up by the text as written, with the text of another
/// language. A text the table lacks is shown as written.
///
/// `use` also points `FileUtils` at the language's folder of pictures, so that pictures with words
/// come in that language where they exist.
class Translations {
public:
    static Translations& instance();

    /// Switches to `language`: its pictures' folders ("<language>/", "2x/<language>/") and the table
    /// "text/<language>.json" (an object of text as written → translated text). The game's own
    /// language has no table: without one every text stays as written (an information line). A
    /// table that is not JSON or not such an object is logged as an error and leaves every text as
    /// written; entries that are not texts are logged and skipped. Returns whether a table was read.
    bool use(const std::string& language);
    /// Back to the texts as written and no language folder.
    void reset();
    const std::string& getLanguage() const { return m_language; }

    /// The translation of `text`, or `text` itself when there is none.
    std::string translate(std::string_view text) const;

    /// Formats `values` into the translation of `pattern` ({fmt}'s "{}" placeholders). A
    /// translation whose placeholders do not fit the values is logged and the pattern as written
    /// is used instead.
    template <typename... Args>
    std::string format(fmt::format_string<Args...> pattern, Args&&... values) const {
        const fmt::string_view view = pattern;
        const std::string_view written(view.data(), view.size());
        if (auto found = m_table.find(std::string(written)); found != m_table.end()) {
            try {
                return fmt::format(fmt::runtime(found->second), values...);
            } catch (const fmt::format_error&) {
                logUnfitPattern(written);
            }
        }
        return fmt::format(pattern, std::forward<Args>(values)...);
    }

private:
    Translations() = default;
    bool readTable(const std::string& file);
    static void logUnfitPattern(std::string_view pattern);

    std::string m_language;
    std::unordered_map<std::string, std::string> m_table;
};

/// `Translations::instance().translate(text)`: what the player reads for a text of the game.
std::string tr(std::string_view text);

/// `Translations::instance().format(pattern, values...)`.
template <typename... Args>
std::string trFormat(fmt::format_string<Args...> pattern, Args&&... values) {
    return Translations::instance().format(pattern, std::forward<Args>(values)...);
}

} // namespace engine
