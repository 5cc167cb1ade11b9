#include "server/RedisConnection.h"
#include "server/RedisRankingStore.h"
#include "server/support/RawConnection.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerProcess.h"

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <signal.h>

#include <thread>

using namespace zerbtest;

namespace {

constexpr const char* kPlayer = "4821733190456611023";

/// The body of a reward check's answer, or its status line when it is not 200.
std::string checkReward(const ServerProcess& server, const std::string& userId) {
    RawConnection connection(server.port());
    const std::string body = "uid=" + userId;
    connection.send("POST /Zerb/checkReward.php HTTP/1.1\r\nHost: zerb\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string answer = connection.receiveAnswer(15000);
    if (!answer.starts_with("HTTP/1.1 200")) {
        return answer.substr(0, answer.find("\r\n"));
    }
    return answer.substr(answer.find("\r\n\r\n") + 4);
}

/// Checks until a check pays something (the coins may come back a moment later) and returns what it
/// paid, or "0" after ten seconds. A check that answers 503 paid nothing and left the grant queued
/// for a later one, as a busy machine may make any check outlast the server's time-out.
std::string checkUntilPaid(const std::vector<const ServerProcess*>& servers, const std::string& userId) {
    const auto paidNothing = [](const std::string& answer) {
        return answer == "0" || answer == "HTTP/1.1 503 Service Unavailable";
    };
    std::string paid = "0";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int attempt = 0; std::chrono::steady_clock::now() < giveUp; ++attempt) {
        paid = checkReward(*servers[attempt % servers.size()], userId);
        if (!paidNothing(paid)) {
            return paid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return "0";
}

} // namespace

TEST(RewardStallTest, AGrantIsPaidExactlyOnceWhenRedisStallsPastTheTimeOutOfACheck) {
    const std::optional<std::filesystem::path> executable = RedisProcess::findExecutable();
    if (!executable) {
        GTEST_SKIP() << "redis-server is not installed";
    }
    RedisProcess redis(*executable);
    ranking::RedisRankingStore store(redis.settings("stall:"));
    ASSERT_TRUE(store.addPlayer("4821733190456611023", "Ann"));
    ASSERT_TRUE(store.grantReward("4821733190456611023", 500));
    const ServerProcess server(
        {"--redis", "127.0.0.1:" + std::to_string(redis.port()), "--redis-prefix", "stall:"});

    // The check reaches Redis while it is paused, and Redis runs it only after the server has
    // given up on it and answered: the server cannot know whether the coins were taken. Redis
    // resumes on that answer rather than after a fixed while, since the server may wait out two
    // time-outs of 2 s (it retries once on a new connection) and a loaded machine adds delay of its
    // own: Redis going on before the answer would let the check succeed.
    redis.signal(SIGSTOP);
    const std::string stalled = checkReward(server, "4821733190456611023");
    redis.signal(SIGCONT);
    EXPECT_EQ(stalled, "HTTP/1.1 503 Service Unavailable");

    // The coins are paid by a later check, and by one only.
    EXPECT_EQ(checkUntilPaid({&server}, "4821733190456611023"), "500");
    EXPECT_EQ(checkReward(server, "4821733190456611023"), "0");
    EXPECT_EQ(store.takeRewards("4821733190456611023"), 0);
}

TEST(RewardStallTest, AClaimLeftByAServerKilledDuringAStallIsPaidExactlyOnceAfterARestart) {
    const std::optional<std::filesystem::path> executable = RedisProcess::findExecutable();
    if (!executable) {
        GTEST_SKIP() << "redis-server is not installed";
    }
    RedisProcess redis(*executable);
    const ranking::RedisSettings settings = redis.settings("restart:");
    ranking::RedisRankingStore store(settings);
    ASSERT_TRUE(store.addPlayer(kPlayer, "Ann"));
    ASSERT_TRUE(store.grantReward(kPlayer, 500));
    const std::vector<std::string> options = {"--redis",
                                              "127.0.0.1:" + std::to_string(redis.port()),
                                              "--redis-prefix",
                                              "restart:",
                                              "--reward-claim-timeout",
                                              "2"};

    // The check reaches Redis while it is paused, and the server is killed before it gives up on
    // it (2 s), so it can never call the check off. Redis then runs the check: the coins sit in a
    // claim that nobody will settle. How soon the check gets to Redis depends on the machine's load,
    // so a kill that came too early (Redis got nothing and the coins are still queued) is tried
    // again, later each time.
    ranking::RedisConnection redisClient(settings);
    const auto openClaims = [&] { return redisClient.command({"ZCARD", "restart:reward-claims"})->integer; };
    for (const int killAfterMs : {300, 600, 1000, 1500}) {
        auto server = std::make_unique<ServerProcess>(options);
        redis.signal(SIGSTOP);
        std::thread check([&] {
            try {
                checkReward(*server, kPlayer);
            } catch (const std::runtime_error&) {
                // The server was killed before this check could connect.
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        server->signalAndWait(SIGKILL);
        check.join();
        redis.signal(SIGCONT);
        for (int attempt = 0; attempt < 100 && openClaims() == 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (openClaims() > 0) {
            break;
        }
    }
    ASSERT_EQ(openClaims(), 1) << "no killed server's check ever ran";
    EXPECT_EQ(store.takeRewards(kPlayer), 0) << "the coins are claimed, not queued";

    // Two servers start, as instances do after an outage, and both sweep: past the claim timeout
    // the claim is called off once and the coins are paid once.
    const ServerProcess first(options);
    const ServerProcess second(options);
    EXPECT_EQ(checkUntilPaid({&first, &second}, kPlayer), "500");
    // Later sweeps leave the settled claim alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_EQ(checkReward(first, kPlayer), "0");
    EXPECT_EQ(checkReward(second, kPlayer), "0");
    EXPECT_EQ(store.takeRewards(kPlayer), 0);
    EXPECT_EQ(openClaims(), 0);
}
