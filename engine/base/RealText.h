#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Reals to texts and back the same way on every platform, whatever the process locale is (the
/// C++ library of the web build has no std::to_chars or std::from_chars for reals).
class RealText {
public:
    /// The shortest text that reads back as exactly `value`, written as std::to_chars writes it:
    /// plain or with an exponent, whichever is shorter, plain on a tie ("0.1", "100", "1e+21",
    /// "-2.5e-07"); "inf", "-inf" and "nan" for those.
    static std::string shortest(double value);
    /// The number at the very start of `text` as std::from_chars reads it: an optional "-",
    /// digits with an optional fraction and exponent, or "inf", "infinity" and "nan" in any case;
    /// no spaces, "+" or hexadecimal. 0 when there is no number, and `length` (when given) 0 too.
    static double parse(std::string_view text, size_t* length = nullptr);
};

} // namespace engine
