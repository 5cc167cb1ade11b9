#pragma once

#include <cstdio>
#include <string>
#include <vector>

/// printf-style formatting into a std::string, for the game's texts ("STAGE %d", "残り %d").
class TextFormat {
public:
    template <class... Args>
    static std::string format(const char* pattern, Args... values) {
        int length = std::snprintf(nullptr, 0, pattern, values...);
        if (length <= 0) {
            return std::string();
        }
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::snprintf(text.data(), text.size(), pattern, values...);
        return std::string(text.data(), static_cast<size_t>(length));
    }
};
