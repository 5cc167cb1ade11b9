#include "server/RedisConnectionPool.h"

namespace ranking {

RedisConnectionPool::Lease::~Lease() {
    if (!m_connection->isBroken()) {
        m_pool.giveBack(std::move(m_connection));
    }
}

RedisConnectionPool::RedisConnectionPool(RedisSettings settings) : m_settings(std::move(settings)) {}

RedisConnectionPool::Lease RedisConnectionPool::acquire() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<RedisConnection> connection = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(connection), true);
        }
    }
    return acquireNew();
}

RedisConnectionPool::Lease RedisConnectionPool::acquireNew() {
    // Connecting happens outside the lock, so that a slow connect does not hold up the threads
    // that could use idle connections.
    return Lease(*this, std::make_unique<RedisConnection>(m_settings), false);
}

void RedisConnectionPool::giveBack(std::unique_ptr<RedisConnection> connection) {
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(connection));
}

} // namespace ranking
