/*
 * Scans the text once, past white space and a sign, gathering digits in a wider integer that stops
 * at the 32-bit limit.
 */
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
    // The negative limit is 2147483648, one above INT_MAX, so the negation needs long long.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping here also keeps a very long digit run from overflowing magnitude.
        if (magnitude >= limit) {
            // Every further digit only makes it larger.
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
