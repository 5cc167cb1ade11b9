#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ranking {

/// The longest name the ranking keeps, in Unicode code points.
inline constexpr std::size_t kPlayerNameMaxCodePoints = 32;

/// Turns the name a player submitted into the name the ranking shows. Returns nullopt when `raw` is
/// not valid UTF-8 (overlong forms, surrogates and code points above U+10FFFF count as invalid).
/// Otherwise removes control characters (U+0000 to U+001F, U+007F to U+009F), which would break
/// the one-line rows of the ranking board, and keeps at most kPlayerNameMaxCodePoints code points.
/// An empty result is a valid name.
std::optional<std::string> sanitizePlayerName(std::string_view raw);

} // namespace ranking
