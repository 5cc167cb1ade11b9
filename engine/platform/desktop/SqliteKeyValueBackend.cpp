#include "engine/platform/desktop/SqliteKeyValueBackend.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/desktop/SqliteDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <functional>

namespace engine {
namespace {

constexpr const char* TAG = "store";
constexpr const char* MEMORY_PATH = ":memory:";

// The value column has no declared type, so SQLite keeps every value with the kind it was
// written with (INTEGER, REAL or BLOB).
constexpr const char* CREATE_TABLE =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* EXPECTED_COLUMNS = "key:TEXT:1,value::0";
constexpr const char* SELECT_VALUE = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* UPSERT_VALUE =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_VALUE = "DELETE FROM entries WHERE key = ?1";
constexpr const char* SELECT_KEYS = "SELECT key FROM entries ORDER BY key";

/// Why a file could not be used as the store.
struct OpenProblem {
    int code = SQLITE_OK;
    std::string message;
};

OpenProblem problemOf(const SqliteDatabase& database) {
    return {database.getErrorCode(), database.getErrorMessage()};
}

/// Creates the table in an empty file; refuses a file that holds anything else.
bool ensureSchema(SqliteDatabase& database, OpenProblem& problem) {
    std::optional<std::string> columns = database.queryText(
        "SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM pragma_table_info('entries')");
    std::optional<std::string> tableCount = database.queryText("SELECT count(*) FROM sqlite_master");
    if (!columns || !tableCount) {
        problem = problemOf(database);
        return false;
    }
    if (*columns == EXPECTED_COLUMNS) {
        return true;
    }
    if (columns->empty() && *tableCount == "0") {
        if (database.execute(CREATE_TABLE)) {
            return true;
        }
        problem = problemOf(database);
        return false;
    }
    problem = {SQLITE_CORRUPT, "not a save file (unexpected tables or columns)"};
    return false;
}

/// Opens `path` and checks that it is a healthy store; nullptr and the reason otherwise.
std::unique_ptr<SqliteDatabase> openChecked(const std::string& path, OpenProblem& problem) {
    std::unique_ptr<SqliteDatabase> database = SqliteDatabase::open(path, problem.code, problem.message);
    if (!database) {
        return nullptr;
    }
    // Another copy of the game may hold the file for a moment; wait rather than fail at once.
    database->execute("PRAGMA busy_timeout = 500");
    std::optional<std::string> check = database->queryText("PRAGMA quick_check");
    if (!check) {
        problem = problemOf(*database);
        return nullptr;
    }
    if (*check != "ok") {
        problem = {SQLITE_CORRUPT, "integrity check failed: " + *check};
        return nullptr;
    }
    // The schema is checked before anything is changed, so a foreign file is moved aside untouched.
    if (!ensureSchema(*database, problem)) {
        return nullptr;
    }
    // Durable writes: with WAL and synchronous=FULL every committed write survives a power cut.
    if (!database->queryText("PRAGMA journal_mode = WAL") ||
        !database->execute("PRAGMA synchronous = FULL")) {
        problem = problemOf(*database);
        return nullptr;
    }
    return database;
}

/// Problems with the file's content, not with the machine: only then is it moved aside. A file
/// that is locked, read-only or on a full disk may be perfectly good and stays where it is.
bool isUnusableContent(const OpenProblem& problem) {
    switch (problem.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return false;
    default:
        return true;
    }
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// Renames the store and its WAL companions to "<path>.corrupt-<time>"; "" when that fails.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".corrupt-" + timestamp();
    std::error_code error;
    for (int attempt = 2; fs::exists(target, error); ++attempt) {
        target = path + ".corrupt-" + timestamp() + "-" + std::to_string(attempt);
    }
    fs::rename(path, target, error);
    if (error) {
        log::error(TAG, "cannot move %s aside: %s", path.c_str(), error.message().c_str());
        return "";
    }
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + companion, ignored)) {
            fs::rename(path + companion, target + companion, ignored);
        }
    }
    return target;
}

std::unique_ptr<SqliteDatabase> openInMemory() {
    OpenProblem problem;
    std::unique_ptr<SqliteDatabase> database =
        SqliteDatabase::open(MEMORY_PATH, problem.code, problem.message);
    ZERB_ASSERT(database != nullptr,
                "SqliteKeyValueBackend: SQLite cannot open an in-memory database (out of memory?)");
    ZERB_ASSERT(ensureSchema(*database, problem), "SqliteKeyValueBackend: cannot create the table in memory");
    return database;
}

/// The store at `path`, replacing a corrupt file by a fresh one; in memory when no file works.
std::unique_ptr<SqliteDatabase> openStore(const std::string& path) {
    OpenProblem problem;
    if (std::unique_ptr<SqliteDatabase> database = openChecked(path, problem)) {
        return database;
    }
    std::error_code error;
    if (std::filesystem::exists(path, error) && isUnusableContent(problem)) {
        std::string movedTo = moveAside(path);
        if (!movedTo.empty()) {
            log::warn(TAG, "%s is unusable (%s); moved it to %s and started a fresh store", path.c_str(),
                      problem.message.c_str(), movedTo.c_str());
            if (std::unique_ptr<SqliteDatabase> database = openChecked(path, problem)) {
                return database;
            }
        }
    }
    log::error(TAG, "cannot use %s (%s); values are kept in memory only and will be lost at exit",
               path.c_str(), problem.message.c_str());
    return openInMemory();
}

