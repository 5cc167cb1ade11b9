#pragma once

#include "server/RedisConnection.h"
#include "server/RedisSettings.h"

#include <memory>
#include <mutex>
#include <vector>

namespace ranking {

/// Lends Redis connections to threads, one thread per connection at a time, and keeps returned
/// ones for reuse. It opens a new connection whenever none is idle, so it holds at most as many
/// as threads have used it at once.
class RedisConnectionPool {
public:
    /// A borrowed connection; it goes back to the pool when the lease ends, unless it broke.
    class Lease {
    public:
        Lease(RedisConnectionPool& pool, std::unique_ptr<RedisConnection> connection, bool reused)
            : m_pool(pool), m_connection(std::move(connection)), m_reused(reused) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        RedisConnection& operator*() const { return *m_connection; }
        RedisConnection* operator->() const { return m_connection.get(); }
        /// True when the connection served earlier leases: it may have been closed by Redis (a
        /// restart) while it was idle.
        bool isReused() const { return m_reused; }

    private:
        RedisConnectionPool& m_pool;
        std::unique_ptr<RedisConnection> m_connection;
        bool m_reused;
    };

    explicit RedisConnectionPool(RedisSettings settings);

    /// An idle connection, or a new one. Throws what RedisConnection's constructor throws.
    Lease acquire();
    /// Always a new connection, for a retry after a reused one failed.
    Lease acquireNew();

    const RedisSettings& settings() const { return m_settings; }

private:
    void giveBack(std::unique_ptr<RedisConnection> connection);

    const RedisSettings m_settings;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<RedisConnection>> m_idle;
};

} // namespace ranking
