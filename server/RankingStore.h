#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace ranking {

/// The store could not do its work (disk, database or network failure). Nothing of the failed
/// operation has been kept; the request that caused it may be retried.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One row of the ranking: a player and their best score.
struct ScoreEntry {
    std::string userId;
    std::string name;
    int64_t score = 0;
};

/// What sending a score did.
enum class ScoreUpdate {
    UnknownPlayer,
    /// The player's best is at least as good; nothing changed.
    Kept,
    /// The score is the player's new best.
    Raised,
};

struct StoreStatistics {
    int64_t players = 0;
    /// Players who have sent at least one score.
    int64_t rankedPlayers = 0;
};

/// The store as one network thread uses it: the two requests that come by the thousand, carried
/// out without making the thread wait. Each answers through its callback, on the thread's event
/// loop or on a thread of the store's. A lane is used from its loop's thread only, and is destroyed
/// once the loop has stopped.
class StoreLane {
public:
    virtual ~StoreLane() = default;

    /// Called with what RankingStore::submitScore would return, or nullopt when the store failed.
    using ScoreDone = std::function<void(std::optional<ScoreUpdate>)>;
    /// RankingStore::submitScore without waiting: `done` is called once the score is in the store.
    virtual void submitScore(const std::string& userId, int64_t score, ScoreDone done) = 0;

    /// Called with what RankingStore::rankOf would return, or `failed` when the store failed.
    using RankDone = std::function<void(std::optional<int64_t> rank, bool failed)>;
    /// RankingStore::rankOf without waiting.
    virtual void rankOf(const std::string& userId, RankDone done) = 0;
};

/// Where players, their best scores and their queued rewards live. Implementations are safe to use
/// from many threads at once, and every operation is atomic: it happens completely or, when it
/// throws StoreError, not at all. User ids are opaque texts here; checking their form is the
/// caller's job.
class RankingStore {
public:
    virtual ~RankingStore() = default;

    /// Adds a player without a score. Returns false, and changes nothing, when the id is taken.
    virtual bool addPlayer(const std::string& userId, const std::string& name) = 0;

    /// Keeps `score` as the player's best when they have none yet or it beats the stored one.
    /// Once it returns, the change is in the store: it survives a crash of the server.
    virtual ScoreUpdate submitScore(const std::string& userId, int64_t score) = 0;

    /// At most `limit` players with a score, best first. Among equal scores, greater user ids
    /// (compared as texts) come first, so that every store lists ties in the same order.
    virtual std::vector<ScoreEntry> topScores(std::size_t limit) = 0;

    /// 1 + the number of players with a strictly better score, so that equal scores share a rank;
    /// nullopt when the player is unknown or has not sent a score. O(log n) in the players.
    virtual std::optional<int64_t> rankOf(const std::string& userId) = 0;

    /// Queues a grant of `coins` (> 0) for the player. Returns false when the player is unknown.
    virtual bool grantReward(const std::string& userId, int64_t coins) = 0;

    /// Removes every grant queued for the player and returns their sum (0 when there is none).
    /// Each grant is returned by exactly one call, however many run at the same time.
    virtual int64_t takeRewards(const std::string& userId) = 0;

    virtual StoreStatistics statistics() = 0;

    /// A lane for the network thread that runs `loop`. Call it before the loop runs.
    virtual std::unique_ptr<StoreLane> openLane(boost::asio::io_context& loop) = 0;

    /// True when the store answers a trivial query now (for health checks). Never throws.
    virtual bool isReachable() = 0;

    /// True when other server instances may change the store too, so that what this one built
    /// from it can go stale without a change of its own.
    virtual bool isShared() const = 0;
};

} // namespace ranking
