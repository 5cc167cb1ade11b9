#include "server/bench/ClientCrowd.h"
#include "server/support/RawConnection.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerProcess.h"
#include "server/support/StoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace zerbtest;
using Clock = std::chrono::steady_clock;

namespace {

/// The server as a process of its own over either store, for clients that misbehave on purpose.
class HostileClientTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Redis && RedisProcess::shared() == nullptr) {
            GTEST_SKIP() << "redis-server is not installed; the Redis store is not tested.";
        }
        m_folder = makeTemporaryFolder();
    }
    void TearDown() override {
        m_server.reset();
        std::filesystem::remove_all(m_folder);
    }

    /// Starts the server with `options` on the test's store.
    ServerProcess& start(std::vector<std::string> options = {}) {
        if (GetParam() == StoreKind::Redis) {
            options.insert(options.end(),
                           {"--redis", "127.0.0.1:" + std::to_string(RedisProcess::shared()->port()),
                            "--redis-prefix", makeRedisPrefix("hostile")});
        } else {
            options.insert(options.end(), {"--sqlite", (m_folder / "ranking.db").string()});
        }
        m_server = std::make_unique<ServerProcess>(options);
        return *m_server;
    }

    /// A complete POST request with a form body.
    static std::string post(const std::string& path, const std::string& body,
                            const std::string& extraHeaders = "") {
        return "POST " + path + " HTTP/1.1\r\nHost: zerb\r\n" + extraHeaders +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<ServerProcess> m_server;
};
INSTANTIATE_TEST_SUITE_P(Stores, HostileClientTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         storeKindName);

constexpr const char* kRegistration = "/Zerb/registration.php";

std::string statusLineOf(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

} // namespace

TEST_P(HostileClientTest, OversizedBodiesAreRefusedWhateverTheirFramingBeforeTheyAreRead) {
    const ServerProcess& server = start();
    const struct {
        const char* what;
        std::string head;
        std::string body;
    } cases[] = {
        // Only the head is sent: the answer must not wait for a body it will refuse anyway.
        {"Content-Length above the limit", "Content-Length: 5000\r\n", ""},
        {"one chunk above the limit", "Transfer-Encoding: chunked\r\n", "100000\r\n"},
        {"small chunks adding up above the limit", "Transfer-Encoding: chunked\r\n",
         [] {
             std::string chunks;
             for (int i = 0; i < 5; ++i) {
                 chunks += "3e8\r\n" + std::string(1000, 'a') + "\r\n";
             }
             return chunks;
         }()},
    };
    for (const auto& c : cases) {
        RawConnection connection(server.port());
        connection.send("POST /Zerb/registration.php HTTP/1.1\r\nHost: zerb\r\n" + c.head + "\r\n" + c.body);
        const std::string answer = connection.receiveAnswer(3000);
        EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 413 Payload Too Large") << c.what;
        EXPECT_NE(answer.find("error: request body too large"), std::string::npos) << c.what;
    }
}

TEST_P(HostileClientTest, AHalfGigabyteChunkedBodyCostsNoMemory) {
    const ServerProcess& server = start();
    const long before = server.residentKiB();
    RawConnection connection(server.port());
    connection.send(
        "POST /Zerb/registration.php HTTP/1.1\r\nHost: zerb\r\nTransfer-Encoding: chunked\r\n\r\n");
    // 512 MiB in chunks of 1 MiB, each within no limit of its own; the server must stop at 4 KiB.
    const std::string chunk = "100000\r\n" + std::string(1 << 20, 'n') + "\r\n";
    std::size_t sent = 0;
    while (sent < 512 && connection.send(chunk)) {
        ++sent;
    }
    const std::string answer = connection.receiveAnswer(3000);
    EXPECT_LT(sent, 512u) << "the server read the whole body";
    EXPECT_TRUE(answer.empty() || statusLineOf(answer) == "HTTP/1.1 413 Payload Too Large") << answer;
    EXPECT_LT(server.residentKiB() - before, 64 * 1024) << "KiB more than before";
}

