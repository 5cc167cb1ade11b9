/*
 * Converts text between UTF-8 and UTF-16 one code point at a time and passes it through JNI as
 * UTF-16 code units. Towards Java, decodeUtf8 feeds appendUtf16; on the way back, utf16ToUtf8
 * joins surrogate pairs and feeds appendUtf8. The decoding side replaces malformed input with
 * U+FFFD, so the two append functions receive only valid code points and check nothing themselves.
 */
#include "jni/JavaString.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The value decides the length: U+3042 takes the three-byte branch and becomes E3 81 82.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The offset leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which splits
        // into D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

/// Decodes the character starting at `i` and moves `i` past it; malformed input (stray or
/// missing continuation bytes, overlong forms, surrogates, values above U+10FFFF) gives one
/// U+FFFD per bad byte.
char32_t decodeUtf8(const std::string& s, size_t& i) {
    auto byte = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. C0 80 decodes to 0, which is below 0x80, and
    // so counts as an overlong form.
    char32_t minimum = 0;
    if (byte < 0x80) {
        ++i;
        return byte;
    } else if ((byte & 0xE0) == 0xC0) {
        length = 2, c = byte & 0x1F, minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        length = 3, c = byte & 0x0F, minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        length = 4, c = byte & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return REPLACEMENT;
    }
    // Tested before the loop so that s[i + k] stays inside the text. Only one byte is skipped, so
    // the bytes after it are tried again on their own.
    if (i + length > s.size()) {
        ++i;
        return REPLACEMENT;
    }
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return REPLACEMENT;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // ED A0 80 decodes to the surrogate D800 and ends as three U+FFFD, because the two bytes left
    // over are stray continuation bytes.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return REPLACEMENT;
    }
    i += length;
    return c;
}

} // namespace

std::u16string JavaString::utf8ToUtf16(const std::string& utf8) {
    std::u16string utf16;
    // Enough for any input, as no sequence gives more UTF-16 units than it has bytes.
    utf16.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        appendUtf16(utf16, decodeUtf8(utf8, i));
    }
    return utf16;
}

std::string JavaString::utf16ToUtf8(const std::u16string& utf16) {
    std::string utf8;
    utf8.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate is joined only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the extra step of `i` skips the second unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = REPLACEMENT;
        }
        appendUtf8(utf8, c);
    }
    return utf8;
}

jstring JavaString::fromUtf8(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16 = utf8ToUtf16(utf8);
    // The length is passed explicitly, so a zero character inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string JavaString::toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    // Counted in UTF-16 units, which is also what GetStringRegion expects; a character outside the
    // BMP counts as two.
    jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return utf16ToUtf8(utf16);
}
