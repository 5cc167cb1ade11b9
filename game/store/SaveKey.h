#pragma once

#include <string>
#include <vector>

// Typed saved-state keys: each holds the key text and the default every reader passes, so a
// caller writes `SaveKeys::coinBalance.read()` and cannot mix up kind or default. The texts are
// plain C strings so that the key list can be constexpr.

/// A saved 32-bit integer.
struct IntKey {
    const char* key;
    int defaultValue;

    int read() const;
    void write(int value) const;
    /// Stores read() + delta, held within the 32-bit range instead of wrapping around.
    void add(int delta) const;
};

/// A saved float.
struct FloatKey {
    const char* key;
    float defaultValue;

    float read() const;
    void write(float value) const;
};

/// A saved text, kept scrambled in the store.
struct TextKey {
    const char* key;
    const char* defaultValue;

    std::string read() const;
    void write(const std::string& value) const;
};

/// A saved list of texts (items without ","), kept as one scrambled text; empty by default.
struct TextArrayKey {
    const char* key;

    std::vector<std::string> read() const;
    void write(const std::vector<std::string>& items) const;
};
