/*
 * Passes typed values to the engine's key-value store, asking for a flush after each write and
 * falling back to a default when a key is absent. Scrambled texts go through xorEncode with the
 * same key in both directions, while the Normal pair stores texts as they are, so a text must be
 * read by the pair that wrote it. Lists are joined with commas, saved as one scrambled text and
 * cut apart again by split.
 */
#include "game/store/UserDefaults.h"

#include "engine/storage/KeyValueStore.h"

namespace {

/// Scrambles the saved texts. Every installed game's user id, rank letters and mission list are
/// stored scrambled with it, so changing it makes them unreadable: it stays as it is forever.
constexpr const char* SCRAMBLER_KEY = "vrqvcrxzdddfruiqawkbujqbcpqqrbuj";

engine::KeyValueStore& store() {
    return engine::KeyValueStore::instance();
}

} // namespace

const std::string& UserDefaults::getScramblerKey() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string key = SCRAMBLER_KEY;
    return key;
}

void UserDefaults::setIntValue(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

int UserDefaults::getIntValue(const std::string& key, int defaultValue) {
    return store().getInt(key).value_or(defaultValue);
}

void UserDefaults::setFloatValue(const std::string& key, float value) {
    store().setFloat(key, value);
    store().flush();
}

float UserDefaults::getFloatValue(const std::string& key, float defaultValue) {
    return store().getFloat(key).value_or(defaultValue);
}

void UserDefaults::setBoolValue(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

bool UserDefaults::getBoolValue(const std::string& key, bool defaultValue) {
    return store().getBool(key).value_or(defaultValue);
}

void UserDefaults::setStringValue(const std::string& key, const std::string& text) {
    store().setString(key, xorEncode(text, getScramblerKey()));
    store().flush();
}

std::string UserDefaults::getStringValue(const std::string& key, const std::string& defaultValue) {
    // Only an absent key gives the default. Comparing the stored bytes with the default instead
    // would hand back the default for a real value whose scrambled form happens to equal it.
    std::optional<std::string> stored = store().getString(key);
    if (!stored) {
        return defaultValue;
    }
    return xorEncode(*stored, getScramblerKey());
}

void UserDefaults::setStringValueNormal(const std::string& key, const std::string& text) {
    store().setString(key, text);
    store().flush();
}

std::string UserDefaults::getStringValueNormal(const std::string& key) {
    return store().getString(key).value_or("");
}

void UserDefaults::setStringArray(const std::string& key, const std::vector<std::string>& items) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            joined += ',';
        }
        joined += items[i];
    }
    setStringValue(key, joined);
}

std::vector<std::string> UserDefaults::getStringArray(const std::string& key) {
    std::string stored = store().getString(key).value_or("");
    // XOR keeps the length, so an empty stored text can be recognised before it is unscrambled.
    if (stored.empty()) {
        return {};
    }
    return split(xorEncode(stored, getScramblerKey()), ",");
}

std::string UserDefaults::xorEncode(const std::string& text, const std::string& keyText) {
    std::string result = text;
    // An empty key must leave here, since the loop below takes the remainder by its length.
    if (keyText.empty()) {
        return result;
    }
    for (size_t i = 0; i < result.size(); ++i) {
        // The key repeats along the text: with 32 key characters, the byte at index 32 meets key
        // character 0 again.
        result[i] = static_cast<char>(result[i] ^ keyText[i % keyText.size()]);
    }
    return result;
}

std::vector<std::string> UserDefaults::split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (delimiters.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // With "," the text "a,,b" gives "a" (start becomes 2), then "" (start becomes 3), and the
    // rest "b" is added after the loop.
    size_t start = 0;
    for (size_t found = text.find_first_of(delimiters, start); found != std::string::npos;
         found = text.find_first_of(delimiters, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    // After a final delimiter start equals the text's size, which substr accepts, so "a," ends
    // with an empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}
