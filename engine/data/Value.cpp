/*
 * Converts a Value to the type the caller asks for, whatever type it holds. The conversions switch
 * on getType, which is the index of the variant's active alternative, so the Type enumerators must
 * keep the same order as the alternatives of m_data; otherwise std::get would throw. Texts are
 * read by their leading number, out-of-range numbers are clamped, and types without a sensible
 * conversion give zero, false or an empty result.
 */
#include "engine/data/Value.h"

#include "engine/base/RealText.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Shared results for lookups that find nothing. They live outside any function because
// asValueVector, asValueMap and valueAt return references, which must outlast the call.
const ValueVector EMPTY_VECTOR;
const ValueMap EMPTY_MAP;
const Value NULL_VALUE;

/// Overlong digit runs saturate (strtoll clamps them) instead of wrapping.
long long leadingInteger(const std::string& text) {
    // The fixed base 10 makes "010" read as 10 and "0x10" as 0.
    return std::strtoll(text.c_str(), nullptr, 10);
}

/// The leading decimal number of `text` after optional spaces and "+"; 0 when there is none.
/// Unlike strtod, this ignores the process locale, so "1.5" reads as 1.5 even where the decimal
/// separator is a comma, and it reads no hexadecimal ("0x10" → 0, as asInt).
double leadingReal(const std::string& text) {
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n')) {
        ++begin;
    }
    // Only a plus sign is skipped here; a minus sign stays in the text handed to RealText::parse.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    return RealText::parse(std::string_view(begin, static_cast<size_t>(end - begin)));
}

long long truncateReal(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // LLONG_MAX has no exact double and rounds up to 9223372036854775808, which is already one too
    // large for the cast. The test therefore has to be >= and not >.
    if (value >= static_cast<double>(LLONG_MAX)) {
        return LLONG_MAX;
    }
    if (value <= static_cast<double>(LLONG_MIN)) {
        return LLONG_MIN;
    }
    return static_cast<long long>(value);
}

int clampToInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

long long Value::asLongLong() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Integer:
        return std::get<long long>(m_data);
    case Type::Real:
        return truncateReal(std::get<double>(m_data));
    case Type::String:
        return leadingInteger(std::get<std::string>(m_data));
    default:
        return 0;
    }
}

int Value::asInt() const {
    // Narrowing happens last, so 3000000000 becomes INT_MAX instead of wrapping to a negative
    // number.
    return clampToInt(asLongLong());
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Integer:
        // A double holds integers exactly only up to 2^53 in size, so 9007199254740993 comes out
        // as 9007199254740992.
        return static_cast<double>(std::get<long long>(m_data));
    case Type::Real:
        return std::get<double>(m_data);
    case Type::String:
        return leadingReal(std::get<std::string>(m_data));
    default:
        return 0;
    }
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(m_data);
    case Type::Integer:
        return std::get<long long>(m_data) != 0;
    case Type::Real:
        return std::get<double>(m_data) != 0;
    case Type::String: {
        const std::string& text = std::get<std::string>(m_data);
        // The words match in lower case only. Other texts are judged as reals, so "0.5" is true
        // although asLongLong gives 0 for it.
        return text == "true" || text == "yes" || asDouble() != 0;
    }
    default:
        return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(m_data) ? "true" : "false";
    case Type::Integer:
        return std::to_string(std::get<long long>(m_data));
    case Type::Real: {
        // The shortest text that reads back as the same number ("0.1", "1234567", "1e+21").
        return RealText::shortest(std::get<double>(m_data));
    }
    case Type::String:
        return std::get<std::string>(m_data);
    default:
        return "";
    }
}

// The reference points into this Value when it holds an array, so it is good only until the Value
// is changed or destroyed.
const ValueVector& Value::asValueVector() const {
    return getType() == Type::Vector ? std::get<ValueVector>(m_data) : EMPTY_VECTOR;
}

const ValueMap& Value::asValueMap() const {
    return getType() == Type::Map ? std::get<ValueMap>(m_data) : EMPTY_MAP;
}

// Uses find because operator[] would insert the key and does not work on a const map. An absent
// key and a key that holds null look the same to the caller.
const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? NULL_VALUE : it->second;
}

} // namespace engine
