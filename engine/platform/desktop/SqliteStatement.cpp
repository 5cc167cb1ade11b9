/*
 * Wraps one sqlite3_stmt: prepare compiles the SQL, the bind methods fill its parameters, step
 * runs it, and the column methods read the current row. Call reset before binding and stepping
 * again. The bind methods ignore SQLite's result codes.
 */
#include "engine/platform/desktop/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

// The length is passed along, so `sql` needs no terminating zero. Only the first statement in it
// is compiled.
std::unique_ptr<SqliteStatement> SqliteStatement::prepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    int result =
        sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    // Empty SQL or a lone comment gives SQLITE_OK with a null statement, hence the second test.
    // Finalizing null does nothing.
    if (result != SQLITE_OK || statement == nullptr) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(statement));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bindInteger(int index, int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::bindReal(int index, double value) {
    sqlite3_bind_double(m_statement, index, value);
}

void SqliteStatement::bindBytes(int index, std::string_view bytes) {
    // An empty view may have a null data pointer, which SQLite would store as NULL; the empty
    // string literal keeps it an empty BLOB.
    const char* data = bytes.empty() ? "" : bytes.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before
    // step.
    sqlite3_bind_blob64(m_statement, index, data, bytes.size(), SQLITE_TRANSIENT);
}

void SqliteStatement::bindText(int index, std::string_view text) {
    sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::step() {
    return sqlite3_step(m_statement);
}

void SqliteStatement::reset() {
    // sqlite3_reset keeps the bindings, so they are cleared separately.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnType(int column) {
    return sqlite3_column_type(m_statement, column);
}

int64_t SqliteStatement::columnInteger(int column) {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::columnReal(int column) {
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::columnBytes(int column) {
    // Numbers are turned into text by sqlite3_column_text; texts and BLOBs come back as stored.
    const void* data = columnType(column) == SQLITE_BLOB ? sqlite3_column_blob(m_statement, column)
                                                         : sqlite3_column_text(m_statement, column);
    // Asked after the pointer, because the text conversion decides the size: the integer 42
    // becomes "42", 2 bytes. A NULL column gives a null pointer and so an empty string.
    int size = sqlite3_column_bytes(m_statement, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace engine
