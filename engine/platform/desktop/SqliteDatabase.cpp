/*
 * Wraps one SQLite connection for running SQL in three ways: execute for commands, queryText for a
 * single value, and statement for prepared SQL that is reused. Failures come back as false,
 * nothing or nullptr, and the reason is then read from the connection.
 */
#include "engine/platform/desktop/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

// On success both error arguments keep the values the caller gave them.
std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, int& errorCode,
                                                     std::string& errorMessage) {
    sqlite::Connection connection(path);
    if (!connection.isOpen()) {
        errorCode = connection.getErrorCode();
        errorMessage = connection.getErrorMessage();
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(std::move(connection)));
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openForReading(const std::string& path) {
    sqlite::Connection connection(path, sqlite::Connection::Access::ReadOnly);
    if (!connection.isOpen()) {
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(std::move(connection)));
}

bool SqliteDatabase::execute(const std::string& sql) {
    return m_connection.execute(sql);
}

// Steps once, so later rows are ignored. The statement is local and ends with the call instead of
// joining the cache.
std::optional<std::string> SqliteDatabase::queryText(const std::string& sql) {
    sqlite::Statement query(m_connection, sql);
    if (!query.isPrepared() || query.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return query.columnBytes(0);
}

// The cache key is the exact SQL text, so values belong in bound parameters, not in the string.
// The map owns the statement, and the pointer stays valid as long as this object. A failed
// preparation isn't stored, so the next call tries again.
sqlite::Statement* SqliteDatabase::statement(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        return found->second.get();
    }
    auto prepared = std::make_unique<sqlite::Statement>(m_connection, sql);
    if (!prepared->isPrepared()) {
        return nullptr;
    }
    return m_statements.emplace(sql, std::move(prepared)).first->second.get();
}

int SqliteDatabase::getErrorCode() const {
    return m_connection.getErrorCode();
}

std::string SqliteDatabase::getErrorMessage() const {
    return m_connection.getErrorMessage();
}

} // namespace engine
