#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace ranking {

/// The server's log: one line per event, each prefixed with the UTC time. Safe to write from any
/// thread; lines never interleave. What callers write must already be free of user ids (see
/// maskUserId) and of control characters.
class RequestLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    /// Writes to standard error.
    RequestLog();
    /// Hands every line, without a line break, to `sink` (tests collect them).
    explicit RequestLog(Sink sink);

    void write(std::string_view text);

private:
    std::mutex m_mutex;
    Sink m_sink;
};

} // namespace ranking
