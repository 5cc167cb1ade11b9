/*
 * Builds the whole line before taking the lock and holds the lock only while the sink runs. A sink
 * therefore needs no lock of its own, but must not call write on the same log, since the mutex is
 * not recursive.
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
    // Keeps the part below one second, padded to three digits when printed: 1234007 ms gives .007.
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

RequestLog::RequestLog()
    : RequestLog([](const std::string& line) {
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

RequestLog::RequestLog(Sink sink) : m_sink(std::move(sink)) {}

void RequestLog::write(std::string_view text) {
    std::string line = utcTimestamp();
    line += ' ';
    line += text;
    std::lock_guard lock(m_mutex);
    m_sink(line);
}

} // namespace ranking
