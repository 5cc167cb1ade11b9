#include "engine/storage/KeyValueStore.h"
#include "game/store/FreshSaveState.h"
#include "game/store/PlayerSettings.h"
#include "game/store/SaveKeys.h"
#include "host/desktop/WindowSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// The `zerb` executable in a window of SDL's dummy video driver, its log read from a pipe;
/// `options` are added to its command line.
class GameProcess {
public:
    explicit GameProcess(const std::string& dataDir, const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments{
            ZERB_EXECUTABLE, "--data-dir",         dataDir,     "--name", "tester",
            "--server",      "http://127.0.0.1:1", "--software"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(pipeEnds[1], STDERR_FILENO);
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The dummy driver's window never has the keyboard focus, without which SDL holds
            // back a pad's events.
            setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
            execv(ZERB_EXECUTABLE, argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        m_log = pipeEnds[0];
    }
    ~GameProcess() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_log >= 0) {
            close(m_log);
        }
    }

    /// Reads the log until it holds `text`; false after `limit` or when the log ends.
    bool waitForLog(const std::string& text, std::chrono::milliseconds limit) {
        Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (!readLog(100)) {
                return false;
            }
            if (m_text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// The exit status after `signal`, or −1 when the process is still running after `limit`.
    int stopWith(int signal, std::chrono::milliseconds limit) {
        kill(m_pid, signal);
        return waitForExit(limit);
    }

    /// The exit status, or −1 when the process is still running after `limit`.
    int waitForExit(std::chrono::milliseconds limit) {
        Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                readLog(0);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            // Keep the pipe empty so that the game never waits to write its log.
            readLog(10);
        }
        return -1;
    }

    const std::string& getLog() const { return m_text; }

private:
    /// Appends what the log holds after waiting up to `waitMs` for it; false once it has ended.
    bool readLog(int waitMs) {
        pollfd readable{m_log, POLLIN, 0};
        if (poll(&readable, 1, waitMs) <= 0) {
            return true;
        }
        char buffer[4096];
        ssize_t count = read(m_log, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_text.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t m_pid = -1;
    int m_log = -1;
    bool m_exited = false;
    std::string m_text;
};

} // namespace

TEST(GameProcess, TerminationSignalsEndARunningGameAtOnceWithItsSavedStateIntact) {
    for (int signal : {SIGTERM, SIGINT}) {
        FreshSaveState folder;
        SaveKeys::coinBalance.write(1234);
        SaveKeys::helpFinished.write(1);
        engine::KeyValueStore::instance().close();

        GameProcess game(folder.getFolder());
        ASSERT_TRUE(game.waitForLog("registering the player", std::chrono::seconds(30))) << game.getLog();
        // A game that asked instead would run on forever; the bound only tells that from a busy
        // machine (the game ends within tens of milliseconds when the machine is quiet).
        EXPECT_EQ(game.stopWith(signal, std::chrono::seconds(15)), 0)
            << "signal " << signal << " ends the game\n"
            << game.getLog();
        EXPECT_NE(game.getLog().find("the system asks the game to end"), std::string::npos) << game.getLog();

        EXPECT_FALSE(std::filesystem::exists(folder.getStorePath() + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(folder.getStorePath() + "-wal")) << "the store was closed";
        engine::KeyValueStore::instance().open(folder.getStorePath());
        EXPECT_EQ(SaveKeys::coinBalance.read(), 1234);
        EXPECT_EQ(SaveKeys::helpFinished.read(), 1);
        for (const auto& entry : std::filesystem::directory_iterator(folder.getFolder())) {
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
        }
    }
}

TEST(GameProcess, TheWindowsPlaceAndTheSoundLevelsSurviveRestarts) {
    FreshSaveState folder;
    WindowSettings::save({30, 20, 700, 400, false});
    PlayerSettings::musicLevel.write(4);
    engine::KeyValueStore::instance().close();

    for (int run = 0; run < 2; ++run) {
        GameProcess game(folder.getFolder());
        ASSERT_TRUE(game.waitForLog("registering the player", std::chrono::seconds(30))) << game.getLog();
        EXPECT_NE(game.getLog().find("window 700 x 400"), std::string::npos) << "run " << run << "\n"
                                                                             << game.getLog();
        EXPECT_EQ(game.stopWith(SIGTERM, std::chrono::seconds(15)), 0);
    }
    engine::KeyValueStore::instance().open(folder.getStorePath());
    std::optional<engine::WindowPlacement> kept = WindowSettings::load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, 30);
    EXPECT_EQ(kept->y, 20);
    EXPECT_EQ(kept->width, 700);
    EXPECT_EQ(kept->height, 400);
    EXPECT_EQ(PlayerSettings::musicLevel.read(), 4);
}

TEST(GameProcess, AWindowPlaysTheScriptsPadLinesThroughAVirtualGamepad) {
    FreshSaveState folder;
    engine::KeyValueStore::instance().close();
    std::string script = folder.getFolder() + "/pad.jsonl";
    // On the title, B asks whether to quit and A says yes.
    std::ofstream(script) << "{\"frame\":60,\"pad\":\"pressed\",\"button\":\"b\"}\n"
                             "{\"frame\":64,\"pad\":\"released\",\"button\":\"b\"}\n"
                             "{\"frame\":120,\"pad\":\"pressed\",\"button\":\"a\"}\n"
                             "{\"frame\":124,\"pad\":\"released\",\"button\":\"a\"}\n";
    std::string dump = folder.getFolder() + "/dump.json";
    GameProcess game(folder.getFolder(), {"--input", script, "--dump", dump});
    EXPECT_EQ(game.waitForExit(std::chrono::seconds(30)), 0) << game.getLog();
    EXPECT_NE(game.getLog().find("game controller connected: Zerb scripted pad"), std::string::npos)
        << "SDL reported the pad to the game\n"
        << game.getLog();
    EXPECT_TRUE(std::filesystem::exists(dump)) << "the game quit as asked, not by a signal";
}
