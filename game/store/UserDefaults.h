#pragma once

#include "engine/storage/KeyValueStore.h"

#include <string>
#include <vector>

/// The only way the game reads and writes its saved state: typed values in the engine's
/// key-value store. Texts written through the scrambled operations are XOR-scrambled with the
/// game's scrambler key, so the save file does not show them in the clear. Every write is on
/// disk when the call returns, unless a Batch keeps one game event's writes together. Main
/// thread only.
///
/// The saved-state keys, their kinds and defaults are in SaveKeys.h; other code passes those.
class UserDefaults {
public:
    /// Keeps the writes of one game event (a level-up, a purchase, a battle's records) together:
    /// they reach the disk all at once when the Batch ends, so a crash never leaves half of them.
    using Batch = engine::KeyValueStore::Batch;

    static void setIntValue(const std::string& key, int value);
    static int getIntValue(const std::string& key, int defaultValue);
    static void setFloatValue(const std::string& key, float value);
    static float getFloatValue(const std::string& key, float defaultValue);
    static void setBoolValue(const std::string& key, bool value);
    static bool getBoolValue(const std::string& key, bool defaultValue);

    /// Stores the scrambled text; every byte is kept, zero bytes included.
    static void setStringValue(const std::string& key, const std::string& text);
    /// The unscrambled text, or `defaultValue` unchanged when the key was never written.
    static std::string getStringValue(const std::string& key, const std::string& defaultValue);
    static void setStringValueNormal(const std::string& key, const std::string& text);
    /// The stored text as it is, or "" when the key was never written.
    static std::string getStringValueNormal(const std::string& key);

    /// Joins the items with "," and stores them as one scrambled text; items must not hold ",".
    static void setStringArray(const std::string& key, const std::vector<std::string>& items);
    /// The stored items, or an empty list when the key was never written or holds "".
    static std::vector<std::string> getStringArray(const std::string& key);

    /// Each byte XOR the key byte at the same position modulo the key's length; its own inverse.
    /// An empty key leaves the text as it is.
    static std::string xorEncode(const std::string& text, const std::string& keyText);
    /// Cuts the text at every character of `delimiters`. Empty pieces stay; the piece after the
    /// last delimiter is always there; "" gives an empty list.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);

    /// The 32-letter key that scrambles saved texts; the same in every build.
    static const std::string& getScramblerKey();
};
