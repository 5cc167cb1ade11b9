#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Conversions between UTF-8 text and code points.
class Utf8 {
public:
    /// The code points of `text`; every malformed byte becomes U+FFFD.
    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view codePoints);
};

} // namespace engine
