/*
 * Keeps players, best scores and coin grants in a SQLite file, and a copy of the scores in memory
 * in ranking order. Changes go through the group-commit thread, which alone uses the writing
 * connection once the constructor is done; the index follows in a callback after the commit. Reads
 * borrow a connection from a pool, so they need no turn on the writing thread. Ranks and the top
 * list combine both sources: positions come from the index, best scores for ranks and names from
 * the file.
 */
#include "server/SqliteRankingStore.h"

#include "server/SqliteCalls.h"

namespace ranking {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// Stored in the file as user_version, which is 0 in a new file. Raising it needs a matching
// kSetSchemaVersion and an upgrade step for files of version 2, which prepareDatabase now accepts
// as current.
constexpr int64_t kSchemaVersion = 2;
// PRAGMA takes no bound parameters; this must name kSchemaVersion.
constexpr const char* kSetSchemaVersion = "PRAGMA user_version = 2";

// Scores are NULL until a player's first one, so that "no score yet" and "scored 0" differ.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id TEXT PRIMARY KEY NOT NULL,"
    " name TEXT NOT NULL,"
    " best INTEGER,"
    " created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS reward_grants ("
    " grant_id INTEGER PRIMARY KEY,"
    " user_id TEXT NOT NULL REFERENCES players (user_id),"
    " coins INTEGER NOT NULL CHECK (coins > 0),"
    " granted_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS reward_grants_by_user ON reward_grants (user_id)",
};

// The first version also kept the scores in order on disk; the order in memory (ScoreIndex)
// serves the top list as well now, and the index cost each score two more pages to write.
constexpr const char* kUpgradeFromVersion1[] = {
    "DROP INDEX IF EXISTS players_by_best",
};

/// A connection that reads through a memory map and keeps more pages cached than SQLite's
/// default 2 MiB: at a million players the tables and indexes are over 100 MiB, and every lookup
/// of a random player would otherwise read its pages anew.
sqlite::Connection openConnection(const std::string& path) {
    // The settings below belong to the connection and not to the file, so readers need them as
    // well as the writer.
    sqlite::Connection connection = openDatabase(path, kBusyTimeoutMs);
    execute(connection, "PRAGMA mmap_size = 1073741824");
    // A negative size counts KiB, so this is 64 MiB; a positive one would count pages.
    execute(connection, "PRAGMA cache_size = -65536");
    // Copies the log back into the database after 10000 pages instead of SQLite's default of 1000,
    // about 40 MB with 4 KiB pages.
    execute(connection, "PRAGMA wal_autocheckpoint = 10000");
    return connection;
}

int64_t readSchemaVersion(sqlite::Connection& connection) {
    sqlite::Statement statement = prepare(connection, "PRAGMA user_version");
    sqlite::Statement::Use use(statement);
    return nextRow(statement) ? statement.columnInteger(0) : 0;
}

// Brings the file to the current schema. Version 0 gets the tables, version 1 also loses its old
// index, version 2 returns early and anything higher is refused.
void prepareDatabase(sqlite::Connection& connection) {
    {
        sqlite::Statement journal = prepare(connection, "PRAGMA journal_mode = WAL");
        sqlite::Statement::Use use(journal);
        if (!nextRow(journal) || journal.columnBytes(0) != "wal") {
            throw StoreError("the database cannot use a write-ahead log (is it on a network file system?)");
        }
    }
    // With a write-ahead log, NORMAL can lose the last transactions on power loss but never
    // corrupts the file; a ranking can afford that, and it saves a sync per request.
    execute(connection, "PRAGMA synchronous = NORMAL");
    execute(connection, "PRAGMA foreign_keys = ON");

    const int64_t version = readSchemaVersion(connection);
    if (version > kSchemaVersion) {
        throw StoreError("the database was written by a newer version of the server");
    }
    if (version == kSchemaVersion) {
        return;
    }
    // Another process may have upgraded the file since the version was read. Running the steps
    // again does no harm, because they create and drop with IF NOT EXISTS and IF EXISTS.
    execute(connection, "BEGIN IMMEDIATE");
    try {
        for (const char* statement : kSchema) {
            execute(connection, statement);
        }
        if (version == 1) {
            for (const char* statement : kUpgradeFromVersion1) {
                execute(connection, statement);
            }
        }
        // Set in the same transaction as the tables, so an interrupted upgrade leaves the old
        // version number and is done again at the next start.
        execute(connection, kSetSchemaVersion);
        execute(connection, "COMMIT");
    } catch (const StoreError&) {
        execute(connection, "ROLLBACK");
        throw;
    }
}

} // namespace

