/*
 * Tests the Redis ranking store, alone and behind a server, against a Redis process that the test
 * can stop, pause and restart. One group covers trouble: start-up without Redis, an outage, a
 * stall and reward claims left open by a dead server. The other fixes the key layout, the login
 * and the handling of hostile text. Where the stored form matters, a plain Redis connection reads
 * or writes the keys directly, past the store.
 */
#include "server/RedisRankingStore.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerHarness.h"

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <signal.h>

#include <ctime>
#include <mutex>
#include <thread>

using namespace zerbtest;

namespace {

class RedisStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::filesystem::path> executable = RedisProcess::findExecutable();
        if (!executable) {
            GTEST_SKIP()
                << "redis-server is not installed (looked in /usr/bin and PATH); the Redis store is not "
                   "tested. Install the redis-server package to run these cases.";
        }
        // A server of its own: these tests stop it.
        m_redis = std::make_unique<RedisProcess>(*executable);
    }

    // Created anew for each test, so stopping it or counting its keys affects no other test.
    std::unique_ptr<RedisProcess> m_redis;
};

} // namespace

TEST_F(RedisStoreTest, AnUnreachableRedisFailsAtStartWithAStoreError) {
    ranking::RedisSettings settings = m_redis->settings("x:");
    m_redis->stop();
    EXPECT_THROW(ranking::RedisRankingStore store(settings), ranking::StoreError);
}

