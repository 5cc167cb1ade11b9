/*
 * Gathers commands from many threads onto one blocking connection, used by the pipeline's own
 * thread. Submitting appends to a queue under the mutex; the thread swaps the whole queue out,
 * then sends it and runs the callbacks with the lock released, so submitters are not held up by a
 * round trip. A slow callback does delay the next batch.
 */
#include "server/RedisPipeline.h"

#include <hiredis/hiredis.h>

namespace ranking {

// The thread is the last member declared, so everything sendLoop() uses exists before it starts.
RedisPipeline::RedisPipeline(RedisSettings settings)
    : m_settings(std::move(settings)), m_thread([this] { sendLoop(); }) {}

RedisPipeline::~RedisPipeline() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RedisPipeline::submit(std::vector<std::string> arguments, Done done) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(arguments), std::move(done)});
    }
    m_wake.notify_one();
}

void RedisPipeline::sendLoop() {
    for (;;) {
        std::deque<Command> batch;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // The wait ends with an empty queue only when stopping, so commands still queued at
            // shutdown are sent first.
            if (m_queue.empty()) {
                return;
            }
            // Everything that arrived during the last round trip goes in this one.
            batch.swap(m_queue);
        }
        sendBatch(batch);
    }
}

void RedisPipeline::sendBatch(std::deque<Command>& batch) {
    std::vector<RedisReply> replies;
    try {
        // Connecting inside the try block turns a failed connect into a failure for each callback;
        // the next batch tries again.
        if (!m_connection || m_connection->isBroken()) {
            m_connection = std::make_unique<RedisConnection>(m_settings);
        }
        std::vector<std::vector<std::string>> commands;
        commands.reserve(batch.size());
        for (Command& command : batch) {
            commands.push_back(std::move(command.arguments));
        }
        replies = m_connection->pipelineReplies(commands);
    } catch (const StoreError&) {
        // The connection failed before every reply was read: none of the batch knows its outcome.
        const std::exception_ptr failure = std::current_exception();
        for (Command& command : batch) {
            command.done(nullptr, failure);
        }
        return;
    }
    // Replies come in command order, one for each, so the index pairs them. An error reply fails
    // its own command only.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (replies[i]->type == REDIS_REPLY_ERROR) {
            batch[i].done(nullptr, std::make_exception_ptr(StoreError(
                                       "Redis: " + std::string(replies[i]->str, replies[i]->len))));
        } else {
            batch[i].done(std::move(replies[i]), nullptr);
        }
    }
}

} // namespace ranking
