#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zerbtest {

/// The server executable running as a process of its own on a free loopback port, as operators
/// run it, for tests that need to kill it or to load it with many connections. Its log goes to
/// a file. It is stopped (SIGTERM) when the object goes away, and killed with the test process.
class ServerProcess {
public:
    /// Starts `zerb-ranking-server serve` with `arguments` (a store and any options; --host and
    /// --port are added) and waits until it listens. Throws std::runtime_error when it does not.
    explicit ServerProcess(const std::vector<std::string>& arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    /// Resident memory in KiB, from /proc.
    long residentKiB() const;
    /// Sends `signal` and waits for the process to end; returns its wait status.
    int signalAndWait(int signal);
    /// What it has logged so far.
    std::string log() const;

private:
    std::filesystem::path m_logFile;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace zerbtest
