#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace ranking {

class SqliteConnection;

/// One prepared statement, finalized when destroyed. Values only ever reach SQL through the
/// bind functions, so no input can change what a statement does. Parameters are numbered from 1,
/// result columns from 0, as in SQLite.
class SqliteStatement {
public:
    /// Resets the statement and clears its bindings when the scope ends, however it ends: a
    /// statement left in the middle of its rows would keep a read transaction open.
    class ResetOnExit {
    public:
        explicit ResetOnExit(SqliteStatement& statement) : m_statement(statement) {}
        ~ResetOnExit() { m_statement.reset(); }
        ResetOnExit(const ResetOnExit&) = delete;
        ResetOnExit& operator=(const ResetOnExit&) = delete;

    private:
        SqliteStatement& m_statement;
    };

    /// Throws StoreError when `sql` cannot be prepared.
    SqliteStatement(SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindText(int index, std::string_view text);
    void bindInteger(int index, int64_t value);

    /// Moves to the next row: true when one is ready, false when the statement has finished.
    /// Throws StoreError when it fails; SQLite has then rolled the statement's changes back.
    bool step();

    bool columnIsNull(int column) const;
    int64_t columnInteger(int column) const;
    std::string columnText(int column) const;

    void reset();

private:
    SqliteConnection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace ranking
