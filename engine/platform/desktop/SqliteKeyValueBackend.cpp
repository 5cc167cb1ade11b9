/*
 * Stores keys and values in the SQLite table `entries`, using the statements that SqliteDatabase
 * hands out for each SQL text. Reads of one key go through readValue, which lends the found row to
 * a lambda that converts the column. Setters and removeKey go through write, which adds the batch
 * rules to writeValue. Between beginBatch and commitBatch, m_inBatch and m_batchFailed make the
 * writes succeed or vanish together. Failures are logged and show up as an empty optional, false
 * or a shorter list.
 */
#include "engine/platform/desktop/SqliteKeyValueBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/desktop/SaveFileOpener.h"
#include "engine/platform/desktop/SqliteDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <functional>

namespace engine {
namespace {

constexpr const char* TAG = "store";

// In the statements that take parameters, ?1 is the key, which readValue and writeValue bind; ?2
// is the value, which the setter's lambda binds.
constexpr const char* SELECT_VALUE = "SELECT value FROM entries WHERE key = ?1";
// `excluded` is the row the INSERT would have added, so an existing key gets the new value in the
// same statement. SQLite accepts ON CONFLICT(key) only when the table has a unique constraint on
// `key`.
constexpr const char* UPSERT_VALUE =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_VALUE = "DELETE FROM entries WHERE key = ?1";
constexpr const char* SELECT_KEYS = "SELECT key FROM entries ORDER BY key";

// Saturates instead of wrapping: a stored 3,000,000,000 reads as INT_MAX, where a bare cast to a
// 32-bit int would give -1,294,967,296.
int clampToInt(int64_t value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

/// Runs the one-row query for `key` and hands the value column to `read`; false when the key
/// is absent or the query fails (logged).
bool readValue(SqliteDatabase& database, const std::string& key,
               const std::function<void(sqlite::Statement&)>& read) {
    sqlite::Statement* query = database.statement(SELECT_VALUE);
    if (!query) {
        log::error(TAG, "cannot read %s: %s", key.c_str(), database.getErrorMessage().c_str());
        return false;
    }
    sqlite::Statement::Use use(*query);
    query->bindText(1, key);
    int result = query->step();
    // `read` runs at most once, and only on a row. SQLITE_DONE here means that the key is absent,
    // which is an ordinary answer and not logged.
    if (result == SQLITE_ROW) {
        read(*query);
    } else if (result != SQLITE_DONE) {
        log::error(TAG, "cannot read %s: %s", key.c_str(), database.getErrorMessage().c_str());
    }
    return result == SQLITE_ROW;
}

/// Runs a one-statement write; logs when it fails, which leaves the old value in place.
bool writeValue(SqliteDatabase& database, const char* sql, const std::string& key,
                const std::function<void(sqlite::Statement&)>& bindValue) {
    sqlite::Statement* statement = database.statement(sql);
    if (!statement) {
        log::error(TAG, "cannot save %s: %s", key.c_str(), database.getErrorMessage().c_str());
        return false;
    }
    sqlite::Statement::Use use(*statement);
    statement->bindText(1, key);
    bindValue(*statement);
    // An upsert or delete yields no rows, so its first step already ends in SQLITE_DONE. Deleting
    // an absent key ends the same way and counts as written.
    bool written = statement->step() == SQLITE_DONE;
    if (!written) {
        log::error(TAG, "cannot save %s: %s", key.c_str(), database.getErrorMessage().c_str());
    }
    return written;
}

} // namespace

std::unique_ptr<KeyValueBackend> SqliteKeyValueBackend::open(const std::string& path) {
    SaveFileOpener::Store store = SaveFileOpener::open(path);
    // The constructor is private, which std::make_unique could not call; hence the plain `new`.
    return std::unique_ptr<KeyValueBackend>(
        new SqliteKeyValueBackend(std::move(store.database), store.persistent));
}

SqliteKeyValueBackend::SqliteKeyValueBackend(std::unique_ptr<SqliteDatabase> database, bool persistent)
    : m_database(std::move(database)), m_persistent(persistent) {}

bool SqliteKeyValueBackend::isPersistent() const {
    return m_persistent;
}

void SqliteKeyValueBackend::beginBatch() {
    // Set even when BEGIN fails below: write then drops the whole batch, where it would otherwise
    // save the writes one by one outside a transaction.
    m_inBatch = true;
    // The write lock is taken at once, so that the batch cannot fail half-way for want of it.
    m_batchFailed = !m_database->execute("BEGIN IMMEDIATE");
    if (m_batchFailed) {
        log::error(TAG, "cannot start a batch of writes (%s); none of them is kept",
                   m_database->getErrorMessage().c_str());
    }
}

void SqliteKeyValueBackend::commitBatch() {
    m_inBatch = false;
    // Nothing is left to commit: the transaction either never began or was already rolled back by
    // write.
    if (m_batchFailed) {
        return;
    }
    if (!m_database->execute("COMMIT")) {
        log::error(TAG, "cannot save a batch of writes (%s); none of them is kept",
                   m_database->getErrorMessage().c_str());
        // A failed COMMIT, for example on a busy database, can leave the transaction open, and the
        // next BEGIN would then be refused. The error is logged first, since this call may replace
        // the connection's message.
        m_database->execute("ROLLBACK");
    }
}

// Outside a batch each statement is its own transaction, and a failure costs only that write.
// Inside one, suppose the second of three writes fails: the ROLLBACK undoes the first, the third
// returns early, and commitBatch finds m_batchFailed set and does nothing.
void SqliteKeyValueBackend::write(const char* sql, const std::string& key,
                                  const std::function<void(sqlite::Statement&)>& bindValue) {
    // After one failed write of a batch, the others would save half an event.
    if (m_inBatch && m_batchFailed) {
        return;
    }
    if (!writeValue(*m_database, sql, key, bindValue) && m_inBatch) {
        log::error(TAG, "the batch that wrote %s is dropped, so that no event is half saved", key.c_str());
        m_batchFailed = true;
        m_database->execute("ROLLBACK");
    }
}

// Defined here because the header only declares SqliteDatabase, and the unique_ptr needs the
// complete type to delete it.
SqliteKeyValueBackend::~SqliteKeyValueBackend() = default;

// The optional stays empty when the lambda never runs, so an absent key and a failed query look
// alike to the caller; the other getters follow the same pattern.
std::optional<int> SqliteKeyValueBackend::getInt(const std::string& key) {
    std::optional<int> value;
    readValue(*m_database, key, [&](sqlite::Statement& row) { value = clampToInt(row.columnInteger(0)); });
    return value;
}

std::optional<float> SqliteKeyValueBackend::getFloat(const std::string& key) {
    std::optional<float> value;
    readValue(*m_database, key,
              [&](sqlite::Statement& row) { value = static_cast<float>(row.columnReal(0)); });
    return value;
}

std::optional<bool> SqliteKeyValueBackend::getBool(const std::string& key) {
    std::optional<bool> value;
    // Compared as a real number, so that a stored 0.5 counts as true; read as an integer it would
    // become 0.
    readValue(*m_database, key, [&](sqlite::Statement& row) { value = row.columnReal(0) != 0.0; });
    return value;
}

std::optional<std::string> SqliteKeyValueBackend::getString(const std::string& key) {
    std::optional<std::string> value;
    readValue(*m_database, key, [&](sqlite::Statement& row) { value = row.columnBytes(0); });
    return value;
}

void SqliteKeyValueBackend::setInt(const std::string& key, int value) {
    write(UPSERT_VALUE, key, [value](sqlite::Statement& row) { row.bindInteger(2, value); });
}

void SqliteKeyValueBackend::setFloat(const std::string& key, float value) {
    write(UPSERT_VALUE, key, [value](sqlite::Statement& row) { row.bindReal(2, value); });
}

void SqliteKeyValueBackend::setBool(const std::string& key, bool value) {
    write(UPSERT_VALUE, key, [value](sqlite::Statement& row) { row.bindInteger(2, value ? 1 : 0); });
}

void SqliteKeyValueBackend::setString(const std::string& key, const std::string& bytes) {
    // The lambda may hold `bytes` by reference, without a copy, because write calls it before
    // returning.
    write(UPSERT_VALUE, key, [&bytes](sqlite::Statement& row) { row.bindBytes(2, bytes); });
}

void SqliteKeyValueBackend::removeKey(const std::string& key) {
    write(DELETE_VALUE, key, [](sqlite::Statement&) {});
}

// False also covers a failed query, so it does not prove that the key is absent.
bool SqliteKeyValueBackend::hasKey(const std::string& key) {
    return readValue(*m_database, key, [](sqlite::Statement&) {});
}

std::vector<std::string> SqliteKeyValueBackend::getKeys() {
    std::vector<std::string> keys;
    sqlite::Statement* query = m_database->statement(SELECT_KEYS);
    if (!query) {
        log::error(TAG, "cannot list the keys: %s", m_database->getErrorMessage().c_str());
        return keys;
    }
    sqlite::Statement::Use use(*query);
    int result;
    // Ends on SQLITE_DONE or on an error. After an error the keys gathered so far are still
    // returned.
    while ((result = query->step()) == SQLITE_ROW) {
        keys.push_back(query->columnBytes(0));
    }
    if (result != SQLITE_DONE) {
        log::error(TAG, "cannot list the keys: %s", m_database->getErrorMessage().c_str());
    }
    return keys;
}

} // namespace engine
