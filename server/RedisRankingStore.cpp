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

// A reward check claims the queued grants under a token of its own, records the claim, and pays the
// coins only once it has settled the claim (kSettleClaimScript). A claim that is not settled is
// called off: at once by the server that made it when it cannot tell how the check went
// (kCallOffClaimScript), or, when that server died first, by whichever server sweeps claims older
// than the claim timeout (kSweepClaimScript). Calling off queues the coins again, so the player's
// next check collects them; each of these scripts changes a claim only in the state it expects,
// so they may run in any order, repeatedly and on several servers at once, and still pay a grant
// once.
//
// A claim record holds the coins while claimed ("500"), then "paid:500" or "cancelled"; the claims
// index is a sorted set of the claims still open, "<user id> <token>" by the time they were made.

// KEYS: rewards list, claim record, claims index. ARGV: index member.
// Returns the coins claimed (0: nothing was queued, no claim made), or -1 when the check was called
// off before it ran. Running the same check again returns what it claimed the first time.
constexpr const char* kTakeRewardsScript = R"lua(
local claimed = redis.call('GET', KEYS[2])
if claimed == 'cancelled' then return -1 end
if claimed then return tonumber(claimed) or -1 end
local total = 0
for _, coins in ipairs(redis.call('LRANGE', KEYS[1], 0, -1)) do total = total + tonumber(coins) end
if total == 0 then return 0 end
redis.call('DEL', KEYS[1])
redis.call('SET', KEYS[2], total)
redis.call('ZADD', KEYS[3], redis.call('TIME')[1], ARGV[1])
return total
)lua";

// Settles a claim, after which its coins are the player's. KEYS: claim record, claims index.
// ARGV: index member, how long the record is kept. Returns the coins, or -1 when the claim was
// called off first (its coins are queued again).
constexpr const char* kSettleClaimScript = R"lua(
local claimed = redis.call('GET', KEYS[1])
local coins = tonumber(claimed)
if not coins then return -1 end
redis.call('SET', KEYS[1], 'paid:' .. claimed, 'EX', ARGV[2])
redis.call('ZREM', KEYS[2], ARGV[1])
return coins
)lua";

// Calls off a check whose server does not know how it went: queues what it claimed again, also
// after a settling whose answer was lost (the player got no coins), or, when the check has not run
// yet, makes sure it never claims anything. KEYS: rewards list, claim record, claims index.
// ARGV: index member, how long the record is kept.
constexpr const char* kCallOffClaimScript = R"lua(
local claimed = redis.call('GET', KEYS[2])
if claimed == 'cancelled' then return 0 end
if claimed then redis.call('RPUSH', KEYS[1], string.match(claimed, '%d+$')) end
redis.call('SET', KEYS[2], 'cancelled', 'EX', ARGV[2])
redis.call('ZREM', KEYS[3], ARGV[1])
return 1
)lua";

// KEYS: claims index. ARGV: claim timeout in seconds, how many at most. The open claims older than
// the timeout: their servers have died, or stalled for far longer than a check may take.
constexpr const char* kStaleClaimsScript = R"lua(
local before = tonumber(redis.call('TIME')[1]) - tonumber(ARGV[1])
return redis.call('ZRANGEBYSCORE', KEYS[1], '-inf', before, 'LIMIT', 0, tonumber(ARGV[2]))
)lua";

// Calls off a claim that is still open and older than the claim timeout, and nothing else.
// KEYS: rewards list, claim record, claims index. ARGV: index member, how long the record is
// kept, claim timeout in seconds. Returns 1 when it called the claim off.
constexpr const char* kSweepClaimScript = R"lua(
local since = redis.call('ZSCORE', KEYS[3], ARGV[1])
if not since or tonumber(since) > tonumber(redis.call('TIME')[1]) - tonumber(ARGV[3]) then return 0 end
local claimed = redis.call('GET', KEYS[2])
if tonumber(claimed) then redis.call('RPUSH', KEYS[1], claimed) end
redis.call('SET', KEYS[2], 'cancelled', 'EX', ARGV[2])
redis.call('ZREM', KEYS[3], ARGV[1])
return 1
)lua";

/// How long a settled or called-off claim's record is kept: far longer than any stall a check can
/// outlast, so that a check that Redis runs late still finds it. Open claims are kept until they
/// are settled or called off.
constexpr const char* kClaimRecordSeconds = "86400";
/// Open claims called off by one sweep at most; claims are left behind only by servers that died.
constexpr const char* kSweepBatch = "100";
/// Sweeps for claims left open come at least this far apart.
constexpr std::chrono::milliseconds kShortestSweepPeriod{1000};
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
      m_rankingKey(m_pool.settings().keyPrefix + "ranking"),
      m_claimsKey(m_pool.settings().keyPrefix + "reward-claims") {
    withConnection(Retry::Never, [](RedisConnection& connection) { connection.command({"PING"}); });
    m_housekeepingThread = std::thread([this] { housekeepingLoop(); });
}

