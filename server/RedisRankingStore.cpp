#include "server/RedisRankingStore.h"

#include "server/RedisAsyncConnection.h"
#include "server/UserId.h"

#include <boost/asio/ip/tcp.hpp>
#include <hiredis/hiredis.h>

#include <charconv>
#include <ctime>

namespace ranking {
namespace {

// KEYS: player hash, player count. ARGV: name, creation time.
constexpr const char* kAddPlayerScript = R"lua(
if redis.call('HSETNX', KEYS[1], 'name', ARGV[1]) == 0 then return 0 end
redis.call('HSET', KEYS[1], 'created', ARGV[2])
redis.call('INCR', KEYS[2])
return 1
)lua";

// KEYS: player hash, ranking. ARGV: score, user id. GT keeps the better of old and new; CH
// makes ZADD count a raised score. 0: unknown player, 1: kept, 2: raised.
constexpr const char* kSubmitScoreScript = R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end
return 1 + redis.call('ZADD', KEYS[2], 'GT', 'CH', ARGV[1], ARGV[2])
)lua";

// KEYS: ranking. ARGV: user id. 0 for a player without a score.
constexpr const char* kRankScript = R"lua(
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not best then return 0 end
return redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf') + 1
)lua";

// KEYS: player hash, rewards list. ARGV: coins.
constexpr const char* kGrantScript = R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end
redis.call('RPUSH', KEYS[2], ARGV[1])
return 1
)lua";

// A reward check claims the queued grants under a token of its own and records the claim, so that
// a check whose answer never reached the server can be called off (kCancelClaimScript) and its
// coins queued again, and so that running the same check twice takes nothing twice.
// KEYS: rewards list, claim record. ARGV: how long a claim record is kept, in seconds.
// Returns the coins claimed, or -1 when the check was called off before it ran.
constexpr const char* kTakeRewardsScript = R"lua(
local claimed = redis.call('GET', KEYS[2])
if claimed == 'cancelled' then return -1 end
if claimed then return tonumber(claimed) end
local total = 0
for _, coins in ipairs(redis.call('LRANGE', KEYS[1], 0, -1)) do total = total + tonumber(coins) end
redis.call('DEL', KEYS[1])
redis.call('SET', KEYS[2], total, 'EX', ARGV[1])
return total
)lua";

// Calls a check off: queues what it claimed again, or, when it has not run yet, makes sure it
// never claims anything. Running it again changes nothing more. KEYS: rewards list, claim
// record. ARGV: how long a claim record is kept, in seconds.
constexpr const char* kCancelClaimScript = R"lua(
local claimed = redis.call('GET', KEYS[2])
if claimed == 'cancelled' then return 0 end
if claimed and tonumber(claimed) > 0 then redis.call('RPUSH', KEYS[1], claimed) end
redis.call('SET', KEYS[2], 'cancelled', 'EX', ARGV[1])
return 1
)lua";

/// How long a claim record is kept: far longer than any stall a check can outlast.
constexpr const char* kClaimRecordSeconds = "86400";
/// Between tries to call off a check while Redis does not answer.
constexpr auto kCancelRetryPause = std::chrono::milliseconds(200);

int64_t integerReply(const RedisReply& reply) {
    if (reply->type != REDIS_REPLY_INTEGER) {
        throw StoreError("Redis: unexpected reply type");
    }
    return reply->integer;
}

int64_t parseInteger(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw StoreError("Redis: a stored number is not an integer");
    }
    return value;
}

std::string_view stringOf(const redisReply* reply) {
    if (reply->type != REDIS_REPLY_STRING) {
        throw StoreError("Redis: unexpected reply type");
    }
    return {reply->str, reply->len};
}

} // namespace

RedisRankingStore::RedisRankingStore(RedisSettings settings)
    : m_pool(std::move(settings)), m_playerCountKey(m_pool.settings().keyPrefix + "players"),
      m_rankingKey(m_pool.settings().keyPrefix + "ranking") {
    withConnection(Retry::Never, [](RedisConnection& connection) { connection.command({"PING"}); });
    m_callOffThread = std::thread([this] { callOffLoop(); });
}

RedisRankingStore::~RedisRankingStore() {
    {
        std::lock_guard lock(m_callOffMutex);
        m_stopping = true;
    }
    m_callOffWake.notify_one();
    m_callOffThread.join();
}

bool RedisRankingStore::addPlayer(const std::string& userId, const std::string& name) {
    // A retry is harmless: had the failed run registered the player, the retry finds the id
    // taken and the caller registers under another id, leaving an unused record behind.
    bool added = false;
    withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
        const std::string created = std::to_string(std::time(nullptr));
        added = integerReply(connection.command({"EVAL", kAddPlayerScript, "2", playerKey(userId),
                                                 m_playerCountKey, name, created})) == 1;
    });
    return added;
}

