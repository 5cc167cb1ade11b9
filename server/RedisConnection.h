#pragma once

#include "server/RankingStore.h"
#include "server/RedisSettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace ranking {

/// The connection to Redis failed (it was refused, timed out or was closed). The connection that
/// reported it is broken and must not be used again.
class RedisConnectionLost : public StoreError {
public:
    using StoreError::StoreError;
};

struct RedisReplyDeleter {
    void operator()(redisReply* reply) const;
};
/// One answer of Redis, freed when destroyed.
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

/// One connection to Redis, closed when destroyed. Not safe to share between threads; the
/// connection pool lends each one to one thread at a time.
class RedisConnection {
public:
    /// Connects, authenticates when a password is set and selects the database. Throws
    /// RedisConnectionLost when Redis cannot be reached and StoreError when it refuses the login
    /// or the database.
    explicit RedisConnection(const RedisSettings& settings);

    /// Runs one command. Each argument travels as its own length-prefixed entry, so no value can
    /// change which command runs. Throws RedisConnectionLost on a network failure and StoreError
    /// when Redis answers with an error.
    RedisReply command(const std::vector<std::string_view>& arguments);

    /// Runs several commands in one round trip; the replies come in the commands' order. Fails
    /// as a whole like `command`.
    std::vector<RedisReply> pipeline(const std::vector<std::vector<std::string>>& commands);

    /// Like pipeline, but error replies are handed back among the others instead of thrown; only a
    /// failed connection throws (RedisConnectionLost).
    std::vector<RedisReply> pipelineReplies(const std::vector<std::vector<std::string>>& commands);

    bool isBroken() const { return m_broken; }

private:
    struct ContextFree {
        void operator()(redisContext* context) const;
    };

    RedisReply readReply();
    [[noreturn]] void failConnection(const std::string& what);

    std::unique_ptr<redisContext, ContextFree> m_context;
    bool m_broken = false;
};

} // namespace ranking
