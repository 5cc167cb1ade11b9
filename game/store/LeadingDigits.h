#pragma once

#include <string>

/// The usual leading-digits conversion of a text to an integer, made safe: optional white space,
/// an optional sign, then decimal digits up to the first other character. A text without
/// leading digits gives 0. A number beyond the 32-bit range is held at the nearest end of the
/// range instead of wrapping around, so a long user id (the ranking server issues 19 digits)
/// still reads as a registered one and never as some other number.
class LeadingDigits {
public:
    static int toInt(const std::string& text);
};
