#pragma once

#include "server/RankingStore.h"
#include "server/RedisConnectionPool.h"
#include "server/RedisSettings.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ranking {

/// The ranking in Redis, so that several server instances can share it. Keys, all under the
/// configured prefix P:
///   P + "player:" + id   hash {name, created}: one per registered player
///   P + "players"        the number of registered players
///   P + "ranking"        sorted set: member id, score the player's best
///   P + "rewards:" + id  list of queued coin grants
///   P + "reward-claim:" + token  what one reward check claimed: the coins while the claim is
///                      open, then "paid:" + coins or "cancelled" (kept a day)
///   P + "reward-claims"  sorted set of the open claims: member id + " " + token, score the
///                      time it was made (Unix seconds)
/// Operations that read and then write run as Lua scripts, which Redis executes atomically, so
/// instances need no lock of their own. A thread of the store's own calls off reward checks
/// whose outcome is unknown and, at start and every quarter of the claim timeout, claims that
/// their servers left open (they died); either queues the claimed coins again. Needs Redis 6.2
/// or newer (ZADD GT, ZRANGE REV).
class RedisRankingStore final : public RankingStore {
public:
    /// Connects once to check that Redis is reachable and accepts the login. Throws StoreError.
    explicit RedisRankingStore(RedisSettings settings);
    /// Makes one last try to call off the reward checks still waiting for it.
    ~RedisRankingStore() override;

    bool addPlayer(const std::string& userId, const std::string& name) override;
    ScoreUpdate submitScore(const std::string& userId, int64_t score) override;
    std::vector<ScoreEntry> topScores(std::size_t limit) override;
    std::optional<int64_t> rankOf(const std::string& userId) override;
    bool grantReward(const std::string& userId, int64_t coins) override;
    int64_t takeRewards(const std::string& userId) override;
    StoreStatistics statistics() override;
    /// A lane of connections of its own on `loop`, so that requests never wait for a thread:
    /// their commands are pipelined, and each reply is answered on the loop. Throws StoreError
    /// when Redis's host name cannot be resolved.
    std::unique_ptr<StoreLane> openLane(boost::asio::io_context& loop) override;
    bool isReachable() override;
    bool isShared() const override { return true; }

private:
    class Lane;
    enum class Retry { OnStaleConnection, Never };
    struct ClaimedCheck {
        std::string userId;
        std::string token;
        /// Its entry in the claims index.
        std::string indexMember() const;
    };

    /// Hands a reward check whose outcome is unknown to the housekeeping thread.
    void callOff(const ClaimedCheck& check);
    bool tryToCallOff(const ClaimedCheck& check);
    /// Calls off the open claims older than the claim timeout, whoever made them.
    void sweepStaleClaims();
    /// The housekeeping thread: calls checks off, and sweeps.
    void housekeepingLoop();
    std::string claimKey(const std::string& token) const;

    /// Runs `work` on a pooled connection. With Retry::OnStaleConnection, a connection failure on
    /// a reused connection (Redis restarted while it was idle) is retried once on a new one; only
    /// operations for which a second run does no harm ask for it.
    void withConnection(Retry retry, const std::function<void(RedisConnection&)>& work);

    std::string playerKey(const std::string& userId) const;
    std::string rewardsKey(const std::string& userId) const;

    RedisConnectionPool m_pool;
    const std::string m_playerCountKey;
    const std::string m_rankingKey;
    const std::string m_claimsKey;

    std::mutex m_housekeepingMutex;
    std::condition_variable m_housekeepingWake;
    std::deque<ClaimedCheck> m_checksToCallOff;
    bool m_stopping = false;
    std::thread m_housekeepingThread;
};

} // namespace ranking
