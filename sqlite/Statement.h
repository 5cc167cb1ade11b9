#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace sqlite {

class Connection;

/// One prepared statement, finalized when destroyed. Values only ever reach SQL through the bind
/// functions, so no input can change what a statement does. Parameters are numbered from 1,
/// result columns from 0, as in SQLite.
///
/// A statement is used inside the scope of a Use, which resets it and clears its bindings when
/// the scope ends, however it ends: a statement left in the middle of its rows would keep a read
/// transaction open.
///     sqlite::Statement::Use use(select);
///     select.bindText(1, key);
///     if (select.step() == SQLITE_ROW) { … select.columnInteger(0) … }
class Statement {
public:
    class Use {
    public:
        explicit Use(Statement& statement) : m_statement(statement) {}
        ~Use() { m_statement.reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Statement& m_statement;
    };

    /// Check isPrepared(): when `sql` could not be prepared, the connection's error says why.
    Statement(Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    /// The moved-from statement holds nothing.
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool isPrepared() const { return m_statement != nullptr; }

    /// Each bind gives false when it fails (an index out of range, out of memory).
    bool bindInteger(int index, int64_t value);
    bool bindReal(int index, double value);
    bool bindText(int index, std::string_view text);
    /// Binds the bytes as a BLOB, so that zero bytes and bytes that are not UTF-8 are kept as
    /// they are; no bytes give an empty BLOB, not NULL.
    bool bindBytes(int index, std::string_view bytes);

    /// SQLITE_ROW when a row is ready, SQLITE_DONE when the statement has finished, otherwise the
    /// error code (SQLite has then rolled the statement's changes back).
    int step();

    /// SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const;
    bool columnIsNull(int column) const;
    int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    /// Every byte of a text or BLOB; numbers in the decimal form SQLite writes; "" for NULL.
    std::string columnBytes(int column) const;

    /// Makes the statement ready for its next use and forgets its bindings (what Use does).
    void reset();
    /// SQLite's message about the last failure of the statement's connection.
    std::string getErrorMessage() const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace sqlite
