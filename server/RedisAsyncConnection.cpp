/*
 * Runs Redis commands over one socket without blocking. A command is encoded into m_unsent and its
 * callback queued in m_waiting; flush writes the collected bytes, and onRead hands each reply to
 * the oldest waiting callback, since Redis answers in the order of the commands. A network error,
 * a malformed reply or a missed deadline leads to fail, which closes the socket and answers the
 * waiting callbacks with null. No lock guards this state, so calls belong on the loop's thread.
 */
#include "server/RedisAsyncConnection.h"

#include "server/RedisSettings.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <hiredis/hiredis.h>

namespace ranking {
namespace {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

struct ReplyFree {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};

} // namespace

void RedisAsyncConnection::ReaderFree::operator()(redisReader* reader) const {
    redisReaderFree(reader);
}

// Returns before the connection is up. The login and database commands are queued here, ahead of
// anything the caller can send, so Redis carries them out first.
std::shared_ptr<RedisAsyncConnection> RedisAsyncConnection::open(asio::io_context& loop,
                                                                 const asio::ip::tcp::endpoint& redis,
                                                                 const RedisSettings& settings) {
    auto connection = std::make_shared<RedisAsyncConnection>(loop, settings.timeout);
    connection->connect(redis);
    if (!settings.password.empty()) {
        if (settings.username.empty()) {
            connection->setUp({"AUTH", settings.password});
        } else {
            connection->setUp({"AUTH", settings.username, settings.password});
        }
    }
    if (settings.database != 0) {
        const std::string database = std::to_string(settings.database);
        connection->setUp({"SELECT", database});
    }
    return connection;
}

RedisAsyncConnection::RedisAsyncConnection(asio::io_context& loop, std::chrono::milliseconds timeout)
    : m_socket(loop), m_deadlineTimer(loop), m_timeout(timeout), m_reader(redisReaderCreate()) {
    // Without a reader no reply could be parsed, so the connection starts out broken and command
    // answers null at once.
    if (!m_reader) {
        m_broken = true;
    }
}

RedisAsyncConnection::~RedisAsyncConnection() {
    fail();
}

void RedisAsyncConnection::connect(const asio::ip::tcp::endpoint& redis) {
    m_socket.async_connect(redis, [self = shared_from_this()](const boost::system::error_code& error) {
        if (self->m_broken) {
            return;
        }
        if (error) {
            self->fail();
            return;
        }
        boost::system::error_code ignored;
        // Without it, the kernel holds each small write back until the previous one is answered.
        self->m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        // Commands given before this point only gathered in m_unsent, and the flush below sends
        // them. Their deadlines were already running, so the time spent connecting counts against
        // the timeout.
        self->m_connected = true;
        self->readNext();
        self->flush();
    });
}

void RedisAsyncConnection::setUp(const std::vector<std::string_view>& arguments) {
    // The callback is stored in the connection's own m_waiting; a shared pointer in it would keep
    // the connection alive through itself.
    command(arguments, [weak = weak_from_this()](const redisReply* reply) {
        const std::shared_ptr<RedisAsyncConnection> self = weak.lock();
        if (self && (reply == nullptr || reply->type == REDIS_REPLY_ERROR)) {
            // A refused login or database: nothing sent on this connection may run.
            self->fail();
        }
    });
}

void RedisAsyncConnection::command(const std::vector<std::string_view>& arguments, Done done) {
    if (m_broken) {
        done(nullptr);
        return;
    }
    std::vector<const char*> values;
    std::vector<size_t> lengths;
    values.reserve(arguments.size());
    lengths.reserve(arguments.size());
    for (const std::string_view argument : arguments) {
        values.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    char* formatted = nullptr;
    const int length =
        redisFormatCommandArgv(&formatted, static_cast<int>(values.size()), values.data(), lengths.data());
    if (length < 0) {
        done(nullptr);
        return;
    }
    m_unsent.append(formatted, static_cast<std::size_t>(length));
    redisFreeCommand(formatted);
    // Queued in the same order as the bytes were appended, which is what pairs replies with
    // callbacks. As the timeout is the same for all, the front entry also has the earliest
    // deadline.
    m_waiting.push_back({std::move(done), Clock::now() + m_timeout});
    watchDeadline();
    scheduleFlush();
}

void RedisAsyncConnection::close() {
    fail();
}

void RedisAsyncConnection::scheduleFlush() {
    if (m_flushPosted || !m_connected) {
        return;
    }
    // Written once the loop has run what is ready now, so that the commands of every request
    // read in this turn share one write.
    m_flushPosted = true;
    asio::post(m_socket.get_executor(), [self = shared_from_this()] {
        self->m_flushPosted = false;
        self->flush();
    });
}

void RedisAsyncConnection::flush() {
    if (m_broken || !m_writing.empty() || m_unsent.empty()) {
        return;
    }
    // Asio does not copy the buffer, so m_writing must stay untouched until the write ends, while
    // new commands gather in m_unsent. A non-empty m_writing also marks a write in progress, as
    // two must not overlap on one socket.
    m_writing.swap(m_unsent);
    asio::async_write(m_socket, asio::buffer(m_writing),
                      [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                          self->m_writing.clear();
                          if (error) {
                              self->fail();
                              return;
                          }
                          // What was sent meanwhile goes in the next write.
                          self->flush();
                      });
}

void RedisAsyncConnection::readNext() {
    m_socket.async_read_some(
        asio::buffer(m_readBuffer),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
            if (self->m_broken) {
                return;
            }
            if (error) {
                // Redis closed the connection (a restart) or the network failed.
                self->fail();
                return;
            }
            self->onRead(bytes);
        });
}

void RedisAsyncConnection::onRead(std::size_t bytes) {
    if (redisReaderFeed(m_reader.get(), m_readBuffer.data(), bytes) != REDIS_OK) {
        fail();
        return;
    }
    // One read may bring several replies or part of one. With two and a half, two callbacks run,
    // then the reader yields null and keeps the half for the next read.
    for (;;) {
        void* raw = nullptr;
        if (redisReaderGetReply(m_reader.get(), &raw) != REDIS_OK || (raw != nullptr && m_waiting.empty())) {
            // Not Redis's protocol, or a reply nobody asked for: nothing read here can be trusted.
            std::unique_ptr<redisReply, ReplyFree> stray(static_cast<redisReply*>(raw));
            fail();
            return;
        }
        if (raw == nullptr) {
            break;
        }
        const std::unique_ptr<redisReply, ReplyFree> reply(static_cast<redisReply*>(raw));
        // Taken off the queue before it is called, because the callback may send another command
        // or fail the connection, and both change m_waiting.
        Waiting answered = std::move(m_waiting.front());
        m_waiting.pop_front();
        answered.done(reply.get());
        if (m_broken) {
            return;
        }
    }
    readNext();
}

void RedisAsyncConnection::watchDeadline() {
    if (m_deadlineWatched || m_waiting.empty()) {
        return;
    }
    // One timer for all commands: it wakes at the oldest one's deadline, and then looks again,
    // rather than being set anew for every reply.
    m_deadlineWatched = true;
    // With a timeout of 500 ms and commands sent at 0 and 300 ms, the timer wakes at 500. If the
    // first has been answered by then, it is set again for 800.
    m_deadlineTimer.expires_at(m_waiting.front().deadline);
    m_deadlineTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        self->m_deadlineWatched = false;
        if (!error) {
            self->onDeadline();
        }
    });
}

void RedisAsyncConnection::onDeadline() {
    if (m_broken || m_waiting.empty()) {
        return;
    }
    if (m_waiting.front().deadline <= Clock::now()) {
        // Redis is stalled or the network is: later replies on this connection would come too
        // late as well.
        fail();
        return;
    }
    watchDeadline();
}

void RedisAsyncConnection::fail() {
    if (m_broken && m_waiting.empty()) {
        return;
    }
    // Set before the callbacks run, so that a command sent from one of them is answered with null
    // instead of being queued. The queue is swapped out first, so a nested fail finds it empty and
    // returns.
    m_broken = true;
    boost::system::error_code ignored;
    m_socket.close(ignored);
    m_deadlineTimer.cancel();
    std::deque<Waiting> waiting;
    waiting.swap(m_waiting);
    for (Waiting& command : waiting) {
        command.done(nullptr);
    }
}

} // namespace ranking
