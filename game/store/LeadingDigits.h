#pragma once

#include <string>

/// The usual leading-digits conversion of a text to an integer, made safe: optional white space,
/// an optional sign, then decimal digits up to the first other character. A text without
/// leading digits gives 0, and so does a number that does not fit in 32 bits (a long or odd
/// user id must never wrap around into some other number).
class LeadingDigits {
public:
    static int toInt(const std::string& text);
};