TEST_P(HostileClientTest, PackedBodiesAreRefused) {
    const ServerProcess& server = start();
    for (const std::string headers : {"Content-Encoding: gzip\r\n", "Content-Encoding: deflate\r\n",
                                      "Transfer-Encoding: gzip, chunked\r\n"}) {
        RawConnection connection(server.port());
        std::string request = "POST /Zerb/registration.php HTTP/1.1\r\nHost: zerb\r\n" + headers;
        request += headers.find("chunked") != std::string::npos ? "\r\n8\r\nname=Ann\r\n0\r\n\r\n"
                                                                : "Content-Length: 8\r\n\r\nname=Ann";
        connection.send(request);
        EXPECT_EQ(statusLineOf(connection.receiveAnswer()), "HTTP/1.1 415 Unsupported Media Type") << headers;
    }
    // Plain chunked bodies within the limit are fine.
    RawConnection connection(server.port());
    connection.send("POST /Zerb/registration.php HTTP/1.1\r\nHost: zerb\r\nTransfer-Encoding: chunked\r\n\r\n"
                    "5\r\nname=\r\n3\r\nAnn\r\n0\r\n\r\n");
    EXPECT_EQ(statusLineOf(connection.receiveAnswer()), "HTTP/1.1 200 OK");
}

TEST_P(HostileClientTest, AClientThatHalfClosesAfterItsRequestStillGetsTheAnswer) {
    const ServerProcess& server = start();
    RawConnection connection(server.port());
    connection.send(post(kRegistration, "name=Ann"));
    connection.shutdownWrite();
    const std::string answer = connection.receiveAnswer();
    EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find(",registered"), std::string::npos) << answer;
}

TEST_P(HostileClientTest, OtherMethodsOnTheGamePathsAnswer405WithAllowPost) {
    const ServerProcess& server = start();
    for (const char* method : {"GET", "HEAD", "PUT", "PATCH", "DELETE", "OPTIONS", "TRACE"}) {
        for (const char* path : {"/Zerb/registration.php", "/Zerb/sendscore.php", "/Zerb/ranking_json.php",
                                 "/Zerb/checkReward.php"}) {
            RawConnection connection(server.port());
            connection.send(std::string(method) + " " + path + " HTTP/1.1\r\nHost: zerb\r\n\r\n");
            const std::string answer = connection.receiveAnswer();
            EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 405 Method Not Allowed") << method << " " << path;
            EXPECT_NE(answer.find("\r\nAllow: POST\r\n"), std::string::npos) << method << " " << path;
        }
    }
}

