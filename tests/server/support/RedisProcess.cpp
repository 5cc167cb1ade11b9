/*
 * Finds redis-server, runs it as a child process on a loopback port and waits until it answers a
 * PING. Construction, and a later start(), go through launch(), which forks and then polls for
 * readiness; the process id is positive only while there is a child to signal or reap. The
 * constructor tries new ports until one works, whereas start() keeps the port so that settings
 * already handed out stay valid. One instance can be shared by the whole test run.
 */
#include "server/support/RedisProcess.h"

#include "server/RedisConnection.h"
#include "server/support/FreePort.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zerbtest {
namespace {

// Another process can take a port between its being picked and redis-server binding it, so a
// failed launch is retried on a new one.
constexpr int kLaunchAttempts = 5;
constexpr auto kReadyTimeout = std::chrono::seconds(5);

} // namespace

std::optional<std::filesystem::path> RedisProcess::findExecutable() {
    std::vector<std::filesystem::path> candidates = {"/usr/bin/redis-server"};
    if (const char* path = std::getenv("PATH")) {
        std::string folders = path;
        std::size_t start = 0;
        // The bound includes the end of the text so that the last folder is handled like the
        // others. In "/bin::/opt" the pieces are 0 to 4, an empty one at 5, which is skipped, and
        // 6 to 10; start then becomes 11 and the loop ends.
        while (start <= folders.size()) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            if (end > start) {
                candidates.push_back(std::filesystem::path(folders.substr(start, end - start)) /
                                     "redis-server");
            }
            start = end + 1;
        }
    }
    for (const std::filesystem::path& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

RedisProcess* RedisProcess::shared() {
    // The static is initialised once, even when threads call together, and a missing executable is
    // remembered as null. If the constructor throws, the next call tries again. At normal exit the
    // pointer's destructor stops the server.
    static const std::unique_ptr<RedisProcess> process = []() -> std::unique_ptr<RedisProcess> {
        const std::optional<std::filesystem::path> executable = findExecutable();
        return executable ? std::make_unique<RedisProcess>(*executable) : nullptr;
    }();
    return process.get();
}

RedisProcess::RedisProcess(const std::filesystem::path& executable, std::vector<std::string> extraArguments)
    : m_executable(executable), m_extraArguments(std::move(extraArguments)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zerb-redis-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so the pattern holds the real
    // folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder for redis-server");
    }
    m_folder = pattern;
    for (int attempt = 0; attempt < kLaunchAttempts; ++attempt) {
        m_port = freeLoopbackPort();
        if (launch()) {
            return;
        }
    }
    std::filesystem::remove_all(m_folder);
    throw std::runtime_error("redis-server did not start; see its log in " + m_folder.string());
}

RedisProcess::~RedisProcess() {
    stop();
    // With an error code the removal reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void RedisProcess::stop() {
    if (m_pid > 0) {
        // A paused server would never see the SIGTERM.
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGTERM);
        // Waits for the exit and reaps the child, so it leaves no zombie and is gone before
        // start() launches a successor.
        waitpid(m_pid, nullptr, 0);
        // Makes a second stop() do nothing and keeps later signals from reaching an unrelated
        // process that was given the same id.
        m_pid = -1;
    }
}

// Call stop() first: launch() overwrites the process id, and a server still running would no
// longer be tracked.
void RedisProcess::start() {
    if (!launch()) {
        throw std::runtime_error("redis-server did not start again on port " + std::to_string(m_port));
    }
}

void RedisProcess::signal(int signal) const {
    // The check matters because kill() with -1 addresses every process the user may signal.
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

ranking::RedisSettings RedisProcess::settings(const std::string& keyPrefix) const {
    ranking::RedisSettings settings;
    settings.host = "127.0.0.1";
    settings.port = m_port;
    settings.keyPrefix = keyPrefix;
    settings.timeout = std::chrono::milliseconds(1000);
    return settings;
}

bool RedisProcess::launch() {
    const std::string port = std::to_string(m_port);
    const std::string logFile = (m_folder / "redis.log").string();
    std::vector<std::string> arguments = {m_executable.string(),
                                          "--port",
                                          port,
                                          "--bind",
                                          "127.0.0.1",
                                          "--save",
                                          "",
                                          "--appendonly",
                                          "no",
                                          "--dir",
                                          m_folder.string(),
                                          "--logfile",
                                          logFile,
                                          "--daemonize",
                                          "no"};
    arguments.insert(arguments.end(), m_extraArguments.begin(), m_extraArguments.end());
    // The pointers refer into the strings of `arguments`, which must not change from here until
    // execv. The array is built before the fork, and execv needs the null at its end.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // The server must not outlive a test process that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the test process; the parent then sees the child gone in waitUntilReady().
        _exit(127);
    }
    m_pid = pid;
    if (waitUntilReady()) {
        return true;
    }
    // Ends a server that is running but did not answer in time. If it had already exited, the id
    // is -1 and this does nothing.
    stop();
    return false;
}

bool RedisProcess::waitUntilReady() {
    const auto deadline = std::chrono::steady_clock::now() + kReadyTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG returns 0 at once while the child runs, and its id once it has exited. This also
        // reaps it, so the id must not be used again.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            // It exited, most likely because another process took the port meanwhile.
            m_pid = -1;
            return false;
        }
        try {
            // A new connection for each try: while the server is still starting, connecting fails
            // and the loop sleeps 5 ms before the next attempt. PING touches no key, so the prefix
            // can be empty.
            ranking::RedisConnection connection(settings(""));
            connection.command({"PING"});
            return true;
        } catch (const ranking::RedisConnectionLost&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } catch (const ranking::StoreError&) {
            // An error answer (it wants a password) still means it is up.
            return true;
        }
    }
    return false;
}

} // namespace zerbtest
