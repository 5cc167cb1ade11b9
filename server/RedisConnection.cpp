/*
 * Talks to Redis over one blocking hiredis context: a command is first appended to the context's
 * output buffer, and reading a reply sends that buffer and waits. Single commands and pipelines
 * share this path and differ in how many commands are queued before the first read and in what
 * becomes of an error reply. Replies are matched to commands by order alone, so every queued
 * command's reply must be read before the next call. A network failure marks the connection broken
 * for good, while an error reply leaves it usable.
 */
#include "server/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

namespace ranking {
namespace {

// The remainder is scaled to microseconds because tv_usec must stay below one million: 1500 ms
// becomes 1 s and 500000 us.
timeval toTimeval(std::chrono::milliseconds duration) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(duration.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
    return value;
}

// Only borrows the arguments' bytes: hiredis copies them into its output buffer before returning,
// so temporaries will do. Nothing is sent yet.
bool appendCommand(redisContext* context, const std::vector<std::string_view>& arguments) {
    std::vector<const char*> values;
    std::vector<size_t> lengths;
    values.reserve(arguments.size());
    lengths.reserve(arguments.size());
    for (const std::string_view argument : arguments) {
        values.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    return redisAppendCommandArgv(context, static_cast<int>(values.size()), values.data(), lengths.data()) ==
           REDIS_OK;
}

} // namespace

void RedisReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

void RedisConnection::ContextFree::operator()(redisContext* context) const {
    redisFree(context);
}

RedisConnection::RedisConnection(const RedisSettings& settings) {
    const timeval timeout = toTimeval(settings.timeout);
    m_context.reset(redisConnectWithTimeout(settings.host.c_str(), settings.port, timeout));
    // Without a context there is no errstr to read, so failConnection() cannot be used here.
    if (!m_context) {
        throw RedisConnectionLost("cannot allocate a Redis connection");
    }
    if (m_context->err != 0) {
        failConnection("cannot connect to Redis at " + settings.host + ":" + std::to_string(settings.port));
    }
    // Bounds later reads and writes too, so that a stalled Redis ends in an error instead of
    // blocking the thread.
    redisSetTimeout(m_context.get(), timeout);
    redisEnableKeepAlive(m_context.get());
    // The login comes before SELECT, which a password-protected Redis refuses until then.
    if (!settings.password.empty()) {
        if (settings.username.empty()) {
            command({"AUTH", settings.password});
        } else {
            command({"AUTH", settings.username, settings.password});
        }
    }
    if (settings.database != 0) {
        command({"SELECT", std::to_string(settings.database)});
    }
}

RedisReply RedisConnection::command(const std::vector<std::string_view>& arguments) {
    if (m_broken) {
        throw RedisConnectionLost("the Redis connection is broken");
    }
    if (!appendCommand(m_context.get(), arguments)) {
        failConnection("cannot queue a Redis command");
    }
    return readReply();
}

std::vector<RedisReply> RedisConnection::pipeline(const std::vector<std::vector<std::string>>& commands) {
    std::vector<RedisReply> replies = pipelineReplies(commands);
    for (const RedisReply& reply : replies) {
        // All replies have been read by now, so throwing leaves the connection in step. The
        // commands after the refused one have been run as well.
        if (reply->type == REDIS_REPLY_ERROR) {
            throw StoreError("Redis: " + std::string(reply->str, reply->len));
        }
    }
    return replies;
}

std::vector<RedisReply>
RedisConnection::pipelineReplies(const std::vector<std::vector<std::string>>& commands) {
    if (m_broken) {
        throw RedisConnectionLost("the Redis connection is broken");
    }
    for (const std::vector<std::string>& arguments : commands) {
        if (!appendCommand(m_context.get(),
                           std::vector<std::string_view>(arguments.begin(), arguments.end()))) {
            failConnection("cannot queue a Redis command");
        }
    }
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Every reply is read, so that none is left for the next command.
        void* raw = nullptr;
        if (redisGetReply(m_context.get(), &raw) != REDIS_OK) {
            failConnection("Redis connection failed");
        }
        replies.emplace_back(static_cast<redisReply*>(raw));
    }
    return replies;
}

RedisReply RedisConnection::readReply() {
    void* raw = nullptr;
    if (redisGetReply(m_context.get(), &raw) != REDIS_OK) {
        failConnection("Redis connection failed");
    }
    // Owned before its type is checked, so that the throw below frees it.
    RedisReply reply(static_cast<redisReply*>(raw));
    if (reply->type == REDIS_REPLY_ERROR) {
        throw StoreError("Redis: " + std::string(reply->str, reply->len));
    }
    return reply;
}

void RedisConnection::failConnection(const std::string& what) {
    // Set before the throw: a pool lease that ends during unwinding reads it and drops the
    // connection instead of giving it back.
    m_broken = true;
    throw RedisConnectionLost(what + ": " + m_context->errstr);
}

} // namespace ranking