ScoreUpdate RedisRankingStore::submitScore(const std::string& userId, int64_t score) {
    int64_t outcome = 0;
    withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
        outcome = integerReply(connection.command({"EVAL", kSubmitScoreScript, "2", playerKey(userId),
                                                   m_rankingKey, std::to_string(score), userId}));
    });
    return outcome == 0 ? ScoreUpdate::UnknownPlayer : outcome == 1 ? ScoreUpdate::Kept : ScoreUpdate::Raised;
}

std::vector<ScoreEntry> RedisRankingStore::topScores(std::size_t limit) {
    std::vector<ScoreEntry> entries;
    if (limit == 0) {
        return entries;
    }
    withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
        entries.clear();
        const RedisReply top =
            connection.command({"ZRANGE", m_rankingKey, "0", std::to_string(limit - 1), "REV", "WITHSCORES"});
        if (top->type != REDIS_REPLY_ARRAY || top->elements % 2 != 0) {
            throw StoreError("Redis: unexpected reply to ZRANGE");
        }
        std::vector<std::vector<std::string>> nameQueries;
        for (std::size_t i = 0; i < top->elements; i += 2) {
            ScoreEntry entry;
            entry.userId = std::string(stringOf(top->element[i]));
            entry.score = parseInteger(stringOf(top->element[i + 1]));
            nameQueries.push_back({"HGET", playerKey(entry.userId), "name"});
            entries.push_back(std::move(entry));
        }
        const std::vector<RedisReply> names = connection.pipeline(nameQueries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // A ranked player always has a hash; an empty name is shown should it be missing.
            if (names[i]->type == REDIS_REPLY_STRING) {
                entries[i].name = std::string(stringOf(names[i].get()));
            }
        }
    });
    return entries;
}

std::optional<int64_t> RedisRankingStore::rankOf(const std::string& userId) {
    int64_t rank = 0;
    withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
        rank = integerReply(connection.command({"EVAL", kRankScript, "1", m_rankingKey, userId}));
    });
    if (rank == 0) {
        return std::nullopt;
    }
    return rank;
}

bool RedisRankingStore::grantReward(const std::string& userId, int64_t coins) {
    // Not retried: a grant queued by the failed run would be queued twice.
    bool known = false;
    withConnection(Retry::Never, [&](RedisConnection& connection) {
        known = integerReply(connection.command({"EVAL", kGrantScript, "2", playerKey(userId),
                                                 rewardsKey(userId), std::to_string(coins)})) == 1;
    });
    return known;
}

int64_t RedisRankingStore::takeRewards(const std::string& userId) {
    const std::string token = newRandomToken();
    int64_t total = 0;
    try {
        // A retry is harmless: the same token claims nothing twice.
        withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
            total = integerReply(connection.command(
                {"EVAL", kTakeRewardsScript, "2", rewardsKey(userId), claimKey(token), kClaimRecordSeconds}));
        });
    } catch (const RedisConnectionLost&) {
        // Redis may have run the check without the answer coming back (a stall past the time-out),
        // or may still run it. Either way the coins must not be lost: the check is called off in
        // the background, which queues whatever it claimed again, and the player's next check
        // collects them.
        callOff(userId, token);
        throw;
    }
    if (total < 0) {
        throw StoreError("Redis: the reward check was called off");
    }
    return total;
}

void RedisRankingStore::callOff(const std::string& userId, const std::string& token) {
    {
        std::lock_guard lock(m_callOffMutex);
        m_checksToCallOff.push_back({userId, token});
    }
    m_callOffWake.notify_one();
}

