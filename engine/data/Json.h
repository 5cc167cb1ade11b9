#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Value;

/// JSON documents (layouts, server answers) are nlohmann::json values. Reading them through the
/// functions below never throws, whatever the document holds.
using Json = nlohmann::json;

/// Parses `text`; nothing (and one log line naming `nameForLog`) when it is not valid JSON.
std::optional<Json> parseJson(std::string_view text, std::string_view nameForLog);

/// The member `name` of `object`, matched without regard to ASCII letter case ("MyRank" finds
/// "myrank"); an exact match wins over other spellings. nullptr when absent or when `object` is
/// not an object. The pointer lives as long as `object` is not changed.
const Json* findMember(const Json& object, std::string_view name);

/// The value as text: strings as they are, integers in decimal, reals in their shortest form,
/// booleans "true" / "false"; `fallback` for null, arrays and objects.
std::string jsonText(const Json& value, const std::string& fallback = "");
/// The value as a 32-bit integer: integers as they are, reals truncated towards zero, strings by
/// their leading decimal number ("12abc" → 12, "abc" → 0), booleans 0 / 1; values outside the
/// 32-bit range are clamped; `fallback` for null, arrays and objects.
int jsonInt(const Json& value, int fallback = 0);

/// A property-list value as JSON: booleans, integers, reals and strings as themselves, vectors as
/// arrays, maps as objects (nested values likewise), the null value as null.
Json toJson(const Value& value);

/// `jsonText` / `jsonInt` of the member `name` (case-insensitive), or `fallback` when `object`
/// has no such member.
std::string memberText(const Json& object, std::string_view name, const std::string& fallback = "");
int memberInt(const Json& object, std::string_view name, int fallback = 0);

} // namespace engine
