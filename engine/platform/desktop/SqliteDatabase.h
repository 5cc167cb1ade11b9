#pragma once

#include "engine/platform/desktop/SqliteStatement.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

/// One open SQLite connection, closed when destroyed, with a cache of prepared statements.
class SqliteDatabase {
public:
    /// Opens (creating when missing) the file at `path`; ":memory:" gives a private in-memory
    /// database. nullptr when it cannot be opened, with SQLite's result code and message in
    /// `errorCode` / `errorMessage`.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, int& errorCode,
                                                std::string& errorMessage);
    /// Opens the existing file at `path` for reading only: nothing is written to it. nullptr when
    /// it cannot be opened.
    static std::unique_ptr<SqliteDatabase> openForReading(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Runs statements that return no rows; false on failure (see `getErrorCode`).
    bool execute(const std::string& sql);
    /// The first column of the first row of `sql` as text; nothing when it fails or gives no row.
    std::optional<std::string> queryText(const std::string& sql);
    /// The prepared statement for `sql`, made once and reused; nullptr when it cannot be
    /// prepared. The statement lives as long as the connection; reset it after every use.
    SqliteStatement* statement(const std::string& sql);

    /// The result code of the last call that failed (SQLITE_BUSY, SQLITE_FULL …).
    int getErrorCode() const;
    std::string getErrorMessage() const;

private:
    explicit SqliteDatabase(sqlite3* connection) : m_connection(connection) {}
    sqlite3* m_connection;
    // Declared after the connection so that the statements are finalized before it closes.
    std::map<std::string, std::unique_ptr<SqliteStatement>> m_statements;
};

} // namespace engine
