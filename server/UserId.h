#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ranking {

/// Number of decimal digits of the ids this server issues.
inline constexpr std::size_t kUserIdDigits = 19;
/// Longest id the server looks up; anything longer is a malformed request.
inline constexpr std::size_t kUserIdMaxLength = 32;

/// A fresh user id: kUserIdDigits decimal digits from the kernel's cryptographic random source,
/// the first one never zero (the game treats "0" as "no id yet"). Ids act as the players'
/// credentials, so they must not be guessable. Throws std::system_error when the random source
/// fails.
std::string newUserId();

/// A fresh token of 32 hex digits from the same random source, for things that must never be
/// confused with one another (one reward check among all).
std::string newRandomToken();

/// True for 1 to kUserIdMaxLength ASCII digits: the only texts worth looking up as ids. The game
/// sends "0" before it has registered, which is well formed and simply unknown.
bool isWellFormedUserId(std::string_view text);

/// What logs and operator listings show instead of an id: its first four digits when the id is long
/// enough that they reveal little, then "***". Anything that is not a digit shows as "?", so that
/// what a client sends cannot forge log lines.
std::string maskUserId(std::string_view id);

} // namespace ranking