/// Statements of the writing connection; only the writing thread uses them.
struct SqliteRankingStore::WriteStatements {
    explicit WriteStatements(sqlite::Connection& connection)
        : insertPlayer(prepare(connection, "INSERT INTO players (user_id, name, created_at)"
                                           " VALUES (?1, ?2, CAST(strftime('%s', 'now') AS INTEGER))"
                                           " ON CONFLICT (user_id) DO NOTHING")),
          playerBest(prepare(connection, "SELECT rowid, best FROM players WHERE user_id = ?1")),
          setBest(prepare(connection, "UPDATE players SET best = ?2 WHERE rowid = ?1")),
          // One statement both checks that the player exists and queues the grant.
          insertGrant(prepare(connection, "INSERT INTO reward_grants (user_id, coins, granted_at)"
                                          " SELECT user_id, ?2, CAST(strftime('%s', 'now') AS INTEGER)"
                                          " FROM players WHERE user_id = ?1")),
          // Deleting and reading in one statement makes the consumption atomic, also against
          // other processes that share the file.
          takeGrants(prepare(connection, "DELETE FROM reward_grants WHERE user_id = ?1 RETURNING coins")) {}

    sqlite::Statement insertPlayer;
    sqlite::Statement playerBest;
    // Takes the rowid that playerBest returned, which saves a second search by the text key.
    sqlite::Statement setBest;
    sqlite::Statement insertGrant;
    sqlite::Statement takeGrants;
};

/// A connection for reading, with its statements.
struct SqliteRankingStore::Reader {
    Reader(const std::string& path)
        : connection(openConnection(path)),
          best(prepare(connection, "SELECT best FROM players WHERE user_id = ?1")),
          name(prepare(connection, "SELECT name FROM players WHERE user_id = ?1")),
          statistics(prepare(connection, "SELECT COUNT(*), COUNT(best) FROM players")),
          probe(prepare(connection, "SELECT 1 FROM players LIMIT 1")) {}

    sqlite::Connection connection;
    sqlite::Statement best;
    sqlite::Statement name;
    sqlite::Statement statistics;
    sqlite::Statement probe;
};

