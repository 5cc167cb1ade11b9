#include "server/CommandLine.h"
#include "server/OperatorCommands.h"
#include "server/RankingHttpServer.h"
#include "server/RankingService.h"
#include "server/RequestLog.h"
#include "server/StoreFactory.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <iostream>
#include <thread>

using namespace ranking;

namespace {

/// Serves until SIGINT or SIGTERM. The signals are blocked in every thread and awaited by one
/// watcher thread, so that stopping the server happens in ordinary code rather than in a signal
/// handler, where almost nothing is allowed.
int serve(const CommandLine& line) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);

    // Every open connection takes a file descriptor; the usual soft limit of 1024 would refuse
    // connections long before the server's own limits do.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    RequestLog log;
    std::unique_ptr<RankingStore> store = openStore(line.store);
    RankingService service(*store, line.rankingSize);
    RankingHttpServer server(service, log, line.http);
    const int port = server.bind(line.host, line.port);
    log.write("listening on " + line.host + ":" + std::to_string(port) + ", " + describeStore(line.store) +
              ", " + std::to_string(line.http.threads) + " network threads, " +
              std::to_string(line.http.storeThreads) + " store threads");

    std::atomic<bool> signalled{false};
    std::thread watcher([&] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        signalled = true;
        server.stop();
    });
    server.run();
    if (!signalled) {
        // run() ended on its own; wake the watcher with one of the signals it waits for.
        pthread_kill(watcher.native_handle(), SIGTERM); // NOLINT(bugprone-bad-signal-to-kill-thread)
    }
    watcher.join();
    log.write("stopped");
    return 0;
}

int runCommand(const CommandLine& line) {
    switch (line.command) {
    case CommandLine::Command::Help:
        std::cout << usageText();
        return 0;
    case CommandLine::Command::Serve:
        return serve(line);
    case CommandLine::Command::Grant: {
        std::unique_ptr<RankingStore> store = openStore(line.store);
        return runGrant(*store, line.userId, line.coins, std::cout, std::cerr);
    }
    case CommandLine::Command::Top: {
        std::unique_ptr<RankingStore> store = openStore(line.store);
        return runTop(*store, line.limit, line.showIds, std::cout);
    }
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandLineError& error) {
        std::cerr << "zerb-ranking-server: " << error.what() << "\nTry zerb-ranking-server --help\n";
        return 2;
    }
    try {
        return runCommand(line);
    } catch (const std::exception& error) {
        std::cerr << "zerb-ranking-server: " << error.what() << "\n";
        return 1;
    }
}
