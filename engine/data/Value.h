#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

/// A variant value as read from property lists: nothing, boolean, integer, real, text, array or
/// dictionary, with the conversions games expect (see the `as…` functions).
class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool value) : m_data(value) {}
    Value(int value) : m_data(static_cast<long long>(value)) {}
    Value(long long value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(float value) : m_data(static_cast<double>(value)) {}
    Value(const char* value) : m_data(std::string(value)) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(ValueVector value) : m_data(std::move(value)) {}
    Value(ValueMap value) : m_data(std::move(value)) {}

    Type getType() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    /// Integers as they are; reals truncated towards zero; texts by their leading digits
    /// ("12abc" → 12, "abc" → 0, optional sign); booleans 0 / 1; anything else 0.
    int asInt() const;
    long long asLongLong() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    /// Numbers as they are; texts by their leading number ("1.5x" → 1.5); booleans 0 / 1.
    double asDouble() const;
    /// Non-zero numbers and the texts "true", "yes" and non-zero numbers are true.
    bool asBool() const;
    /// Texts as they are; numbers in decimal; booleans "true" / "false"; containers "".
    std::string asString() const;
    /// The array, or an empty one for any other type.
    const ValueVector& asValueVector() const;
    /// The dictionary, or an empty one for any other type.
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const { return m_data == other.m_data; }

private:
    std::variant<std::monostate, bool, long long, double, std::string, ValueVector, ValueMap> m_data;
};

/// The value under `key`, or a null value when the dictionary has none.
const Value& valueAt(const ValueMap& map, const std::string& key);

} // namespace engine
