#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace zerbtest {

/// Collects the log lines written while it lives, from `minimum` up (the test main keeps only
/// warnings and errors), then gives the default sink and level back.
class LogCapture {
public:
    struct Line {
        engine::log::Level level;
        std::string tag;
        std::string text;
    };

    explicit LogCapture(engine::log::Level minimum = engine::log::Level::Warning) {
        engine::log::setMinimumLevel(minimum);
        engine::log::setSink(
            [this](engine::log::Level level, const std::string& tag, const std::string& text) {
                lines.push_back({level, tag, text});
            });
    }
    ~LogCapture() {
        engine::log::setSink({});
        engine::log::setMinimumLevel(engine::log::Level::Warning);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// How many lines contain `fragment`.
    size_t count(const std::string& fragment) const {
        size_t found = 0;
        for (const Line& line : lines) {
            found += line.text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return found;
    }

    std::vector<Line> lines;
};

} // namespace zerbtest
