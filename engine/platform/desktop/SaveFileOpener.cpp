#include "engine/platform/desktop/SaveFileOpener.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* TAG = "store";

// The value column has no declared type, so SQLite keeps every value with the kind it was
// written with (INTEGER, REAL or BLOB).
constexpr const char* CREATE_TABLE =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* EXPECTED_COLUMNS = "key:TEXT:1,value::0";
constexpr const char* INSERT_ROW = "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)";

/// Why a file could not be used as the store.
struct OpenProblem {
    int code = SQLITE_OK;
    std::string message;
};

OpenProblem problemOf(const SqliteDatabase& database) {
    return {database.getErrorCode(), database.getErrorMessage()};
}

/// One stored value as SQLite kept it, copied out of a damaged file.
struct SavedRow {
    std::string key;
    int kind = SQLITE_NULL;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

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

/// Tries a write and takes it back. SQLite opens some damaged files (a header from a newer
/// format, for one) read-only without a word; only a write tells.
bool acceptsWrites(SqliteDatabase& database, OpenProblem& problem) {
    std::optional<std::string> version = database.queryText("PRAGMA user_version");
    bool written = version && database.execute("BEGIN IMMEDIATE") &&
                   database.execute("PRAGMA user_version = " + *version);
    OpenProblem failure = problemOf(database);
    database.execute("ROLLBACK");
    // A file another program holds for a moment is fine: its writes will wait for it.
    if (!written && (failure.code & 0xff) == SQLITE_READONLY) {
        problem = failure;
        return false;
    }
    return true;
}

/// Opens `path` and checks that it is a healthy, writable store; nullptr and the reason otherwise.
std::unique_ptr<SqliteDatabase> openChecked(const std::string& path, OpenProblem& problem) {
    std::unique_ptr<SqliteDatabase> database = SqliteDatabase::open(path, problem.code, problem.message);
    if (!database) {
        return nullptr;
    }
    // Another copy of the game may hold the file for a moment; wait rather than fail at once.
    database->execute("PRAGMA busy_timeout = 500");
    // The full check, not the quick one: a store is small, and only the full check sees keys out
    // of order, which make values unreachable by their key.
    std::optional<std::string> check = database->queryText("PRAGMA integrity_check");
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
    if (!acceptsWrites(*database, problem)) {
        return nullptr;
    }
    return database;
}

/// Problems of the machine rather than of the file: the file may be perfectly good.
bool isMachineProblem(const OpenProblem& problem) {
    switch (problem.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

/// Whether a new file can be created and written beside `path`: not on a read-only medium, but
/// in the writable folder of a save file that is damaged.
bool canWriteBeside(const std::string& path) {
    std::string probe = path + ".write-test";
    bool written =
        static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc) << 'z' << std::flush);
    std::error_code ignored;
    fs::remove(probe, ignored);
    return written;
}

/// Every row of the store's table that can still be read from the file, without writing to it.
/// A damaged page ends a scan, so the table is read from both ends: only the rows on damaged
/// pages are lost.
std::vector<SavedRow> readableRows(const std::string& path) {
    std::map<std::string, SavedRow> rows;
    std::unique_ptr<SqliteDatabase> database = SqliteDatabase::openForReading(path);
    for (const char* order : {"ASC", "DESC"}) {
        sqlite::Statement* query =
            database
                ? database->statement(std::string("SELECT key, value FROM entries ORDER BY key ") + order)
                : nullptr;
        if (query == nullptr) {
            break;
        }
        sqlite::Statement::Use use(*query);
        while (query->step() == SQLITE_ROW) {
            SavedRow row;
            row.key = query->columnBytes(0);
            row.kind = query->columnType(1);
            row.integer = query->columnInteger(1);
            row.real = query->columnReal(1);
            row.bytes = query->columnBytes(1);
            rows[row.key] = std::move(row);
        }
    }
    std::vector<SavedRow> found;
    for (auto& [key, row] : rows) {
        found.push_back(std::move(row));
    }
    return found;
}

/// Copies `rows` into `database` in one transaction; false when it fails (logged).
bool insertRows(SqliteDatabase& database, const std::vector<SavedRow>& rows) {
    database.execute("BEGIN");
    sqlite::Statement* insert = database.statement(INSERT_ROW);
    for (const SavedRow& row : rows) {
        if (!insert) {
            break;
        }
        sqlite::Statement::Use use(*insert);
        insert->bindText(1, row.key);
        switch (row.kind) {
        case SQLITE_INTEGER:
            insert->bindInteger(2, row.integer);
            break;
        case SQLITE_FLOAT:
            insert->bindReal(2, row.real);
            break;
        case SQLITE_TEXT:
            insert->bindText(2, row.bytes);
            break;
        default:
            insert->bindBytes(2, row.bytes);
            break;
        }
        if (insert->step() != SQLITE_DONE) {
            break;
        }
    }
    if (!insert || !database.execute("COMMIT")) {
        log::error(TAG, "cannot copy the values into the fresh store: %s",
                   database.getErrorMessage().c_str());
        database.execute("ROLLBACK");
        return false;
    }
    return true;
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

/// Keeps the damaged file beside the store and starts a fresh one at `path` holding `rows`;
/// nullptr when that cannot be done.
std::unique_ptr<SqliteDatabase> replaceByFreshCopy(const std::string& path, const OpenProblem& problem,
                                                   const std::vector<SavedRow>& rows) {
    std::string keptAs = moveAside(path);
    if (keptAs.empty()) {
        return nullptr;
    }
    OpenProblem freshProblem;
    std::unique_ptr<SqliteDatabase> database = openChecked(path, freshProblem);
    if (!database || !insertRows(*database, rows)) {
        return nullptr;
    }
    log::warn(TAG, "%s was damaged (%s); kept it as %s and copied its %zu readable values into a fresh store",
              path.c_str(), problem.message.c_str(), keptAs.c_str(), rows.size());
    return database;
}

std::unique_ptr<SqliteDatabase> openInMemory(const std::vector<SavedRow>& rows) {
    OpenProblem problem;
    std::unique_ptr<SqliteDatabase> database =
        SqliteDatabase::open(":memory:", problem.code, problem.message);
    ZERB_ASSERT(database != nullptr,
                "SaveFileOpener: SQLite cannot open an in-memory database (out of memory?)");
    ZERB_ASSERT(ensureSchema(*database, problem), "SaveFileOpener: cannot create the table in memory");
    insertRows(*database, rows);
    return database;
}

} // namespace

SaveFileOpener::Store SaveFileOpener::open(const std::string& path) {
    OpenProblem problem;
    if (std::unique_ptr<SqliteDatabase> database = openChecked(path, problem)) {
        return {std::move(database), true};
    }
    std::error_code error;
    std::vector<SavedRow> rows = fs::exists(path, error) ? readableRows(path) : std::vector<SavedRow>();
    bool damaged =
        !isMachineProblem(problem) || ((problem.code & 0xff) == SQLITE_READONLY && canWriteBeside(path));
    if (fs::exists(path, error) && damaged) {
        if (std::unique_ptr<SqliteDatabase> database = replaceByFreshCopy(path, problem, rows)) {
            return {std::move(database), true};
        }
    }
    log::error(
        TAG,
        "cannot save to %s (%s); the %zu values read from it are kept in memory and what is saved now is "
        "lost at exit",
        path.c_str(), problem.message.c_str(), rows.size());
    return {openInMemory(rows), false};
}

} // namespace engine
