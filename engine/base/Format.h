#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>

namespace engine {

/// Formats `values` into `pattern` with {fmt}'s "{}" placeholders ("STAGE {}", "Score x{:.1f}").
/// The pattern is checked against the values' types when the call is compiled.
template <typename... Args>
std::string format(fmt::format_string<Args...> pattern, Args&&... values) {
    return fmt::format(pattern, std::forward<Args>(values)...);
}

} // namespace engine
