#include "server/SqliteRankingStore.h"

#include "server/SqliteStatement.h"

namespace ranking {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int64_t kSchemaVersion = 1;
// PRAGMA takes no bound parameters; this must name kSchemaVersion.
constexpr const char* kSetSchemaVersion = "PRAGMA user_version = 1";

// Scores are NULL until a player's first one, so that "no score yet" and "scored 0" differ.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id TEXT PRIMARY KEY NOT NULL,"
    " name TEXT NOT NULL,"
    " best INTEGER,"
    " created_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS players_by_best ON players (best DESC, user_id DESC)"
    " WHERE best IS NOT NULL",
    "CREATE TABLE IF NOT EXISTS reward_grants ("
    " grant_id INTEGER PRIMARY KEY,"
    " user_id TEXT NOT NULL REFERENCES players (user_id),"
    " coins INTEGER NOT NULL CHECK (coins > 0),"
    " granted_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS reward_grants_by_user ON reward_grants (user_id)",
};

int64_t readSchemaVersion(SqliteConnection& connection) {
    SqliteStatement statement(connection, "PRAGMA user_version");
    SqliteStatement::ResetOnExit reset(statement);
    return statement.step() ? statement.columnInteger(0) : 0;
}

void prepareDatabase(SqliteConnection& connection) {
    {
        SqliteStatement journal(connection, "PRAGMA journal_mode = WAL");
        SqliteStatement::ResetOnExit reset(journal);
        if (!journal.step() || journal.columnText(0) != "wal") {
            throw StoreError("the database cannot use a write-ahead log (is it on a network file system?)");
        }
    }
    // With a write-ahead log, NORMAL can lose the last transactions on power loss but never
    // corrupts the file; a ranking can afford that, and it saves a sync per request.
    connection.execute("PRAGMA synchronous = NORMAL");
    connection.execute("PRAGMA foreign_keys = ON");

    const int64_t version = readSchemaVersion(connection);
    if (version > kSchemaVersion) {
        throw StoreError("the database was written by a newer version of the server");
    }
    if (version == kSchemaVersion) {
        return;
    }
    connection.execute("BEGIN IMMEDIATE");
    try {
        for (const char* statement : kSchema) {
            connection.execute(statement);
        }
        connection.execute(kSetSchemaVersion);
        connection.execute("COMMIT");
    } catch (const StoreError&) {
        connection.execute("ROLLBACK");
        throw;
    }
}

} // namespace

struct SqliteRankingStore::Statements {
    explicit Statements(SqliteConnection& connection)
        : insertPlayer(connection, "INSERT INTO players (user_id, name, created_at)"
                                   " VALUES (?1, ?2, CAST(strftime('%s', 'now') AS INTEGER))"
                                   " ON CONFLICT (user_id) DO NOTHING"),
          raiseBest(connection, "UPDATE players SET best = ?2"
                                " WHERE user_id = ?1 AND (best IS NULL OR best < ?2)"),
          playerExists(connection, "SELECT 1 FROM players WHERE user_id = ?1"),
          top(connection, "SELECT user_id, name, best FROM players WHERE best IS NOT NULL"
                          " ORDER BY best DESC, user_id DESC LIMIT ?1"),
          rank(connection, "SELECT (SELECT COUNT(*) FROM players AS better WHERE better.best > me.best) + 1"
                           " FROM players AS me WHERE me.user_id = ?1 AND me.best IS NOT NULL"),
          // One statement both checks that the player exists and queues the grant.
          insertGrant(connection, "INSERT INTO reward_grants (user_id, coins, granted_at)"
                                  " SELECT user_id, ?2, CAST(strftime('%s', 'now') AS INTEGER)"
                                  " FROM players WHERE user_id = ?1"),
          // Deleting and reading in one statement makes the consumption atomic, also against
          // other processes that share the file.
          takeGrants(connection, "DELETE FROM reward_grants WHERE user_id = ?1 RETURNING coins"),
          statistics(connection, "SELECT COUNT(*), COUNT(best) FROM players"),
          probe(connection, "SELECT 1 FROM players LIMIT 1") {}

    SqliteStatement insertPlayer;
    SqliteStatement raiseBest;
    SqliteStatement playerExists;
    SqliteStatement top;
    SqliteStatement rank;
    SqliteStatement insertGrant;
    SqliteStatement takeGrants;
    SqliteStatement statistics;
    SqliteStatement probe;
};

SqliteRankingStore::SqliteRankingStore(const std::string& path) : m_connection(path, kBusyTimeoutMs) {
    prepareDatabase(m_connection);
    m_statements = std::make_unique<Statements>(m_connection);
}

SqliteRankingStore::~SqliteRankingStore() = default;

bool SqliteRankingStore::addPlayer(const std::string& userId, const std::string& name) {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = m_statements->insertPlayer;
    SqliteStatement::ResetOnExit reset(statement);
    statement.bindText(1, userId);
    statement.bindText(2, name);
    statement.step();
    return m_connection.changes() == 1;
}

bool SqliteRankingStore::submitScore(const std::string& userId, int64_t score) {
    std::lock_guard lock(m_mutex);
    {
        SqliteStatement& statement = m_statements->raiseBest;
        SqliteStatement::ResetOnExit reset(statement);
        statement.bindText(1, userId);
        statement.bindInteger(2, score);
        statement.step();
        if (m_connection.changes() == 1) {
            return true;
        }
    }
    // Nothing changed: either the score is no better or the player does not exist.
    SqliteStatement& statement = m_statements->playerExists;
    SqliteStatement::ResetOnExit reset(statement);
    statement.bindText(1, userId);
    return statement.step();
}

std::vector<ScoreEntry> SqliteRankingStore::topScores(std::size_t limit) {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = m_statements->top;
    SqliteStatement::ResetOnExit reset(statement);
    statement.bindInteger(1, static_cast<int64_t>(limit));
    std::vector<ScoreEntry> entries;
    while (statement.step()) {
        entries.push_back({statement.columnText(0), statement.columnText(1), statement.columnInteger(2)});
    }
    return entries;
}

std::optional<int64_t> SqliteRankingStore::rankOf(const std::string& userId) {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = m_statements->rank;
    SqliteStatement::ResetOnExit reset(statement);
    statement.bindText(1, userId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.columnInteger(0);
}

bool SqliteRankingStore::grantReward(const std::string& userId, int64_t coins) {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = m_statements->insertGrant;
    SqliteStatement::ResetOnExit reset(statement);
    statement.bindText(1, userId);
    statement.bindInteger(2, coins);
    statement.step();
    return m_connection.changes() == 1;
}

int64_t SqliteRankingStore::takeRewards(const std::string& userId) {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = m_statements->takeGrants;
    SqliteStatement::ResetOnExit reset(statement);
    statement.bindText(1, userId);
    int64_t total = 0;
    while (statement.step()) {
        total += statement.columnInteger(0);
    }
    return total;
}

StoreStatistics SqliteRankingStore::statistics() {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = m_statements->statistics;
    SqliteStatement::ResetOnExit reset(statement);
    if (!statement.step()) {
        return {};
    }
    return {statement.columnInteger(0), statement.columnInteger(1)};
}

bool SqliteRankingStore::isReachable() {
    std::lock_guard lock(m_mutex);
    try {
        SqliteStatement::ResetOnExit reset(m_statements->probe);
        m_statements->probe.step();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace ranking