RedisRankingStore::~RedisRankingStore() {
    {
        std::lock_guard lock(m_housekeepingMutex);
        m_stopping = true;
    }
    m_housekeepingWake.notify_one();
    m_housekeepingThread.join();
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
    const ClaimedCheck check{userId, newRandomToken()};
    const std::string member = check.indexMember();
    int64_t claimed = 0;
    int64_t settled = 0;
    try {
        // Retries are harmless: the same token claims nothing twice, and a claim settled twice
        // answers -1 the second time, which calls the check off rather than paying it twice.
        withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
            claimed = integerReply(connection.command({"EVAL", kTakeRewardsScript, "3", rewardsKey(userId),
                                                       claimKey(check.token), m_claimsKey, member}));
        });
        // The coins are the player's only once the claim is settled: a claim left open, by a
        // server that died meanwhile, is called off by a sweep and so must not be paid.
        if (claimed > 0) {
            withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
                settled =
                    integerReply(connection.command({"EVAL", kSettleClaimScript, "2", claimKey(check.token),
                                                     m_claimsKey, member, kClaimRecordSeconds}));
            });
        }
    } catch (const StoreError&) {
        // Redis may have run the check or its settling without the answer coming back (a stall
        // past the time-out), or may still run them. Either way the coins must not be lost: the
        // check is called off in the background, which queues whatever it claimed again, and the
        // player's next check collects them.
        callOff(check);
        throw;
    }
    if (claimed < 0 || settled < 0) {
        throw StoreError("Redis: the reward check was called off");
    }
    return claimed;
}

void RedisRankingStore::callOff(const ClaimedCheck& check) {
    {
        std::lock_guard lock(m_housekeepingMutex);
        m_checksToCallOff.push_back(check);
    }
    m_housekeepingWake.notify_one();
}

bool RedisRankingStore::tryToCallOff(const ClaimedCheck& check) {
    try {
        withConnection(Retry::Never, [&](RedisConnection& connection) {
            connection.command({"EVAL", kCallOffClaimScript, "3", rewardsKey(check.userId),
                                claimKey(check.token), m_claimsKey, check.indexMember(),
                                kClaimRecordSeconds});
        });
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

void RedisRankingStore::sweepStaleClaims() {
    const std::string timeout = std::to_string(m_pool.settings().rewardClaimTimeout.count());
    try {
        std::vector<std::string> stale;
        withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
            const RedisReply reply =
                connection.command({"EVAL", kStaleClaimsScript, "1", m_claimsKey, timeout, kSweepBatch});
            if (reply->type != REDIS_REPLY_ARRAY) {
                throw StoreError("Redis: unexpected reply to the claims sweep");
            }
            stale.clear();
            for (std::size_t i = 0; i < reply->elements; ++i) {
                stale.emplace_back(stringOf(reply->element[i]));
            }
        });
        for (const std::string& member : stale) {
            const std::size_t space = member.find(' ');
            if (space == std::string::npos) {
                continue; // Not written by this server.
            }
            const std::string userId = member.substr(0, space);
            const std::string token = member.substr(space + 1);
            withConnection(Retry::OnStaleConnection, [&](RedisConnection& connection) {
                connection.command({"EVAL", kSweepClaimScript, "3", rewardsKey(userId), claimKey(token),
                                    m_claimsKey, member, kClaimRecordSeconds, timeout});
            });
        }
    } catch (const StoreError&) {
        // Redis does not answer now; the next sweep tries again.
    }
}

void RedisRankingStore::housekeepingLoop() {
    // Claims left by servers that died are swept at start and then every little while.
    const auto sweepPeriod = std::max<std::chrono::milliseconds>(
        kShortestSweepPeriod, std::chrono::milliseconds(m_pool.settings().rewardClaimTimeout) / 4);
    auto nextSweep = std::chrono::steady_clock::now();
    std::unique_lock lock(m_housekeepingMutex);
    for (;;) {
        if (!m_checksToCallOff.empty()) {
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
                m_housekeepingWake.wait_for(lock, kCancelRetryPause, [this] { return m_stopping; });
            }
            continue;
        }
        if (m_stopping) {
            return;
        }
        if (std::chrono::steady_clock::now() >= nextSweep) {
            lock.unlock();
            sweepStaleClaims();
            lock.lock();
            nextSweep = std::chrono::steady_clock::now() + sweepPeriod;
        }
        m_housekeepingWake.wait_until(lock, nextSweep,
                                      [this] { return m_stopping || !m_checksToCallOff.empty(); });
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

std::string RedisRankingStore::ClaimedCheck::indexMember() const {
    return userId + " " + token;
}

std::string RedisRankingStore::claimKey(const std::string& token) const {
    return m_pool.settings().keyPrefix + "reward-claim:" + token;
}

std::string RedisRankingStore::rewardsKey(const std::string& userId) const {
    return m_pool.settings().keyPrefix + "rewards:" + userId;
}

} // namespace ranking