// Lends a reader for one operation and puts it back in the pool afterwards, also when an exception
// ends it. Declare it before a Statement::Use on its statements, so that the statement is reset
// before another thread can borrow the reader.
class SqliteRankingStore::ReaderLease {
public:
    ReaderLease(SqliteRankingStore& store, std::unique_ptr<Reader> reader)
        : m_store(store), m_reader(std::move(reader)) {}
    ~ReaderLease() {
        std::lock_guard lock(m_store.m_readersMutex);
        m_store.m_idleReaders.push_back(std::move(m_reader));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    Reader* operator->() const { return m_reader.get(); }

private:
    SqliteRankingStore& m_store;
    std::unique_ptr<Reader> m_reader;
};

SqliteRankingStore::SqliteRankingStore(const std::string& path)
    : m_path(path), m_writeConnection(openConnection(path)) {
    // The order matters: statements can only be prepared once the tables exist, and the index is
    // loaded while this thread still has the connection to itself.
    prepareDatabase(m_writeConnection);
    m_write = std::make_unique<WriteStatements>(m_writeConnection);
    loadIndex();
    m_groupCommit = std::make_unique<SqliteGroupCommit>(m_writeConnection);
}

SqliteRankingStore::~SqliteRankingStore() {
    // Goes first because writes still queued use the statements, the connection and the index.
    m_groupCommit.reset();
}

void SqliteRankingStore::loadIndex() {
    sqlite::Statement all =
        prepare(m_writeConnection, "SELECT user_id, best FROM players WHERE best IS NOT NULL");
    sqlite::Statement::Use use(all);
    while (nextRow(all)) {
        m_index.add(all.columnInteger(1), all.columnBytes(0));
    }
}

// Opens a new reader outside the lock, so a slow open does not hold up other threads. Readers go
// back to the pool instead of being closed, so it grows to the largest number in use at once.
SqliteRankingStore::ReaderLease SqliteRankingStore::borrowReader() {
    {
        std::lock_guard lock(m_readersMutex);
        if (!m_idleReaders.empty()) {
            std::unique_ptr<Reader> reader = std::move(m_idleReaders.back());
            m_idleReaders.pop_back();
            return ReaderLease(*this, std::move(reader));
        }
    }
    // One connection per thread that reads at the same time, opened when first needed.
    return ReaderLease(*this, std::make_unique<Reader>(m_path));
}

bool SqliteRankingStore::addPlayer(const std::string& userId, const std::string& name) {
    bool added = false;
    // run() returns only after the commit or a failure, so the function may refer to locals of
    // this call. For an id already registered nothing changes, not even the name, and the result
    // is false.
    m_groupCommit->run({[&] {
                            sqlite::Statement& statement = m_write->insertPlayer;
                            sqlite::Statement::Use use(statement);
                            bindText(statement, 1, userId);
                            bindText(statement, 2, name);
                            nextRow(statement);
                            added = m_writeConnection.changes() == 1;
                        },
                        {}});
    return added;
}

// Builds both halves of a score write: work compares and updates inside the transaction, committed
// moves the player in the index. They share their state through shared pointers because a lane's
// caller does not wait. With 100 and then 150 for a new player in one batch, the second work
// already reads 100; afterwards the first callback adds 100 and the second replaces it with 150.
SqliteGroupCommit::Write SqliteRankingStore::scoreWrite(std::string userId, int64_t score,
                                                        const std::shared_ptr<ScoreUpdate>& update) {
    struct Change {
        int64_t player = 0;
        std::optional<int64_t> previous;
    };
    auto change = std::make_shared<Change>();
    auto work = [this, userId, score, update, change] {
        *update = ScoreUpdate::UnknownPlayer;
        {
            sqlite::Statement& find = m_write->playerBest;
            sqlite::Statement::Use use(find);
            bindText(find, 1, userId);
            if (!nextRow(find)) {
                return;
            }
            change->player = find.columnInteger(0);
            // NULL leaves previous empty, so a first score is stored whatever its value, even 0.
            if (!find.columnIsNull(1)) {
                change->previous = find.columnInteger(1);
            }
        }
        // With a best of 120, another 120 changes nothing and 121 is written.
        if (change->previous && *change->previous >= score) {
            *update = ScoreUpdate::Kept;
            return;
        }
        sqlite::Statement& raise = m_write->setBest;
        sqlite::Statement::Use use(raise);
        bindInteger(raise, 1, change->player);
        bindInteger(raise, 2, score);
        nextRow(raise);
        *update = ScoreUpdate::Raised;
    };
    auto committed = [this, userId = std::move(userId), score, update, change] {
        if (*update != ScoreUpdate::Raised) {
            return;
        }
        // Held over both steps, so that no reader finds the player missing or listed twice. The
        // removal needs the exact old score, which is part of the key.
        std::unique_lock lock(m_indexMutex);
        if (change->previous) {
            m_index.remove(*change->previous, userId);
        }
        m_index.add(score, userId);
    };
    return {std::move(work), std::move(committed)};
}

ScoreUpdate SqliteRankingStore::submitScore(const std::string& userId, int64_t score) {
    auto update = std::make_shared<ScoreUpdate>(ScoreUpdate::UnknownPlayer);
    m_groupCommit->run(scoreWrite(userId, score, update));
    return *update;
}

// Does not use the loop: a score's done runs on the writing thread, where a slow one delays the
// rest of the batch, and rankOf reads the file on the caller's thread and calls done before it
// returns.
class SqliteRankingStore::Lane final : public StoreLane {
public:
    explicit Lane(SqliteRankingStore& store) : m_store(store) {}

    void submitScore(const std::string& userId, int64_t score, ScoreDone done) override {
        auto update = std::make_shared<ScoreUpdate>(ScoreUpdate::UnknownPlayer);
        m_store.m_groupCommit->submit(m_store.scoreWrite(userId, score, update),
                                      [update, done = std::move(done)](const std::exception_ptr& failure) {
                                          // An empty optional stands for a failed write only; an
                                          // unknown player is an ordinary result.
                                          done(failure ? std::nullopt : std::optional(*update));
                                      });
    }

