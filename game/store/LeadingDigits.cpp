#include "game/store/LeadingDigits.h"

#include <climits>

int LeadingDigits::toInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number: its range includes INT_MIN.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < INT_MIN) {
            return 0;
        }
    }
    if (!negative) {
        if (value < -static_cast<long long>(INT_MAX)) {
            return 0;
        }
        return static_cast<int>(-value);
    }
    return static_cast<int>(value);
}
