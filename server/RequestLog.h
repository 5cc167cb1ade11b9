#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace ranking {

/// The server's log: one line per event, each prefixed with the UTC time. Safe to write from any
/// thread; lines never interleave. What callers write must already be free of user ids (see
/// maskUserId) and of control characters.
class RequestLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    /// Writes to standard error from a thread of its own, many lines at a time, so that a busy
    /// server spends one system call on a batch of lines rather than one on each. Lines are out
    /// within a few milliseconds, and all of them when the log is destroyed.
    RequestLog();
    /// Hands every line, without a line break, to `sink` at once (tests collect them).
    explicit RequestLog(Sink sink);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void write(std::string_view text);

private:
    void writeLoop();

    std::mutex m_mutex;
    Sink m_sink;
    /// Lines waiting for the writing thread, each ending in a line break.
    std::string m_pending;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace ranking
