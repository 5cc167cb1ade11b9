/*
 * Keeps a table from each text as written to its translation and answers lookups from it. `use`
 * empties the table, points `FileUtils` at the language's picture folder and then reads the new
 * file, so a failed read leaves an empty table and lookups give back their input.
 */
#include "engine/text/Translations.h"

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr const char* LOG_TAG = "text";

} // namespace

Translations& Translations::instance() {
    static Translations translations;
    return translations;
}

bool Translations::use(const std::string& language) {
    reset();
    m_language = language;
    // This comes before the check for the table, so a language with pictures but no table still
    // gets its folder although the result is false.
    FileUtils::instance().setLanguageFolder(language);
    std::string file = "text/" + language + ".json";
    if (!FileUtils::instance().isFileExist(file)) {
        log::info(LOG_TAG, "no %s: texts as written", file.c_str());
        return false;
    }
    return readTable(file);
}

void Translations::reset() {
    m_language.clear();
    m_table.clear();
    FileUtils::instance().setLanguageFolder("");
}

bool Translations::readTable(const std::string& file) {
    std::optional<std::string> content = FileUtils::instance().getStringFromFile(file);
    std::optional<Json> table = content ? parseJson(*content, file) : std::nullopt;
    if (!table || !table->is_object()) {
        log::error(LOG_TAG, "%s is not an object of texts; texts stay as written", file.c_str());
        return false;
    }
    // An entry that is not a text costs only itself: the others are still stored and the result
    // stays true.
    for (const auto& [written, translated] : table->items()) {
        if (!translated.is_string()) {
            log::warn(LOG_TAG, "%s: the translation of \"%s\" is not a text; skipped", file.c_str(),
                      written.c_str());
            continue;
        }
        m_table[written] = translated.get<std::string>();
    }
    return true;
}

std::string Translations::translate(std::string_view text) const {
    auto found = m_table.find(std::string(text));
    return found == m_table.end() ? std::string(text) : found->second;
}

void Translations::logUnfitPattern(std::string_view pattern) {
    // The length is passed along because a string_view need not end with a zero byte.
    log::error(LOG_TAG, "the translation of \"%.*s\" does not fit its values; shown as written",
               static_cast<int>(pattern.size()), pattern.data());
}

std::string tr(std::string_view text) {
    return Translations::instance().translate(text);
}

} // namespace engine
