#include "server/RedisRankingStore.h"
#include "server/support/RawConnection.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

using namespace zerbtest;

namespace {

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
    // given up on it (its time-out is 2 s): the server cannot know whether the coins were taken.
    redis.signal(SIGSTOP);
    std::string stalled;
    std::thread check([&] { stalled = checkReward(server, "4821733190456611023"); });
    std::this_thread::sleep_for(std::chrono::seconds(5));
    redis.signal(SIGCONT);
    check.join();
    EXPECT_EQ(stalled, "HTTP/1.1 503 Service Unavailable");

    // The coins are paid by a later check, and by one only.
    std::string paid;
    for (int attempt = 0; attempt < 50 && (paid.empty() || paid == "0"); ++attempt) {
        paid = checkReward(server, "4821733190456611023");
        if (paid == "0") {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_EQ(paid, "500");
    EXPECT_EQ(checkReward(server, "4821733190456611023"), "0");
    EXPECT_EQ(store.takeRewards("4821733190456611023"), 0);
}