bool RedisRankingStore::tryToCallOff(const ClaimedCheck& check) {
    try {
        withConnection(Retry::Never, [&](RedisConnection& connection) {
            connection.command({"EVAL", kCancelClaimScript, "2", rewardsKey(check.userId),
                                claimKey(check.token), kClaimRecordSeconds});
        });
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

void RedisRankingStore::callOffLoop() {
    std::unique_lock lock(m_callOffMutex);
    for (;;) {
        m_callOffWake.wait(lock, [this] { return m_stopping || !m_checksToCallOff.empty(); });
        if (m_checksToCallOff.empty()) {
            return;
        }
        const ClaimedCheck check = m_checksToCallOff.front();
        lock.unlock();
        // Calling off is safe to repeat, so it is tried until Redis answers.
        const bool done = tryToCallOff(check);
        lock.lock();
        if (done) {
            m_checksToCallOff.pop_front();
        } else if (m_stopping) {
            return;
        } else {
            m_callOffWake.wait_for(lock, kCancelRetryPause, [this] { return m_stopping; });
        }
    }
}

class RedisRankingStore::Lane final : public StoreLane {
public:
    Lane(const RedisRankingStore& store, boost::asio::io_context& loop, boost::asio::ip::tcp::endpoint redis)
        : m_store(store), m_loop(loop), m_redis(std::move(redis)) {}

    ~Lane() override {
        if (m_connection) {
            m_connection->close();
        }
    }

    void submitScore(const std::string& userId, int64_t score, ScoreDone done) override {
        const std::string player = m_store.playerKey(userId);
        const std::string points = std::to_string(score);
        connection().command({"EVAL", kSubmitScoreScript, "2", player, m_store.m_rankingKey, points, userId},
                             [done = std::move(done)](const redisReply* reply) {
                                 if (reply == nullptr || reply->type != REDIS_REPLY_INTEGER) {
                                     done(std::nullopt);
                                     return;
                                 }
                                 done(reply->integer == 0   ? ScoreUpdate::UnknownPlayer
                                      : reply->integer == 1 ? ScoreUpdate::Kept
                                                            : ScoreUpdate::Raised);
                             });
    }

    void rankOf(const std::string& userId, RankDone done) override {
        connection().command(
            {"EVAL", kRankScript, "1", m_store.m_rankingKey, userId},
            [done = std::move(done)](const redisReply* reply) {
                if (reply == nullptr || reply->type != REDIS_REPLY_INTEGER) {
                    done(std::nullopt, true);
                    return;
                }
                done(reply->integer == 0 ? std::nullopt : std::optional<int64_t>(reply->integer), false);
            });
    }

private:
    /// The lane's connection; one that broke (Redis restarted, stalled past the time-out) is
    /// replaced by a new one. One connection a thread is enough: the commands of all its requests
    /// share it, pipelined (two a thread measured slower).
    RedisAsyncConnection& connection() {
        if (!m_connection || m_connection->isBroken()) {
            m_connection = RedisAsyncConnection::open(m_loop, m_redis, m_store.m_pool.settings());
        }
        return *m_connection;
    }

    const RedisRankingStore& m_store;
    boost::asio::io_context& m_loop;
    const boost::asio::ip::tcp::endpoint m_redis;
    std::shared_ptr<RedisAsyncConnection> m_connection;
};

std::unique_ptr<StoreLane> RedisRankingStore::openLane(boost::asio::io_context& loop) {
    // Resolved once here, so that a lane never waits for a name look-up on its loop.
    const RedisSettings& settings = m_pool.settings();
    boost::system::error_code error;
    boost::asio::ip::tcp::resolver resolver(loop);
    const auto found = resolver.resolve(settings.host, std::to_string(settings.port), error);
    if (error || found.empty()) {
        throw StoreError("cannot resolve the Redis host " + settings.host + ": " + error.message());
    }
    return std::make_unique<Lane>(*this, loop, found.begin()->endpoint());
}

StoreStatistics RedisRankingStore::statistics() {
    StoreStatistics statistics;
    withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
        const std::vector<RedisReply> replies =
            connection.pipeline({{"GET", m_playerCountKey}, {"ZCARD", m_rankingKey}});
        statistics.players =
            replies[0]->type == REDIS_REPLY_NIL ? 0 : parseInteger(stringOf(replies[0].get()));
        statistics.rankedPlayers = integerReply(replies[1]);
    });
    return statistics;
}

bool RedisRankingStore::isReachable() {
    try {
        withConnection(Retry::OnStaleConnection,
                       [](RedisConnection& connection) { connection.command({"PING"}); });
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

void RedisRankingStore::withConnection(Retry retry, const std::function<void(RedisConnection&)>& work) {
    {
        RedisConnectionPool::Lease lease = m_pool.acquire();
        try {
            work(*lease);
            return;
        } catch (const RedisConnectionLost&) {
            if (retry == Retry::Never || !lease.isReused()) {
                throw;
            }
        }
    }
    RedisConnectionPool::Lease fresh = m_pool.acquireNew();
    work(*fresh);
}

std::string RedisRankingStore::playerKey(const std::string& userId) const {
    return m_pool.settings().keyPrefix + "player:" + userId;
}

std::string RedisRankingStore::claimKey(const std::string& token) const {
    return m_pool.settings().keyPrefix + "reward-claim:" + token;
}

std::string RedisRankingStore::rewardsKey(const std::string& userId) const {
    return m_pool.settings().keyPrefix + "rewards:" + userId;
}

} // namespace ranking
