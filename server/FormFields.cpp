/*
 * Cuts a form body at each "&", splits every segment at its first "=", decodes both halves and
 * collects them in a map that find() reads. Splitting comes before decoding, so an encoded "%26"
 * or "%3D" stays inside its value. One bad segment rejects the whole body.
 */
#include "server/FormFields.h"

namespace ranking {
namespace {

// Returns 0 to 15, or -1 so that decode can tell a wrong character from the digit 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // For "%4", i is 0 and 0 + 2 reaches the size 2, so the reads below never pass the
            // end.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%4A" gives 4 * 16 + 10 = 74, the byte "J".
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

} // namespace

std::optional<FormFields> FormFields::parse(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view segment = body.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 and the loop would never finish.
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (segment.empty()) {
            continue;
        }
        const std::size_t equals = segment.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        std::optional<std::string> name = decode(segment.substr(0, equals));
        std::optional<std::string> value = decode(segment.substr(equals + 1));
        if (!name || !value || name->empty()) {
            return std::nullopt;
        }
        // Names are compared after decoding, so "a=1&%61=2" counts as a duplicate.
        if (!fields.m_fields.emplace(std::move(*name), std::move(*value)).second) {
            return std::nullopt;
        }
    }
    return fields;
}

const std::string* FormFields::find(std::string_view name) const {
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? nullptr : &found->second;
}

} // namespace ranking
