#include "engine/data/Value.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace engine {
namespace {

const ValueVector EMPTY_VECTOR;
const ValueMap EMPTY_MAP;
const Value NULL_VALUE;

/// Overlong digit runs saturate (strtoll clamps them) instead of wrapping.
long long leadingInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

long long truncateReal(double value) {
    if (std::isnan(value)) {
        return 0;
    }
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

int Value::asInt() const { return clampToInt(asLongLong()); }

double Value::asDouble() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Integer:
        return static_cast<double>(std::get<long long>(m_data));
    case Type::Real:
        return std::get<double>(m_data);
    case Type::String:
        return std::strtod(std::get<std::string>(m_data).c_str(), nullptr);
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
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(m_data));
        return buffer;
    }
    case Type::String:
        return std::get<std::string>(m_data);
    default:
        return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return getType() == Type::Vector ? std::get<ValueVector>(m_data) : EMPTY_VECTOR;
}

const ValueMap& Value::asValueMap() const { return getType() == Type::Map ? std::get<ValueMap>(m_data) : EMPTY_MAP; }

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? NULL_VALUE : it->second;
}

} // namespace engine
