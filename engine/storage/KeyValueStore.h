#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The persistent key-value store: one SQLite file per installation ("save.db" in the writable
/// folder unless `open` names another). Values keep their kind: integers, reals, booleans and
/// texts (byte-exact, zero bytes included). Every write is its own durable transaction. A store
/// file that cannot be opened or is corrupt is moved aside (with a log line) and a fresh store
/// is started; the game never crashes on it.
class KeyValueStore {
public:
    static KeyValueStore& instance();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Uses another file from now on (tests: a fresh temporary file each).
    void open(const std::string& path);
    const std::string& getPath();

    /// Absent keys give nothing. A value of another kind is converted as SQLite converts it.
    std::optional<int> getInt(const std::string& key);
    std::optional<float> getFloat(const std::string& key);
    std::optional<bool> getBool(const std::string& key);
    std::optional<std::string> getString(const std::string& key);

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& bytes);

    bool hasKey(const std::string& key);
    std::vector<std::string> getKeys();
    /// Makes sure everything written is on disk (every write already is; kept for callers that
    /// flush explicitly).
    void flush();

private:
    KeyValueStore();
    class Database;
    Database& database();
    std::unique_ptr<Database> m_database;
    std::string m_path;
};

} // namespace engine
