// Requests per second against the ranking server on loopback, over keep-alive connections, with
// the SQLite store, or with Redis when ZERB_BENCH_REDIS=HOST:PORT names a server to use (the
// benchmark writes under the key prefix "zerb-bench:").
#include "server/CommandLine.h"
#include "server/RankingHttpServer.h"
#include "server/RankingService.h"
#include "server/RequestLog.h"
#include "server/StoreFactory.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ranking;

namespace {

constexpr int kPlayers = 1000;

// The complete server inside the benchmark process, filled with kPlayers players through its own
// HTTP interface. The service is built on the store and the HTTP server on the service and the
// log, so the members are declared in that order and destroyed in reverse.
class BenchServer {
public:
    BenchServer() : m_log([](const std::string&) {}) {
        StoreChoice choice;
        if (const char* redis = std::getenv("ZERB_BENCH_REDIS")) {
            choice = parseCommandLine({"--redis", redis, "--redis-prefix", "zerb-bench:"}).store;
        } else {
            // The process id keeps simultaneous runs apart. With Redis the path stays empty, which
            // tells the destructor that there are no files to remove.
            m_databasePath = std::filesystem::temp_directory_path() /
                             ("zerb-server-bench-" + std::to_string(::getpid()) + ".db");
            choice.sqlitePath = m_databasePath.string();
        }
        m_store = openStore(choice);
        m_service = std::make_unique<RankingService>(*m_store, 100);
        m_server = std::make_unique<RankingHttpServer>(*m_service, m_log, HttpSettings{});
        // Port 0 lets the system choose a free port. Binding comes before the thread starts, so
        // that m_port is known when the first client is made.
        m_port = m_server->bind("127.0.0.1", 0);
        m_thread = std::thread([this] { m_server->run(); });

        httplib::Client client = newClient();
        for (int i = 0; i < kPlayers; ++i) {
            const auto answer = client.Post("/Zerb/registration.php", "name=bench" + std::to_string(i),
                                            "application/x-www-form-urlencoded");
            // The id is the part of the answer before the first comma.
            const std::string userId = answer->body.substr(0, answer->body.find(','));
            // 37 and 5000 share no factor, so the 1000 players get different scores from 0 to
            // 4999; player 200 gets 7400 % 5000 = 2400.
            client.Post("/Zerb/sendscore.php", "userid=" + userId + "&high=" + std::to_string(i * 37 % 5000),
                        "application/x-www-form-urlencoded");
            m_userIds.push_back(userId);
        }
    }

    ~BenchServer() {
        m_server->stop();
        // The thread must be joined before its member is destroyed, since destroying a joinable
        // std::thread ends the process.
        m_thread.join();
        if (!m_databasePath.empty()) {
            // SQLite keeps its write-ahead log and shared memory in files beside the database;
            // remove() accepts that one of them may not exist.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(m_databasePath.string() + suffix);
            }
        }
    }

    httplib::Client newClient() const {
        httplib::Client client("127.0.0.1", m_port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        return client;
    }

    const std::string& userId(int index) const {
        return m_userIds[static_cast<std::size_t>(index) % m_userIds.size()];
    }

private:
    RequestLog m_log;
    std::filesystem::path m_databasePath;
    std::unique_ptr<RankingStore> m_store;
    std::unique_ptr<RankingService> m_service;
    std::unique_ptr<RankingHttpServer> m_server;
    int m_port = 0;
    std::thread m_thread;
    std::vector<std::string> m_userIds;
};

BenchServer& benchServer() {
    // Built once by the first benchmark thread to arrive, while the others wait. This happens
    // ahead of the timed loop, so seeding is not measured.
    static BenchServer server;
    return server;
}

template <typename MakeRequest>
void postRepeatedly(benchmark::State& state, const char* path, MakeRequest makeRequest) {
    BenchServer& server = benchServer();
    httplib::Client client = server.newClient();
    // Spreads the threads over the players: 7919 % 1000 = 919, so thread 0 starts at player 0 and
    // thread 1 at player 919.
    int index = state.thread_index() * 7919;
    for (auto _ : state) {
        const auto answer =
            client.Post(path, makeRequest(server, index++), "application/x-www-form-urlencoded");
        if (!answer || answer->status != 200) {
            state.SkipWithError("request failed");
            // SkipWithError() marks the run as failed but does not leave the loop by itself.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SendScore(benchmark::State& state) {
    postRepeatedly(state, "/Zerb/sendscore.php", [](const BenchServer& server, int index) {
        // Each player cycles through six scores, for example 5, 1005 and so on up to 5005 for
        // player 5, so submissions fall both below and above the seeded score.
        return "userid=" + server.userId(index) + "&high=" + std::to_string(index % 6000);
    });
}

void BM_Ranking(benchmark::State& state) {
    postRepeatedly(state, "/Zerb/ranking_json.php",
                   [](const BenchServer& server, int index) { return "uid=" + server.userId(index); });
}

void BM_CheckReward(benchmark::State& state) {
    postRepeatedly(state, "/Zerb/checkReward.php",
                   [](const BenchServer& server, int index) { return "uid=" + server.userId(index); });
}

} // namespace

// Wall time is used because the client thread mostly waits for the server, which its own CPU time
// would not show.
BENCHMARK(BM_SendScore)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_Ranking)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_CheckReward)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
