#pragma once

#include "sqlite/Connection.h"
#include "sqlite/Statement.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The saved state's SQLite connection with its statements, each prepared once and kept as long
/// as the connection: what the store needs on top of the shared SQLite classes. Use a statement
/// inside a sqlite::Statement::Use, which resets it afterwards.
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

    /// Runs statements that return no rows; false on failure (see `getErrorCode`).
    bool execute(const std::string& sql);
    /// The first column of the first row of `sql` as text; nothing when it fails or gives no row.
    std::optional<std::string> queryText(const std::string& sql);
    /// The prepared statement for `sql`, made once and reused; nullptr when it cannot be
    /// prepared.
    sqlite::Statement* statement(const std::string& sql);

    /// The extended result code of the last call that failed (SQLITE_BUSY, SQLITE_FULL …).
    int getErrorCode() const;
    std::string getErrorMessage() const;

private:
    explicit SqliteDatabase(sqlite::Connection connection) : m_connection(std::move(connection)) {}

    sqlite::Connection m_connection;
    // Declared after the connection so that the statements are finalized before it closes.
    std::map<std::string, std::unique_ptr<sqlite::Statement>> m_statements;
};

} // namespace engine
