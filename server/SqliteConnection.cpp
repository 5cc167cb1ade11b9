/*
 * Owns the SQLite handle on which statements are prepared, and reports a failed open as
 * StoreError.
 */
#include "server/SqliteConnection.h"

#include "server/RankingStore.h"
#include "server/SqliteStatement.h"

#include <sqlite3.h>

namespace ranking {

void SqliteConnection::Closer::operator()(sqlite3* database) const {
    // The v2 close waits for statements that are still open instead of failing with a busy error.
    sqlite3_close_v2(database);
}

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs) {
    sqlite3* database = nullptr;
    const int result =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands out a connection object even when opening fails; it must be closed either way.
    m_database.reset(database);
    if (result != SQLITE_OK) {
        // The handle is null only when SQLite could not allocate it, so the text then comes from
        // the result code.
        throw StoreError("cannot open " + path + ": " +
                         (database ? sqlite3_errmsg(database) : sqlite3_errstr(result)));
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, busyTimeoutMs);
}

void SqliteConnection::execute(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    SqliteStatement::ResetOnExit reset(statement);
    while (statement.step()) {
    }
}

int64_t SqliteConnection::changes() const {
    return sqlite3_changes64(m_database.get());
}

std::string SqliteConnection::errorMessage() const {
    return sqlite3_errmsg(m_database.get());
}

} // namespace ranking
