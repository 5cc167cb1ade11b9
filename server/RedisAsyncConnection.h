#pragma once

// Boost 1.74's Asio uses these without including them, which C++20 no longer forgives.
#include <optional>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisReader;
struct redisReply;

namespace ranking {

struct RedisSettings;

/// One connection to Redis that never blocks its thread: an Asio socket on the caller's event
/// loop, with hiredis writing the commands and reading the replies. Commands sent during one turn
/// of the loop go out in one write (pipelining), and each reply goes to its command's callback on
/// the loop's thread. A command that gets no reply within the time-out breaks the connection:
/// every command still waiting is then told that it failed. Use it from the loop's thread only.
class RedisAsyncConnection : public std::enable_shared_from_this<RedisAsyncConnection> {
public:
    /// Gets the reply, valid during the call only, or nullptr when the connection failed first
    /// (then Redis may or may not have run the command). An error reply is a reply.
    using Done = std::function<void(const redisReply* reply)>;

    /// Starts connecting to `redis` and queues the login and database choice of `settings`
    /// (whose host is not used: resolving a name could block the loop). Commands may be sent at
    /// once; they go out once connected.
    static std::shared_ptr<RedisAsyncConnection> open(boost::asio::io_context& loop,
                                                      const boost::asio::ip::tcp::endpoint& redis,
                                                      const RedisSettings& settings);

    /// Use open().
    RedisAsyncConnection(boost::asio::io_context& loop, std::chrono::milliseconds timeout);
    ~RedisAsyncConnection();
    RedisAsyncConnection(const RedisAsyncConnection&) = delete;
    RedisAsyncConnection& operator=(const RedisAsyncConnection&) = delete;

    /// Sends one command; each argument travels as its own length-prefixed entry, so no value can
    /// change which command runs. On a broken connection `done` is called at once with nullptr.
    void command(const std::vector<std::string_view>& arguments, Done done);

    /// True once the connection failed or was closed; it serves no further command.
    bool isBroken() const { return m_broken; }

    /// Closes the connection; the commands still waiting are told that they failed.
    void close();

private:
    struct Waiting {
        Done done;
        std::chrono::steady_clock::time_point deadline;
    };
    struct ReaderFree {
        void operator()(redisReader* reader) const;
    };

    void connect(const boost::asio::ip::tcp::endpoint& redis);
    /// Sends a command of the connection's own set-up; a refusal breaks the connection.
    void setUp(const std::vector<std::string_view>& arguments);
    void scheduleFlush();
    void flush();
    void readNext();
    void onRead(std::size_t bytes);
    void watchDeadline();
    void onDeadline();
    void fail();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_deadlineTimer;
    const std::chrono::milliseconds m_timeout;
    std::unique_ptr<redisReader, ReaderFree> m_reader;
    /// Commands sent but not answered, oldest first: Redis answers in order.
    std::deque<Waiting> m_waiting;
    /// Commands not yet handed to the socket, and those being written.
    std::string m_unsent;
    std::string m_writing;
    std::array<char, 16 * 1024> m_readBuffer{};
    bool m_connected = false;
    bool m_broken = false;
    bool m_flushPosted = false;
    bool m_deadlineWatched = false;
};

} // namespace ranking
