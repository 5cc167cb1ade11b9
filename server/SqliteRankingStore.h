#pragma once

#include "server/RankingStore.h"
#include "server/SqliteConnection.h"

#include <memory>
#include <mutex>
#include <string>

namespace ranking {

/// The ranking in one SQLite file (write-ahead log, so that operator commands can read and write
/// while the server runs). Every write is one statement and so its own transaction. One connection
/// serves all threads, one at a time.
class SqliteRankingStore final : public RankingStore {
public:
    /// Opens or creates the database at `path`. Throws StoreError when the file cannot be opened,
    /// is not a database of this server, or was written by a newer version of it.
    explicit SqliteRankingStore(const std::string& path);
    ~SqliteRankingStore() override;

    bool addPlayer(const std::string& userId, const std::string& name) override;
    bool submitScore(const std::string& userId, int64_t score) override;
    std::vector<ScoreEntry> topScores(std::size_t limit) override;
    std::optional<int64_t> rankOf(const std::string& userId) override;
    bool grantReward(const std::string& userId, int64_t coins) override;
    int64_t takeRewards(const std::string& userId) override;
    StoreStatistics statistics() override;
    bool isReachable() override;

private:
    struct Statements;

    std::mutex m_mutex;
    SqliteConnection m_connection;
    std::unique_ptr<Statements> m_statements;
};

} // namespace ranking
