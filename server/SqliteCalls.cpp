/*
 * Turns failed SQLite calls into a StoreError that carries SQLite's message. A caller opens a
 * connection, prepares a statement, binds its values and then calls nextRow until it returns
 * false.
 */
#include "server/SqliteCalls.h"

#include "server/RankingStore.h"

#include <sqlite3.h>

namespace ranking {

sqlite::Connection openDatabase(const std::string& path, int busyTimeoutMs) {
    sqlite::Connection connection(path);
    if (!connection.isOpen()) {
        throw StoreError("cannot open " + path + ": " + connection.getErrorMessage());
    }
    connection.setBusyTimeout(busyTimeoutMs);
    return connection;
}

void execute(sqlite::Connection& connection, std::string_view sql) {
    if (!connection.execute(sql)) {
        throw StoreError("SQLite: " + connection.getErrorMessage());
    }
}

sqlite::Statement prepare(sqlite::Connection& connection, std::string_view sql) {
    sqlite::Statement statement(connection, sql);
    // The message comes from the connection, because a statement that failed to prepare has no
    // SQLite handle to ask.
    if (!statement.isPrepared()) {
        throw StoreError("cannot prepare a statement: " + connection.getErrorMessage());
    }
    return statement;
}

void bindText(sqlite::Statement& statement, int index, std::string_view text) {
    if (!statement.bindText(index, text)) {
        throw StoreError("cannot bind a value: " + statement.getErrorMessage());
    }
}

void bindInteger(sqlite::Statement& statement, int index, int64_t value) {
    if (!statement.bindInteger(index, value)) {
        throw StoreError("cannot bind a value: " + statement.getErrorMessage());
    }
}

// A write without RETURNING gives false on its first call and has done its work by then; a broken
// constraint throws.
bool nextRow(sqlite::Statement& statement) {
    const int result = statement.step();
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    throw StoreError("SQLite: " + statement.getErrorMessage());
}

} // namespace ranking
