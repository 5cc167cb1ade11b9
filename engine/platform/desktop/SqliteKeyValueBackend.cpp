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

constexpr const char* SELECT_VALUE = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* UPSERT_VALUE =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_VALUE = "DELETE FROM entries WHERE key = ?1";
constexpr const char* SELECT_KEYS = "SELECT key FROM entries ORDER BY key";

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
               const std::function<void(SqliteStatement&)>& read) {
    SqliteStatement* query = database.statement(SELECT_VALUE);
    if (!query) {
        log::error(TAG, "cannot read %s: %s", key.c_str(), database.getErrorMessage().c_str());
        return false;
    }
    query->bindText(1, key);
    int result = query->step();
    if (result == SQLITE_ROW) {
        read(*query);
    } else if (result != SQLITE_DONE) {
        log::error(TAG, "cannot read %s: %s", key.c_str(), database.getErrorMessage().c_str());
    }
    query->reset();
    return result == SQLITE_ROW;
}

/// Runs a one-statement write (its own transaction); logs when it fails, which leaves the old
/// value in place.
void writeValue(SqliteDatabase& database, const char* sql, const std::string& key,
                const std::function<void(SqliteStatement&)>& bindValue) {
    SqliteStatement* statement = database.statement(sql);
    if (!statement) {
        log::error(TAG, "cannot save %s: %s", key.c_str(), database.getErrorMessage().c_str());
        return;
    }
    statement->bindText(1, key);
    bindValue(*statement);
    if (statement->step() != SQLITE_DONE) {
        log::error(TAG, "cannot save %s: %s", key.c_str(), database.getErrorMessage().c_str());
    }
    statement->reset();
}

} // namespace

std::unique_ptr<KeyValueBackend> SqliteKeyValueBackend::open(const std::string& path) {
    SaveFileOpener::Store store = SaveFileOpener::open(path);
    return std::unique_ptr<KeyValueBackend>(
        new SqliteKeyValueBackend(std::move(store.database), store.persistent));
}

SqliteKeyValueBackend::SqliteKeyValueBackend(std::unique_ptr<SqliteDatabase> database, bool persistent)
    : m_database(std::move(database)), m_persistent(persistent) {}

bool SqliteKeyValueBackend::isPersistent() const {
    return m_persistent;
}

SqliteKeyValueBackend::~SqliteKeyValueBackend() = default;

std::optional<int> SqliteKeyValueBackend::getInt(const std::string& key) {
    std::optional<int> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = clampToInt(row.columnInteger(0)); });
    return value;
}

std::optional<float> SqliteKeyValueBackend::getFloat(const std::string& key) {
    std::optional<float> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = static_cast<float>(row.columnReal(0)); });
    return value;
}

std::optional<bool> SqliteKeyValueBackend::getBool(const std::string& key) {
    std::optional<bool> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = row.columnReal(0) != 0.0; });
    return value;
}

std::optional<std::string> SqliteKeyValueBackend::getString(const std::string& key) {
    std::optional<std::string> value;
    readValue(*m_database, key, [&](SqliteStatement& row) { value = row.columnBytes(0); });
    return value;
}

void SqliteKeyValueBackend::setInt(const std::string& key, int value) {
    writeValue(*m_database, UPSERT_VALUE, key, [value](SqliteStatement& row) { row.bindInteger(2, value); });
}

void SqliteKeyValueBackend::setFloat(const std::string& key, float value) {
    writeValue(*m_database, UPSERT_VALUE, key, [value](SqliteStatement& row) { row.bindReal(2, value); });
}

void SqliteKeyValueBackend::setBool(const std::string& key, bool value) {
    writeValue(*m_database, UPSERT_VALUE, key,
               [value](SqliteStatement& row) { row.bindInteger(2, value ? 1 : 0); });
}

void SqliteKeyValueBackend::setString(const std::string& key, const std::string& bytes) {
    writeValue(*m_database, UPSERT_VALUE, key, [&bytes](SqliteStatement& row) { row.bindBytes(2, bytes); });
}

void SqliteKeyValueBackend::removeKey(const std::string& key) {
    writeValue(*m_database, DELETE_VALUE, key, [](SqliteStatement&) {});
}

bool SqliteKeyValueBackend::hasKey(const std::string& key) {
    return readValue(*m_database, key, [](SqliteStatement&) {});
}

std::vector<std::string> SqliteKeyValueBackend::getKeys() {
    std::vector<std::string> keys;
    SqliteStatement* query = m_database->statement(SELECT_KEYS);
    if (!query) {
        log::error(TAG, "cannot list the keys: %s", m_database->getErrorMessage().c_str());
        return keys;
    }
    int result;
    while ((result = query->step()) == SQLITE_ROW) {
        keys.push_back(query->columnBytes(0));
    }
    if (result != SQLITE_DONE) {
        log::error(TAG, "cannot list the keys: %s", m_database->getErrorMessage().c_str());
    }
    query->reset();
    return keys;
}

} // namespace engine
