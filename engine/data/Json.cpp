/*
 * Reads nlohmann::json values leniently and turns property-list values into JSON. A text goes
 * through parseJson once; its members are then looked up by findMember and converted by jsonText
 * or jsonInt, which memberText and memberInt combine in one call. The conversions switch on the
 * stored type before they fetch the value, so a fetch matches what is held and an unexpected type
 * ends in the fallback. No state is kept between calls.
 */
#include "engine/data/Json.h"

#include "engine/base/Log.h"
#include "engine/base/RealText.h"
#include "engine/data/Value.h"

#include <climits>
#include <cmath>

namespace engine {
namespace {

// Folds only A to Z, byte by byte and without the locale, so the bytes of a non-ASCII UTF-8 letter
// must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The range tests come before the cast because converting an out-of-range or NaN real to int is
// undefined in C++. NaN fails both comparisons, so it needs its own test.
int clampToInt(long double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= INT_MAX) {
        return INT_MAX;
    }
    if (value <= INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

/// The leading decimal integer of `text` after optional spaces and sign; 0 when there is none.
/// Overlong digit runs saturate.
int leadingInt(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return 0;
    }
    bool negative = text[start] == '-';
    // One sign at most is skipped, and digits must follow it directly: "- 5" and "+-5" both give
    // 0.
    if (text[start] == '-' || text[start] == '+') {
        ++start;
    }
    long long value = 0;
    for (size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps `value` far from overflowing. The bound is one above INT_MAX so that
        // "-2147483648" is read in full and negated to exactly INT_MIN; "99999999999" stops at
        // 9999999999 and is then clamped to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            break;
        }
    }
    return clampToInt(static_cast<long double>(negative ? -value : value));
}

} // namespace

std::optional<Json> parseJson(std::string_view text, std::string_view nameForLog) {
    // The non-throwing form: a parse error gives a "discarded" value instead of an exception.
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        // A string_view need not end in a zero byte, so the name is printed with an explicit
        // length.
        log::error("json", "%.*s is not valid JSON (%zu bytes)", static_cast<int>(nameForLog.size()),
                   nameForLog.data(), text.size());
        return std::nullopt;
    }
    return document;
}

const Json* findMember(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto exact = object.find(name);
    if (exact != object.end()) {
        return &*exact;
    }
    // Reached only without an exact match. Members are stored sorted by key, so of several other
    // spellings the first in byte order wins: a search for "myrank" prefers "MyRank" to "myRank".
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (equalsIgnoringAsciiCase(member.key(), name)) {
            return &*member;
        }
    }
    return nullptr;
}

std::string jsonText(const Json& value, const std::string& fallback) {
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string&>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    // The parser stores non-negative integers as unsigned, and values above the signed 64-bit
    // maximum fit only this case.
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return RealText::shortest(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    default:
        return fallback;
    }
}

// A string does not reach the fallback even when it holds no number. The string "1e3" gives 1, as
// reading stops at the "e", while the number 1e3 is a real and gives 1000.
int jsonInt(const Json& value, int fallback) {
    switch (value.type()) {
    case Json::value_t::string:
        return leadingInt(value.get_ref<const std::string&>());
    case Json::value_t::number_integer:
        return clampToInt(static_cast<long double>(value.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
        return clampToInt(static_cast<long double>(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
        return clampToInt(static_cast<long double>(value.get<double>()));
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    default:
        return fallback;
    }
}

std::string memberText(const Json& object, std::string_view name, const std::string& fallback) {
    const Json* member = findMember(object, name);
    // A member that is present but null, an array or an object gives the fallback too, just like
    // an absent one.
    return member ? jsonText(*member, fallback) : fallback;
}

int memberInt(const Json& object, std::string_view name, int fallback) {
    const Json* member = findMember(object, name);
    return member ? jsonInt(*member, fallback) : fallback;
}

Json toJson(const Value& value) {
    switch (value.getType()) {
    case Value::Type::Boolean:
        return value.asBool();
    case Value::Type::Integer:
        return value.asLongLong();
    case Value::Type::Real:
        return value.asDouble();
    case Value::Type::String:
        return value.asString();
    case Value::Type::Vector: {
        // Starting from an explicit array, and below from an explicit object, makes an empty
        // container come out as [] or {}; a default-made Json would be null.
        Json array = Json::array();
        for (const Value& item : value.asValueVector()) {
            array.push_back(toJson(item));
        }
        return array;
    }
    case Value::Type::Map: {
        Json object = Json::object();
        for (const auto& [key, item] : value.asValueMap()) {
            object[key] = toJson(item);
        }
        return object;
    }
    case Value::Type::Null:
        break;
    }
    return nullptr;
}

} // namespace engine
