#pragma once

#include "server/RankingStore.h"
#include "server/ScoreIndex.h"
#include "server/SqliteCalls.h"
#include "server/SqliteGroupCommit.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace ranking {

/// The ranking in one SQLite file (write-ahead log, so that operator commands can read and write
/// while the server runs). Writes go through one writing thread that commits concurrent writes
/// together; reads use connections of their own, which the log lets run beside the writes. The
/// order of the best scores is also kept in memory (ScoreIndex), built at opening and updated with
/// every committed score, so that a player's rank costs O(log n). Only one server may serve a file:
/// another one's scores would be missing from this one's index.
class SqliteRankingStore final : public RankingStore {
public:
    /// Opens or creates the database at `path`. Throws StoreError when the file cannot be opened,
    /// is not a database of this server, or was written by a newer version of it.
    explicit SqliteRankingStore(const std::string& path);
    ~SqliteRankingStore() override;

    bool addPlayer(const std::string& userId, const std::string& name) override;
    ScoreUpdate submitScore(const std::string& userId, int64_t score) override;
    /// Scores join the next group commit, which answers them; ranks are looked up on the
    /// calling thread, since memory and the page cache answer faster than a hand-over would.
    std::unique_ptr<StoreLane> openLane(boost::asio::io_context& loop) override;
    std::vector<ScoreEntry> topScores(std::size_t limit) override;
    std::optional<int64_t> rankOf(const std::string& userId) override;
    bool grantReward(const std::string& userId, int64_t coins) override;
    int64_t takeRewards(const std::string& userId) override;
    StoreStatistics statistics() override;
    bool isReachable() override;
    bool isShared() const override { return false; }

private:
    struct WriteStatements;
    struct Reader;
    class Lane;
    /// A reading connection lent to one thread at a time.
    class ReaderLease;

    /// The write that raises a player's best, and the index update once it is committed; the
    /// outcome goes to `update`, which must live until the write is done.
    SqliteGroupCommit::Write scoreWrite(std::string userId, int64_t score,
                                        const std::shared_ptr<ScoreUpdate>& update);
    ReaderLease borrowReader();
    void loadIndex();

    const std::string m_path;
    sqlite::Connection m_writeConnection;
    std::unique_ptr<WriteStatements> m_write;

    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<Reader>> m_idleReaders;

    mutable std::shared_mutex m_indexMutex;
    ScoreIndex m_index;

    /// Last, so that it stops, carrying out what it holds, before the rest goes away.
    std::unique_ptr<SqliteGroupCommit> m_groupCommit;
};

} // namespace ranking
