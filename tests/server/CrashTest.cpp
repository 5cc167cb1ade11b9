#include "server/RedisRankingStore.h"
#include "server/SqliteRankingStore.h"
#include "server/support/RawConnection.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerProcess.h"
#include "server/support/StoreTest.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <map>
#include <regex>
#include <thread>

using namespace zerbtest;

namespace {

class CrashTest : public ::testing::TestWithParam<StoreKind> {};
INSTANTIATE_TEST_SUITE_P(Stores, CrashTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         storeKindName);

/// Sends one request over `connection` and returns the answer's body, or nullopt when no
/// complete answer came.
std::optional<std::string> exchange(RawConnection& connection, const std::string& path,
                                    const std::string& body) {
    if (!connection.send("POST " + path + " HTTP/1.1\r\nHost: zerb\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body)) {
        return std::nullopt;
    }
    const std::string answer = connection.receiveAnswer(5000);
    const std::size_t bodyStart = answer.find("\r\n\r\n");
    if (!answer.starts_with("HTTP/1.1 200") || bodyStart == std::string::npos) {
        return std::nullopt;
    }
    return answer.substr(bodyStart + 4);
}

} // namespace

TEST_P(CrashTest, EveryAcknowledgedScoreSurvivesTheServerBeingKilledMidWrite) {
    constexpr int kWriters = 8;
    constexpr int kPlayersPerWriter = 4;
    const std::filesystem::path folder = makeTemporaryFolder();
    std::vector<std::string> options;
    const std::string prefix = makeRedisPrefix("crash");
    if (GetParam() == StoreKind::Redis) {
        if (RedisProcess::shared() == nullptr) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        options = {"--redis", "127.0.0.1:" + std::to_string(RedisProcess::shared()->port()), "--redis-prefix",
                   prefix};
    } else {
        options = {"--sqlite", (folder / "ranking.db").string()};
    }
    auto server = std::make_unique<ServerProcess>(options);

    std::vector<std::string> ids;
    {
        RawConnection connection(server->port());
        for (int i = 0; i < kWriters * kPlayersPerWriter; ++i) {
            const std::optional<std::string> answer =
                exchange(connection, "/Zerb/registration.php", "name=P");
            ASSERT_TRUE(answer);
            ids.push_back(answer->substr(0, answer->find(',')));
        }
    }

    // Each writer raises its players' scores in turn and notes what was acknowledged.
    std::vector<std::map<std::string, int64_t>> acknowledged(kWriters);
    std::atomic<int> acknowledgements{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            RawConnection connection(server->port());
            for (int64_t score = 1;; ++score) {
                const std::string& id = ids[w * kPlayersPerWriter + score % kPlayersPerWriter];
                if (!exchange(connection, "/Zerb/sendscore.php",
                              "userid=" + id + "&high=" + std::to_string(score))) {
                    return;
                }
                acknowledged[w][id] = score;
                ++acknowledgements;
            }
        });
    }
    while (acknowledgements < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int status = server->signalAndWait(SIGKILL);
    for (std::thread& writer : writers) {
        writer.join();
    }
    ASSERT_TRUE(WIFSIGNALED(status));

    std::unique_ptr<ranking::RankingStore> store;
    if (GetParam() == StoreKind::Redis) {
        store = std::make_unique<ranking::RedisRankingStore>(RedisProcess::shared()->settings(prefix));
    } else {
        store = std::make_unique<ranking::SqliteRankingStore>((folder / "ranking.db").string());
    }
    std::map<std::string, int64_t> stored;
    for (const ranking::ScoreEntry& entry : store->topScores(ids.size())) {
        stored[entry.userId] = entry.score;
    }
    for (const auto& scores : acknowledged) {
        for (const auto& [id, score] : scores) {
            EXPECT_GE(stored[id], score) << "an acknowledged score was lost";
        }
    }
    store.reset();
    std::filesystem::remove_all(folder);
}
