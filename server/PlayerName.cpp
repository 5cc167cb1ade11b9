#include "server/PlayerName.h"

namespace ranking {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// Length of the UTF-8 sequence at the start of `text` and its code point, or 0 when the sequence
/// is invalid.
std::size_t decodeOne(std::string_view text, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || surrogate || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

} // namespace

std::optional<std::string> sanitizePlayerName(std::string_view raw) {
    std::string name;
    std::size_t kept = 0;
    while (!raw.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = decodeOne(raw, codePoint);
        if (length == 0) {
            return std::nullopt;
        }
        // The whole input is checked even past the length cap, so that invalid bytes are refused
        // wherever they are.
        if (!isControl(codePoint) && kept < kPlayerNameMaxCodePoints) {
            name.append(raw.substr(0, length));
            ++kept;
        }
        raw.remove_prefix(length);
    }
    return name;
}

} // namespace ranking
