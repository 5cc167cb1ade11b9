/*
 * The public functions wrap their variable arguments and pass them to write, which drops lines
 * below the minimum level, formats the rest and hands the text to the sink or to stderr. The sink
 * and level are process-wide.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine::log {
namespace {

Sink& currentSink() {
    // A function-local static is built on first use, so logging also works during the static
    // initialisation of other files.
    static Sink sink;
    return sink;
}

Level& minimumLevel() {
    static Level level = Level::Debug;
    return level;
}

char levelLetter(Level level) {
    switch (level) {
    case Level::Debug:
        return 'D';
    case Level::Info:
        return 'I';
    case Level::Warning:
        return 'W';
    case Level::Error:
        return 'E';
    }
    return '?';
}

void write(Level level, const char* tag, const char* format, va_list args) {
    if (level < minimumLevel()) {
        return;
    }
    va_list copy;
    // Measuring consumes a va_list, so it runs on a copy and leaves args for the real formatting.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error leaves the text empty, but a line is still written.
    if (length > 0) {
        // One extra byte holds the terminator: "abc" has length 3 and needs 4.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    if (currentSink()) {
        currentSink()(level, tag, text);
    } else {
        std::fprintf(stderr, "[%c] %s: %s\n", levelLetter(level), tag, text.c_str());
    }
}

} // namespace

void setSink(Sink sink) {
    currentSink() = std::move(sink);
}
void setMinimumLevel(Level level) {
    minimumLevel() = level;
}

#define ZERB_LOG_FUNCTION(name, level)                                                                       \
    void name(const char* tag, const char* format, ...) {                                                    \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        write(level, tag, format, args);                                                                     \
        va_end(args);                                                                                        \
    }

ZERB_LOG_FUNCTION(debug, Level::Debug)
ZERB_LOG_FUNCTION(info, Level::Info)
ZERB_LOG_FUNCTION(warn, Level::Warning)
ZERB_LOG_FUNCTION(error, Level::Error)

} // namespace engine::log
