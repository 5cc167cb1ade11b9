#pragma once

#include "server/RedisSettings.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zerbtest {

/// A private redis-server for tests: its own free loopback port, its own temporary folder, no
/// persistence. It is stopped when the object goes away, and killed with the test process should
/// that die first.
class RedisProcess {
public:
    /// The redis-server executable, or nullopt when it is not installed.
    static std::optional<std::filesystem::path> findExecutable();

    /// One server for the whole test run, started on first use; nullptr when redis-server is not
    /// installed. Tests share it by giving their keys distinct prefixes.
    static RedisProcess* shared();

    /// Starts a server, with `extraArguments` added to its command line, and waits until it
    /// answers. Throws std::runtime_error when it cannot.
    explicit RedisProcess(const std::filesystem::path& executable,
                          std::vector<std::string> extraArguments = {});
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    void stop();
    /// Starts it again on the same port, empty.
    void start();

    /// Settings of a store on this server whose keys all begin with `keyPrefix`.
    ranking::RedisSettings settings(const std::string& keyPrefix) const;
    int port() const { return m_port; }
    /// Sends `signal` to the running server (SIGSTOP and SIGCONT pause and resume it).
    void signal(int signal) const;

private:
    bool launch();
    bool waitUntilReady();

    std::filesystem::path m_executable;
    std::vector<std::string> m_extraArguments;
    std::filesystem::path m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

} // namespace zerbtest
