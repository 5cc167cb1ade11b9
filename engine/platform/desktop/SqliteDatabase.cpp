#include "engine/platform/desktop/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, int& errorCode,
                                                     std::string& errorMessage) {
    sqlite3* connection = nullptr;
    int result =
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        errorCode = result;
        errorMessage = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
        sqlite3_close_v2(connection);
        return nullptr;
    }
    // Extended codes tell a full disk from a read-only file in the log.
    sqlite3_extended_result_codes(connection, 1);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(connection));
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openForReading(const std::string& path) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(connection);
        return nullptr;
    }
    sqlite3_extended_result_codes(connection, 1);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(connection));
}

SqliteDatabase::~SqliteDatabase() {
    m_statements.clear();
    sqlite3_close_v2(m_connection);
}

bool SqliteDatabase::execute(const std::string& sql) {
    return sqlite3_exec(m_connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<std::string> SqliteDatabase::queryText(const std::string& sql) {
    std::unique_ptr<SqliteStatement> query = SqliteStatement::prepare(m_connection, sql);
    if (!query || query->step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return query->columnBytes(0);
}

SqliteStatement* SqliteDatabase::statement(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        return found->second.get();
    }
    std::unique_ptr<SqliteStatement> prepared = SqliteStatement::prepare(m_connection, sql);
    if (!prepared) {
        return nullptr;
    }
    return m_statements.emplace(sql, std::move(prepared)).first->second.get();
}

int SqliteDatabase::getErrorCode() const {
    return sqlite3_extended_errcode(m_connection);
}

std::string SqliteDatabase::getErrorMessage() const {
    return sqlite3_errmsg(m_connection);
}

} // namespace engine
