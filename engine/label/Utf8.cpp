/*
 * Converts between UTF-8 and code points so that text can be wrapped by character and handed back
 * as bytes. Decoding never fails: bad input turns into replacement characters, so well-formed text
 * survives a round trip unchanged and malformed text does not.
 */
#include "engine/label/Utf8.h"

namespace engine {

std::u32string Utf8::decode(std::string_view text) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // Also catches a sequence cut off by the end of the text: E3 81 alone gives two
        // replacements.
        if (length == 0 || i + length > text.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, 0x0F for length 3. E3 81 82 goes from 0x3
        // to 0xC1 to 0x3042.
        char32_t codePoint = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 would decode to 0, below the two-byte minimum of 0x80, and is refused.
        if (!valid || codePoint < SMALLEST[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            // Skips one byte, not the whole sequence, so in E3 41 42 the letters A and B survive.
            ++i;
            continue;
        }
        out.push_back(codePoint);
        i += static_cast<size_t>(length);
    }
    return out;
}

// Does not check its input: values must not exceed 0x10FFFF, which holds for what decode returns.
std::string Utf8::encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // 0x3042 becomes E3 81 82, six bits in each trailing byte.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace engine
