/*
 * Puts the UTC time before each text and either hands the line to a sink on the caller's thread or
 * appends it to a shared buffer. A writing thread swaps that buffer out under the mutex and writes
 * it after letting go, so callers do not wait for the output.
 */
#include "server/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ranking {
namespace {

std::string utcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char withMilliseconds[48];
    std::snprintf(withMilliseconds, sizeof withMilliseconds, "%.*s.%03dZ", static_cast<int>(length), text,
                  static_cast<int>(milliseconds));
    return withMilliseconds;
}

} // namespace

// The thread runs as soon as it is constructed, so m_writer has to stay the last member: writeLoop
// uses the mutex and the buffer at once.
RequestLog::RequestLog() : m_writer([this] { writeLoop(); }) {}

RequestLog::RequestLog(Sink sink) : m_sink(std::move(sink)) {}

RequestLog::~RequestLog() {
    if (m_writer.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_writer.join();
    }
}

void RequestLog::write(std::string_view text) {
    std::string line = utcTimestamp();
    line += ' ';
    line += text;
    std::lock_guard lock(m_mutex);
    // The sink runs under the mutex, so it must not call write() on the same log, which would
    // deadlock.
    if (m_sink) {
        m_sink(line);
        return;
    }
    const bool wasEmpty = m_pending.empty();
    m_pending += line;
    m_pending += '\n';
    if (wasEmpty) {
        m_wake.notify_one();
    }
}

void RequestLog::writeLoop() {
    std::string batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            // An empty buffer here means the log is stopping; lines still pending are written
            // first.
            if (m_pending.empty()) {
                return;
            }
            batch.swap(m_pending);
        }
        std::fwrite(batch.data(), 1, batch.size(), stderr);
        batch.clear();
        // Lets lines gather while the last batch was written, without holding any up for long.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace ranking
