/*
 * Owns one compiled SQLite statement: callers bind values, call step() for each row, read the
 * columns, then reset() before the next run. Failures to prepare, bind or step become StoreError
 * carrying the connection's message.
 */
#include "server/SqliteStatement.h"

#include "server/RankingStore.h"
#include "server/SqliteConnection.h"

#include <sqlite3.h>

namespace ranking {

SqliteStatement::SqliteStatement(SqliteConnection& connection, std::string_view sql)
    : m_connection(connection) {
    if (sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &m_statement,
                           nullptr) != SQLITE_OK) {
        // A constructor that throws gets no destructor call, but a failed prepare leaves no
        // statement behind that would need finalizing.
        throw StoreError("cannot prepare a statement: " + connection.errorMessage());
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may end before
    // step(). The explicit length means it needs no terminating zero.
    if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        throw StoreError("cannot bind a value: " + m_connection.errorMessage());
    }
}

void SqliteStatement::bindInteger(int index, int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) {
        throw StoreError("cannot bind a value: " + m_connection.errorMessage());
    }
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    throw StoreError("SQLite: " + m_connection.errorMessage());
}

bool SqliteStatement::columnIsNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int64_t SqliteStatement::columnInteger(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The size is asked for after the text, because fetching the text may convert the value and
    // change its length.
    const int size = sqlite3_column_bytes(m_statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    // sqlite3_reset() keeps the old bindings, so they are cleared separately.
    sqlite3_clear_bindings(m_statement);
}

} // namespace ranking
