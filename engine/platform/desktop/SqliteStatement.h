#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One prepared SQLite statement, finalized when destroyed. Parameters are numbered from 1,
/// result columns from 0, as in SQLite itself.
class SqliteStatement {
public:
    /// nullptr when `sql` cannot be prepared (the connection's error message says why).
    static std::unique_ptr<SqliteStatement> prepare(sqlite3* connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindInteger(int index, int64_t value);
    void bindReal(int index, double value);
    /// Binds the bytes as a BLOB, so that zero bytes and non-UTF-8 bytes survive untouched.
    void bindBytes(int index, std::string_view bytes);
    void bindText(int index, std::string_view text);

    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    /// Makes the statement ready for the next use and forgets its bindings. Must follow every
    /// use: a statement left mid-result keeps its read transaction open.
    void reset();

    /// SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column);
    int64_t columnInteger(int column);
    double columnReal(int column);
    /// Every byte of a text or BLOB column; numbers as SQLite writes them in decimal.
    std::string columnBytes(int column);

private:
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    sqlite3_stmt* m_statement;
};

} // namespace engine
