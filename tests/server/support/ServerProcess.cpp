/*
 * Runs the server as a child process whose error output goes to a log file, and learns the port
 * the system picked by polling that file for the listening line. The constructor returns only once
 * the port is known, and throws otherwise. A positive m_pid means there is still a child to stop;
 * each place that reaps it sets m_pid to -1, so the destructor does not wait for it again.
 */
#include "server/support/ServerProcess.h"

#include "server/support/StoreTest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zerbtest {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments)
    : m_logFile(makeTemporaryFolder() / "server.log") {
    std::vector<std::string> command = {
        ZERB_SERVER_EXECUTABLE, "serve", "--host", "127.0.0.1", "--port", "0"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of command, so command must stay unchanged until execv
    // has used them.
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot fork the server");
    }
    if (m_pid == 0) {
        // The setting survives execv, so the kernel kills the server when the test process dies
        // without running destructors.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int logFile = open(m_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(logFile, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream buffers
        // inherited from the test process.
        _exit(127);
    }
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+),)");
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string text = log();
        if (std::regex_search(text, match, listening)) {
            m_port = std::stoi(match[1]);
            return;
        }
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("the server exited at start: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A throwing constructor runs no destructor, so the child has to be ended here.
    signalAndWait(SIGKILL);
    throw std::runtime_error("the server did not start listening: " + log());
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0) {
        signalAndWait(SIGTERM);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_logFile.parent_path(), ignored);
}

int ServerProcess::signalAndWait(int signal) {
    int status = 0;
    if (m_pid > 0) {
        kill(m_pid, signal);
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    return status;
}

long ServerProcess::residentKiB() const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

std::string ServerProcess::log() const {
    std::ifstream file(m_logFile);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace zerbtest