TEST_P(HostileClientTest, ARequestHasOneDeadlineHowEverSteadilyItsBytesTrickleIn) {
    const ServerProcess& server = start({"--request-timeout", "1"});
    RawConnection connection(server.port());
    const std::string head = post(kRegistration, "name=Ann");
    const Clock::time_point start = Clock::now();
    std::string answer;
    // A byte every 100 ms would renew a per-read time-out forever.
    for (std::size_t i = 0; i < head.size() && answer.empty(); ++i) {
        connection.send(head.substr(i, 1));
        answer = connection.receiveAnswer(100);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 408 Request Timeout");
    EXPECT_LT(seconds, 3.0) << "the whole request should have been cut after about 1 s";
}

TEST_P(HostileClientTest, AtTheLimitTheLongestIdleConnectionMakesRoomAndBusyOnesAreKept) {
    const ServerProcess& server = start({"--max-connections-per-address", "4", "--max-connections", "6"});
    // Four idle connections from one address fill its share; a fifth closes the longest idle.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    RawConnection fifth(server.port(), "127.0.0.2");
    EXPECT_TRUE(idle[0]->closedByServer(2000));
    EXPECT_FALSE(idle[1]->closedByServer(100));

    // Busy connections (a request half sent) from another address are never closed for room:
    // once they take every place, a newcomer is refused instead.
    std::vector<std::unique_ptr<RawConnection>> busy;
    for (int i = 0; i < 4; ++i) {
        busy.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.3"));
        busy.back()->send("POST /Zerb/registration.php HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConnection refused(server.port(), "127.0.0.3");
    EXPECT_TRUE(refused.closedByServer(2000));
    for (const auto& connection : busy) {
        EXPECT_FALSE(connection->closedByServer(50));
    }
    // The total limit of six is reached as well; a normal client still gets in, in place of
    // an idle connection of another address.
    RawConnection player(server.port(), "127.0.0.1");
    player.send(post(kRegistration, "name=Ann"));
    EXPECT_EQ(statusLineOf(player.receiveAnswer()), "HTTP/1.1 200 OK");
}

TEST_P(HostileClientTest, SlowAndSilentClientsDoNotHoldUpThePlayers) {
    constexpr std::size_t kCrowd = 200;
    const ServerProcess& server =
        start({"--request-timeout", "2", "--keep-alive-timeout", "2", "--max-connections-per-address", "0"});
    using ranking::bench::ClientCrowd;
    std::atomic<bool> playing{true};
    std::size_t slowDisconnections = 0;
    std::thread crowds([&] {
        ClientCrowd slow(ClientCrowd::Kind::Slow, kCrowd, server.port(), "127.0.0.2",
                         std::chrono::milliseconds(600));
        ClientCrowd silent(ClientCrowd::Kind::Silent, kCrowd, server.port(), "127.0.0.3");
        while (playing) {
            slow.step();
            silent.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        slowDisconnections = slow.disconnections();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // A player keeps registering for longer than the deadline, so that the crowd is cut off and
    // comes back while it plays.
    RawConnection player(server.port());
    std::vector<double> milliseconds;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(4);
    while (Clock::now() < end) {
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(player.send(post(kRegistration, "name=Ann")));
        const std::string answer = player.receiveAnswer(5000);
        ASSERT_EQ(statusLineOf(answer), "HTTP/1.1 200 OK");
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    playing = false;
    crowds.join();

    std::sort(milliseconds.begin(), milliseconds.end());
    const double p99 = milliseconds[milliseconds.size() * 99 / 100];
    // The benchmark holds this to 20 ms with 1,000 of each; here only a stall would fail it.
    EXPECT_LT(p99, 500.0) << milliseconds.size() << " requests";
    EXPECT_GE(slowDisconnections, kCrowd) << "the deadline should have cut every slow client at least once";
}

TEST_P(HostileClientTest, HealthCheckTellsWhetherTheStoreAnswers) {
    const ServerProcess& server = start();
    RawConnection connection(server.port());
    connection.send("GET /healthz HTTP/1.1\r\nHost: zerb\r\n\r\n");
    const std::string answer = connection.receiveAnswer();
    EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 200 OK");
    connection.send(post("/healthz", ""));
    EXPECT_EQ(statusLineOf(connection.receiveAnswer()), "HTTP/1.1 405 Method Not Allowed");
}

TEST(HealthCheckTest, AnswersServiceUnavailableWhileRedisIsDown) {
    const std::optional<std::filesystem::path> executable = RedisProcess::findExecutable();
    if (!executable) {
        GTEST_SKIP() << "redis-server is not installed";
    }
    RedisProcess redis(*executable);
    ServerProcess server({"--redis", "127.0.0.1:" + std::to_string(redis.port())});
    const auto health = [&] {
        RawConnection connection(server.port());
        connection.send("GET /healthz HTTP/1.1\r\nHost: zerb\r\n\r\n");
        return statusLineOf(connection.receiveAnswer(5000));
    };
    EXPECT_EQ(health(), "HTTP/1.1 200 OK");
    redis.stop();
    EXPECT_EQ(health(), "HTTP/1.1 503 Service Unavailable");
    redis.start();
    EXPECT_EQ(health(), "HTTP/1.1 200 OK");
}
