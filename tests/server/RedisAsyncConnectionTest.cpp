/*
 * Drives the asynchronous Redis connection against a real redis-server and checks what each
 * command's callback receives. Connections run on the fixture's event loop, which advances only
 * while runUntil() is running, so a test first sends its commands and then runs the loop until a
 * condition holds. A callback gets either a reply or null when the connection failed, and the
 * tests record that as text or nullopt. Stalls are produced by stopping the Redis process with a
 * signal.
 */
#include "server/RedisAsyncConnection.h"
#include "server/RedisConnection.h"
#include "server/support/RedisProcess.h"

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <signal.h>

#include <functional>

using namespace zerbtest;

namespace {

/// What one command got back: its reply as text, or nullopt when the connection failed first.
using Outcome = std::optional<std::string>;

class RedisAsyncConnectionTest : public ::testing::Test {
protected:
    // Skipping in SetUp() also keeps the test body from running, so the tests may dereference
    // m_executable without checking it.
    void SetUp() override {
        m_executable = RedisProcess::findExecutable();
        if (!m_executable) {
            GTEST_SKIP() << "redis-server is not installed";
        }
    }

    std::shared_ptr<ranking::RedisAsyncConnection> open(const RedisProcess& redis,
                                                        const ranking::RedisSettings& settings) {
        return ranking::RedisAsyncConnection::open(
            m_loop, {boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(redis.port())},
            settings);
    }

    /// Sends a command whose outcome lands in `outcome`.
    static void send(ranking::RedisAsyncConnection& connection,
                     const std::vector<std::string_view>& arguments, Outcome& outcome) {
        // The callback keeps a reference, so the outcome must stay alive until the command is
        // answered or fails.
        connection.command(arguments, [&outcome](const redisReply* reply) {
            if (reply == nullptr) {
                // Failure is stored as nullopt, so a test that expects it starts from a text such
                // as "none" to tell it from a callback that never ran.
                outcome = std::nullopt;
            } else if (reply->type == REDIS_REPLY_INTEGER) {
                // An integer reply carries its value in `integer` and has no text in `str`.
                outcome = std::to_string(reply->integer);
            } else {
                outcome = std::string(reply->str, reply->len);
            }
        });
    }

    /// Runs the loop until `done` holds; fails the test after ten seconds.
    void runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // The short wait returns even when no handler is ready, so the condition and the
            // deadline are looked at again at least about every 50 ms.
            m_loop.run_one_for(std::chrono::milliseconds(50));
        }
        // A failed ASSERT leaves just this helper; the calling test continues with its next line.
        ASSERT_TRUE(done()) << "the loop did not get there in ten seconds";
    }

    std::optional<std::filesystem::path> m_executable;
    // As a fixture member the loop outlives the connections that the tests hold in local
    // variables.
    boost::asio::io_context m_loop;
};

} // namespace

TEST_F(RedisAsyncConnectionTest, EveryReplyReachesItsOwnCommandAlsoWhenRepliesSpanManyReads) {
    RedisProcess redis(*m_executable);
    const auto connection = open(redis, redis.settings(""));
    // Many small replies in one write, and large ones that need several reads of the socket.
    const std::string large(100 * 1024, 'x');
    constexpr int kCommands = 3000;
    std::vector<std::string> texts;
    for (int i = 0; i < kCommands; ++i) {
        // Commands 999, 1999 and 2999 carry the large text. The index at the end makes every text
        // different, so a reply handed to the wrong command is noticed.
        texts.push_back(i % 1000 == 999 ? large + std::to_string(i) : std::to_string(i));
    }
    std::vector<Outcome> outcomes(kCommands, Outcome("none"));
    int answered = 0;
    for (int i = 0; i < kCommands; ++i) {
        connection->command({"ECHO", texts[i]}, [&, i](const redisReply* reply) {
            outcomes[i] = reply ? Outcome(std::string(reply->str, reply->len)) : std::nullopt;
            ++answered;
        });
    }
    runUntil([&] { return answered == kCommands; });
    for (int i = 0; i < kCommands; ++i) {
        EXPECT_EQ(outcomes[i], texts[i]) << "command " << i;
    }
    EXPECT_FALSE(connection->isBroken());
    connection->close();
}

TEST_F(RedisAsyncConnectionTest, ACommandWithoutAReplyInTimeFailsEveryCommandStillWaiting) {
    RedisProcess redis(*m_executable);
    ranking::RedisSettings settings = redis.settings("");
    settings.timeout = std::chrono::milliseconds(300);
    const auto connection = open(redis, settings);
    Outcome before;
    send(*connection, {"PING"}, before);
    // Waiting for this reply proves that the connection is up, so the time-out below hits commands
    // already under way and not the connecting.
    runUntil([&] { return before.has_value(); });

    // A stopped process keeps its sockets open but answers nothing, so the commands can end only
    // by time-out, not by a closed connection.
    redis.signal(SIGSTOP);
    std::vector<Outcome> stalled(3, Outcome("none"));
    for (Outcome& outcome : stalled) {
        send(*connection, {"INCR", "stalled"}, outcome);
    }
    runUntil([&] { return connection->isBroken(); });
    redis.signal(SIGCONT);
    for (const Outcome& outcome : stalled) {
        EXPECT_EQ(outcome, std::nullopt);
    }
    // A broken connection refuses at once.
    Outcome after("none");
    send(*connection, {"PING"}, after);
    // The loop is not run after the send, so the callback must have been called from within
    // command() itself.
    EXPECT_EQ(after, std::nullopt);
}

TEST_F(RedisAsyncConnectionTest, LogsInAndChoosesTheDatabaseBeforeItsFirstCommand) {
    RedisProcess redis(*m_executable, {"--requirepass", "test-only-password"});
    ranking::RedisSettings settings = redis.settings("");
    settings.password = "test-only-password";
    settings.database = 3;
    const auto connection = open(redis, settings);
    Outcome stored;
    send(*connection, {"SET", "chosen", "yes"}, stored);
    // The outcome starts as nullopt, so a failed SET would keep this waiting until the deadline
    // and fail the test.
    runUntil([&] { return stored.has_value(); });
    EXPECT_EQ(stored, "OK");
    // The second connection uses the same settings, so it looks in database 3 and finds the key
    // only if the first one selected that database before its SET.
    ranking::RedisConnection check(settings);
    EXPECT_EQ(check.command({"EXISTS", "chosen"})->integer, 1);
    connection->close();

    // A refused login fails what was sent behind it rather than letting Redis refuse it too.
    settings.password = "wrong";
    const auto refused = open(redis, settings);
    Outcome outcome("none");
    send(*refused, {"SET", "chosen", "no"}, outcome);
    runUntil([&] { return refused->isBroken(); });
    EXPECT_EQ(outcome, std::nullopt);
}