    void rankOf(const std::string& userId, RankDone done) override {
        std::optional<int64_t> rank;
        try {
            rank = m_store.rankOf(userId);
        } catch (const StoreError&) {
            done(std::nullopt, true);
            return;
        }
        // Outside the try, so that a StoreError thrown by done cannot cause a second call. An
        // empty rank with false means that the player has none.
        done(rank, false);
    }

private:
    SqliteRankingStore& m_store;
};

std::unique_ptr<StoreLane> SqliteRankingStore::openLane(boost::asio::io_context&) {
    return std::make_unique<Lane>(*this);
}

std::vector<ScoreEntry> SqliteRankingStore::topScores(std::size_t limit) {
    std::vector<std::pair<std::string, int64_t>> top;
    {
        // Held only while the list is copied; reading the names under it would hold up index
        // updates on the writing thread.
        std::shared_lock lock(m_indexMutex);
        top = m_index.top(limit);
    }
    ReaderLease reader = borrowReader();
    std::vector<ScoreEntry> entries;
    for (auto& [userId, score] : top) {
        sqlite::Statement& statement = reader->name;
        sqlite::Statement::Use use(statement);
        bindText(statement, 1, userId);
        // Players are never deleted; an empty name is shown should the row be gone all the same.
        std::string name = nextRow(statement) ? statement.columnBytes(0) : std::string();
        entries.push_back({std::move(userId), std::move(name), score});
    }
    return entries;
}

// Ties share a rank: bests of 300, 200, 200 and 100 give 1, 2, 2 and 4. An unknown player and one
// without a score both get no rank.
std::optional<int64_t> SqliteRankingStore::rankOf(const std::string& userId) {
    int64_t best = 0;
    {
        ReaderLease reader = borrowReader();
        sqlite::Statement& statement = reader->best;
        sqlite::Statement::Use use(statement);
        bindText(statement, 1, userId);
        if (!nextRow(statement) || statement.columnIsNull(0)) {
            return std::nullopt;
        }
        best = statement.columnInteger(0);
    }
    std::shared_lock lock(m_indexMutex);
    return m_index.countBetterThan(best) + 1;
}

// For an unknown player the SELECT finds no row, nothing is inserted and the result is false. For
// a known one, coins of 0 or less break the table's CHECK and end in a StoreError.
bool SqliteRankingStore::grantReward(const std::string& userId, int64_t coins) {
    bool granted = false;
    m_groupCommit->run({[&] {
                            sqlite::Statement& statement = m_write->insertGrant;
                            sqlite::Statement::Use use(statement);
                            bindText(statement, 1, userId);
                            bindInteger(statement, 2, coins);
                            nextRow(statement);
                            granted = m_writeConnection.changes() == 1;
                        },
                        {}});
    return granted;
}

// Adds up the rows the DELETE returns: grants of 50 and 20 give 70, and a second call gives 0.
// When the commit fails, run() throws and the grants stay queued.
int64_t SqliteRankingStore::takeRewards(const std::string& userId) {
    int64_t total = 0;
    m_groupCommit->run({[&] {
                            sqlite::Statement& statement = m_write->takeGrants;
                            sqlite::Statement::Use use(statement);
                            bindText(statement, 1, userId);
                            total = 0;
                            while (nextRow(statement)) {
                                total += statement.columnInteger(0);
                            }
                        },
                        {}});
    return total;
}

StoreStatistics SqliteRankingStore::statistics() {
    ReaderLease reader = borrowReader();
    sqlite::Statement& statement = reader->statistics;
    sqlite::Statement::Use use(statement);
    if (!nextRow(statement)) {
        return {};
    }
    // COUNT(best) skips NULL, so ten players of whom four have scored give 10 and 4.
    return {statement.columnInteger(0), statement.columnInteger(1)};
}

bool SqliteRankingStore::isReachable() {
    try {
        ReaderLease reader = borrowReader();
        sqlite::Statement::Use use(reader->probe);
        // Whether a row comes back does not matter, so an empty table counts as reachable too.
        nextRow(reader->probe);
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace ranking