int clampToInt(int64_t value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

/// Runs the one-row query for `key` and hands the value column to `read`; false when the key
/// is absent or the query fails (logged).
bool readValue(SqliteDatabase& database, const std::string& key,
               const std::function<void(SqliteStatement&)>& read) {
    SqliteStatement* query = database.statement(SELECT_VALUE);
    if (!query) {
        log::error(TAG, "cannot read %s: %s", key.c_str(), database.getErrorMessage().c_str());
        return false;
    }
    query->bindText(1, key);
    int result = query->step();
    if (result == SQLITE_ROW) {
        read(*query);
    } else if (result != SQLITE_DONE) {
        log::error(TAG, "cannot read %s: %s", key.c_str(), database.getErrorMessage().c_str());
    }
    query->reset();
    return result == SQLITE_ROW;
}

/// Runs a one-statement write (its own transaction); logs when it fails, which leaves the old
/// value in place.
void writeValue(SqliteDatabase& database, const char* sql, const std::string& key,
                const std::function<void(SqliteStatement&)>& bindValue) {
    SqliteStatement* statement = database.statement(sql);
    if (!statement) {
        log::error(TAG, "cannot save %s: %s", key.c_str(), database.getErrorMessage().c_str());
        return;
    }
    statement->bindText(1, key);
    bindValue(*statement);
    if (statement->step() != SQLITE_DONE) {
        log::error(TAG, "cannot save %s: %s", key.c_str(), database.getErrorMessage().c_str());
    }
    statement->reset();
}

} // namespace

std::unique_ptr<KeyValueBackend> SqliteKeyValueBackend::open(const std::string& path) {
    return std::unique_ptr<KeyValueBackend>(new SqliteKeyValueBackend(openStore(path)));
}

SqliteKeyValueBackend::SqliteKeyValueBackend(std::unique_ptr<SqliteDatabase> database)
    : m_database(std::move(database)) {}

SqliteKeyValueBackend::~SqliteKeyValueBackend() = default;

std::optional<int> SqliteKeyValueBackend::getInt(const std::string& key) {
    std::optional<int> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = clampToInt(row.columnInteger(0)); });
    return value;
}

std::optional<float> SqliteKeyValueBackend::getFloat(const std::string& key) {
    std::optional<float> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = static_cast<float>(row.columnReal(0)); });
    return value;
}

std::optional<bool> SqliteKeyValueBackend::getBool(const std::string& key) {
    std::optional<bool> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = row.columnReal(0) != 0.0; });
    return value;
}

std::optional<std::string> SqliteKeyValueBackend::getString(const std::string& key) {
    std::optional<std::string> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = row.columnBytes(0); });
    return value;
}

void SqliteKeyValueBackend::setInt(const std::string& key, int value) {
    writeValue(*m_database, UPSERT_VALUE, key, [value](SqliteStatement& row) { row.bindInteger(2, value); });
}

void SqliteKeyValueBackend::setFloat(const std::string& key, float value) {
    writeValue(*m_database, UPSERT_VALUE, key, [value](SqliteStatement& row) { row.bindReal(2, value); });
}

void SqliteKeyValueBackend::setBool(const std::string& key, bool value) {
    writeValue(*m_database, UPSERT_VALUE, key,
               [value](SqliteStatement& row) { row.bindInteger(2, value ? 1 : 0); });
}

void SqliteKeyValueBackend::setString(const std::string& key, const std::string& bytes) {
    writeValue(*m_database, UPSERT_VALUE, key, [&bytes](SqliteStatement& row) { row.bindBytes(2, bytes); });
}

void SqliteKeyValueBackend::removeKey(const std::string& key) {
    writeValue(*m_database, DELETE_VALUE, key, [](SqliteStatement&) {});
}

bool SqliteKeyValueBackend::hasKey(const std::string& key) {
    return readValue(*m_database, key, [](SqliteStatement&) {});
}

std::vector<std::string> SqliteKeyValueBackend::getKeys() {
    std::vector<std::string> keys;
    SqliteStatement* query = m_database->statement(SELECT_KEYS);
    if (!query) {
        log::error(TAG, "cannot list the keys: %s", m_database->getErrorMessage().c_str());
        return keys;
    }
    int result;
    while ((result = query->step()) == SQLITE_ROW) {
        keys.push_back(query->columnBytes(0));
    }
    if (result != SQLITE_DONE) {
        log::error(TAG, "cannot list the keys: %s", m_database->getErrorMessage().c_str());
    }
    query->reset();
    return keys;
}

} // namespace engine
