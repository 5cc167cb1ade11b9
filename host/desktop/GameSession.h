#pragma once

#include "host/desktop/CommandLine.h"

/// One run of the game on the desktop: prepares the services the options ask for (resources,
/// data folder with the saved state and the notifications, random seed, ranking server), chooses
/// the desktop host, and runs the game in a window or headless.
class GameSession {
public:
    explicit GameSession(CommandLine options);

    /// The process exit code: 0 after a normal end, 1 when the game could not start (its
    /// resources not found, said on stderr).
    int run();

private:
    /// False when the game cannot run here.
    bool prepareServices();
    std::string notificationFile() const;
    int runInWindow();
    int runHeadless();

    CommandLine m_options;
};
