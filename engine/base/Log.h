#pragma once

#include <functional>
#include <string>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

/// Receives every formatted line. The default sink writes "[D] tag: text" to stderr.
using Sink = std::function<void(Level, const std::string& tag, const std::string& text)>;

/// Replaces the sink (tests capture lines with it); an empty function restores the default.
void setSink(Sink sink);
/// Lines below this level are dropped before formatting. Default: Debug.
void setMinimumLevel(Level level);

/// printf-style formatting; every call writes exactly one line.
void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void info(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void warn(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void error(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace engine::log