TEST_F(RedisStoreTest, WhileRedisIsDownRequestsGet503AndAfterARestartTheyWorkAgain) {
    ranking::RedisRankingStore store(m_redis->settings("outage:"));
    ServerHarness server(store);
    // Several idle connections in the pool, all of which the restart will break.
    {
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (int i = 0; i < 4; ++i) {
            clients.push_back(server.newClient());
        }
        std::vector<std::thread> threads;
        for (auto& client : clients) {
            threads.emplace_back([&client] {
                client->Post(ServerHarness::kRanking, "uid=0", "application/x-www-form-urlencoded");
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    const std::string id = server.registerPlayer("Ann");

    m_redis->stop();
    for (const char* path :
         {ServerHarness::kRegistration, ServerHarness::kRanking, ServerHarness::kCheckReward}) {
        // Registration reads a name while the other two paths read a uid, so each request is well
        // formed and the 503 comes from the outage, not from a bad form.
        const Reply reply =
            server.post(path, std::string(path) == ServerHarness::kRegistration ? "name=x" : "uid=" + id);
        EXPECT_EQ(reply.status, 503) << path;
        EXPECT_TRUE(reply.body.starts_with("error: ")) << reply.body;
    }
    EXPECT_EQ(server.post(ServerHarness::kSendScore, "userid=" + id + "&high=5").status, 503);

    // Redis comes back empty (it keeps nothing on disk in this test); every stale connection is
    // replaced without the game seeing an error.
    m_redis->start();
    // Registrations go one after another, and more of them than there were clients above, to give
    // stale connections a chance to be picked up. An empty id would mean that the outage reached
    // the player.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(server.registerPlayer("Bob" + std::to_string(i)).empty());
    }
    // Ann was registered before the restart and is gone with the old data, so the six Bobs are all
    // there is.
    EXPECT_EQ(store.statistics().players, 6);
}

TEST_F(RedisStoreTest, ScoresAndRankingsAnswer503WhileRedisStallsAndWorkAgainOnceItGoesOn) {
    ranking::RedisRankingStore store(m_redis->settings("stall:"));
    ServerHarness server(store);
    const std::string id = server.addPlayerWithScore("Ann", 10);
    // Shows that rankings work before the stall, so that the 503 below can be put down to the
    // pause.
    ASSERT_EQ(server.post(ServerHarness::kRanking, "uid=" + id).status, 200);

    // Past the time-out (1 s here) the server gives up on the stalled connection: it cannot tell
    // whether the score was kept, so it says to try again.
    m_redis->signal(SIGSTOP);
    const Reply stalledScore = server.post(ServerHarness::kSendScore, "userid=" + id + "&high=20");
    const Reply stalledRanking = server.post(ServerHarness::kRanking, "uid=" + id);
    // Redis is resumed before the answers are checked, and it may now still run the score of 20
    // that was waiting in its socket.
    m_redis->signal(SIGCONT);
    EXPECT_EQ(stalledScore.status, 503) << stalledScore.body;
    EXPECT_EQ(stalledRanking.status, 503) << stalledRanking.body;

    // 30 beats both 10 and 20, so the expected best is the same whether or not the stalled score
    // was kept.
    EXPECT_EQ(server.post(ServerHarness::kSendScore, "userid=" + id + "&high=30").body, "OK");
    // The top list that the stall held up is still being rebuilt for a moment, and is sent
    // meanwhile.
    Reply ranking;
    // Polls up to 40 times, 100 ms apart, about 4 seconds of waiting. Every answer on the way must
    // be 200 even if its list is still the old one.
    for (int attempt = 0; attempt < 40 && ranking.body.find(R"("score":"30")") == std::string::npos;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ranking = server.post(ServerHarness::kRanking, "uid=" + id);
        EXPECT_EQ(ranking.status, 200) << ranking.body;
    }
    EXPECT_NE(ranking.body.find(R"("score":"30")"), std::string::npos) << ranking.body;
}

TEST_F(RedisStoreTest, AClaimLeftOpenIsQueuedAgainOnceHoweverManyServersSweepAtOnce) {
    ranking::RedisSettings settings = m_redis->settings("sweep:");
    // The claim below is 60 seconds old, well past this 1 second, so it is already due when the
    // stores start.
    settings.rewardClaimTimeout = std::chrono::seconds(1);
    ranking::RedisConnection redis(settings);
    // 500 coins claimed a minute ago by a check whose server died before it could settle it.
    redis.command({"SET", "sweep:reward-claim:feed", "500"});
    redis.command({"ZADD", "sweep:reward-claims", std::to_string(std::time(nullptr) - 60), "42 feed"});

    // Each store sweeps as it starts.
    std::mutex startedMutex;
    std::vector<std::unique_ptr<ranking::RedisRankingStore>> started;
    std::vector<std::thread> starting;
    for (int i = 0; i < 8; ++i) {
        starting.emplace_back([&] {
            auto store = std::make_unique<ranking::RedisRankingStore>(settings);
            // The lock covers just the push into the shared vector. The stores are built before it
            // is taken, so their first sweeps can overlap.
            std::lock_guard lock(startedMutex);
            started.push_back(std::move(store));
        });
    }
    for (std::thread& thread : starting) {
        thread.join();
    }
    // Waits up to 250 * 20 ms = 5 seconds for the open claim to leave the set, since the stores
    // may finish their sweep after the constructors return.
    for (int attempt = 0; attempt < 250 && redis.command({"ZCARD", "sweep:reward-claims"})->integer > 0;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The claim's key stays behind with this mark in place of the amount.
    EXPECT_EQ(redis.command({"GET", "sweep:reward-claim:feed"})->str, std::string("cancelled"));
    // Two different stores ask in turn. Coins queued twice would show up either as more than 500
    // here or as something other than 0 in the next check.
    EXPECT_EQ(started[0]->takeRewards("42"), 500);
    EXPECT_EQ(started[1]->takeRewards("42"), 0);
}

TEST_F(RedisStoreTest, KeysFollowTheDocumentedLayoutInTheChosenDatabase) {
    ranking::RedisSettings settings = m_redis->settings("layout:");
    settings.database = 2;
    ranking::RedisRankingStore store(settings);
    ASSERT_TRUE(store.addPlayer("42", "Ann"));
    // A taken id is refused and the first name stays, as the check for "Ann" below confirms.
    ASSERT_FALSE(store.addPlayer("42", "Impostor"));
    ASSERT_EQ(store.submitScore("42", 700), ranking::ScoreUpdate::Raised);
    ASSERT_TRUE(store.grantReward("42", 3));

    // The prefix is empty here, so the keys below are written out in full exactly as Redis holds
    // them.
    ranking::RedisSettings checking = m_redis->settings("");
    checking.database = 2;
    ranking::RedisConnection redis(checking);
    // Reads the reply as text, so it suits commands that answer with a string; ZSCORE and the
    // counter come back as "700" and "1".
    const auto text = [&](const std::vector<std::string_view>& command) {
        const ranking::RedisReply reply = redis.command(command);
        return std::string(reply->str, reply->len);
    };
    EXPECT_EQ(text({"HGET", "layout:player:42", "name"}), "Ann");
    EXPECT_EQ(text({"GET", "layout:players"}), "1");
    EXPECT_EQ(text({"ZSCORE", "layout:ranking", "42"}), "700");
    EXPECT_EQ(text({"LINDEX", "layout:rewards:42", "0"}), "3");

    ranking::RedisConnection databaseZero(m_redis->settings(""));
    // Nothing may land in database 0, which would happen if a connection of the store skipped
    // choosing its database.
    EXPECT_EQ(databaseZero.command({"DBSIZE"})->integer, 0);
}

TEST_F(RedisStoreTest, LogsInWithThePasswordItIsGiven) {
    const std::optional<std::filesystem::path> executable = RedisProcess::findExecutable();
    // A second Redis process that demands a password; the fixture's own one does not.
    RedisProcess guarded(*executable, {"--requirepass", "test-only-password"});
    ranking::RedisSettings settings = guarded.settings("auth:");
    // Both a missing and a wrong password must already fail in the constructor, not at the first
    // command.
    EXPECT_THROW(ranking::RedisRankingStore store(settings), ranking::StoreError);
    settings.password = "wrong";
    EXPECT_THROW(ranking::RedisRankingStore store(settings), ranking::StoreError);
    settings.password = "test-only-password";
    ranking::RedisRankingStore store(settings);
    EXPECT_TRUE(store.addPlayer("1", "Ann"));
}

TEST_F(RedisStoreTest, ValuesNeverTurnIntoCommandsOrOtherKeys) {
    ranking::RedisRankingStore store(m_redis->settings("inject:"));
    // Combines two tricks: line breaks that spell out a FLUSHALL in the Redis protocol, and quotes
    // that would end a string in a Lua script and call FLUSHALL from there.
    const std::string hostile = "x\r\n*1\r\n$8\r\nFLUSHALL\r\n' .. redis.call('FLUSHALL') .. '";
    ASSERT_TRUE(store.addPlayer("7", hostile));
    ASSERT_EQ(store.submitScore("7", 1), ranking::ScoreUpdate::Raised);
    // If the id were split at the space, it would turn into player 7 plus a second key. Taken
    // whole, it belongs to nobody, so the score of 5 is refused.
    ASSERT_EQ(store.submitScore("7 inject:player:7", 5), ranking::ScoreUpdate::UnknownPlayer);
    const std::vector<ranking::ScoreEntry> top = store.topScores(10);
    ASSERT_EQ(top.size(), 1u);
    // The name comes back byte for byte, and the count of one player below shows that no FLUSHALL
    // ran.
    EXPECT_EQ(top[0].name, hostile);
    EXPECT_EQ(store.statistics().players, 1);
}
