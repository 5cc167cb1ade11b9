#pragma once

#include "server/RedisConnection.h"
#include "server/RedisSettings.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ranking {

/// Sends the commands of many requests to Redis together: one thread keeps a connection, writes
/// every command queued since its last round trip in one go, and hands each reply to its
/// command's callback. No caller waits, and a busy server needs one round trip for many requests
/// instead of a waiting thread for each.
class RedisPipeline {
public:
    /// Gets the reply, or the failure: StoreError for an error reply, RedisConnectionLost when the
    /// connection failed, in which case Redis may or may not have run the command. Called on the
    /// pipeline's thread.
    using Done = std::function<void(RedisReply reply, std::exception_ptr failure)>;

    explicit RedisPipeline(RedisSettings settings);
    /// Sends what is queued, then stops.
    ~RedisPipeline();
    RedisPipeline(const RedisPipeline&) = delete;
    RedisPipeline& operator=(const RedisPipeline&) = delete;

    void submit(std::vector<std::string> arguments, Done done);

private:
    struct Command {
        std::vector<std::string> arguments;
        Done done;
    };

    void sendLoop();
    void sendBatch(std::deque<Command>& batch);

    const RedisSettings m_settings;
    std::unique_ptr<RedisConnection> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace ranking
