// Keeps crowds of slow and silent clients on a server for the benchmark until it is stopped.
//   zerb-bench-crowd --port N [--slow N] [--silent N] [--seconds S]
#include "server/bench/ClientCrowd.h"

#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    CLI::App app{"Slow clients (a byte every 3 s) from 127.0.0.2 and silent ones from 127.0.0.3."};
    int port = 0;
    std::size_t slow = 1000;
    std::size_t silent = 1000;
    int seconds = 60;
    app.add_option("--port", port, "the server's loopback port")->required();
    app.add_option("--slow", slow, "slow clients");
    app.add_option("--silent", silent, "silent clients");
    app.add_option("--seconds", seconds, "how long to keep them");
    CLI11_PARSE(app, argc, argv);

    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    using ranking::bench::ClientCrowd;
    ClientCrowd slowCrowd(ClientCrowd::Kind::Slow, slow, port, "127.0.0.2");
    ClientCrowd silentCrowd(ClientCrowd::Kind::Silent, silent, port, "127.0.0.3");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        slowCrowd.step();
        silentCrowd.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::cout << "open at the end: " << slowCrowd.openConnections() << " slow, "
              << silentCrowd.openConnections() << " silent; the server cut slow ones "
              << slowCrowd.disconnections() << " times\n";
    return 0;
}
