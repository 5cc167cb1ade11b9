#pragma once

#include "engine/storage/KeyValueBackend.h"

#include <functional>
#include <memory>

namespace sqlite {
class Statement;
}

namespace engine {

class SqliteDatabase;

/// The desktop's saved state: one SQLite file with one table of keys and untyped values, so that
/// each value keeps the kind it was written with, and kinds convert as SQLite converts them.
/// Writes run in WAL mode with full syncing, so a committed write survives a power cut.
class SqliteKeyValueBackend : public KeyValueBackend {
public:
    /// The store at `path`, opened by SaveFileOpener: a damaged file is kept aside and what it
    /// still holds copied into a fresh one; when nothing can be written there, the values it
    /// holds live in memory.
    static std::unique_ptr<KeyValueBackend> open(const std::string& path);
    ~SqliteKeyValueBackend() override;

    std::optional<int> getInt(const std::string& key) override;
    std::optional<float> getFloat(const std::string& key) override;
    std::optional<bool> getBool(const std::string& key) override;
    std::optional<std::string> getString(const std::string& key) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& bytes) override;
    void removeKey(const std::string& key) override;
    bool hasKey(const std::string& key) override;
    std::vector<std::string> getKeys() override;
    bool isPersistent() const override;
    /// One SQLite transaction: one sync of the WAL at its commit.
    void beginBatch() override;
    void commitBatch() override;

private:
    SqliteKeyValueBackend(std::unique_ptr<SqliteDatabase> database, bool persistent);
    /// One write, on its own or as part of the batch.
    void write(const char* sql, const std::string& key,
               const std::function<void(sqlite::Statement&)>& bindValue);

    std::unique_ptr<SqliteDatabase> m_database;
    bool m_persistent;
    bool m_inBatch = false;
    /// A write of the batch failed, or it could not begin: it is rolled back and saves nothing.
    bool m_batchFailed = false;
};

} // namespace engine
