#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One open store of `KeyValueStore`: where its values really live. A backend provides it (a
/// SQLite file on the desktop); `KeyValueStore` states the contract of each call, which every
/// backend keeps: kinds kept, conversions between kinds, every write durable at once, failures
/// logged and never thrown. Main thread only.
class KeyValueBackend {
public:
    /// Opens the store kept at `path` (created when missing). Never fails: a store that cannot
    /// be used is replaced, or kept in memory, with a log line saying so.
    using Opener = std::function<std::unique_ptr<KeyValueBackend>(const std::string& path)>;

    virtual ~KeyValueBackend() = default;

    virtual std::optional<int> getInt(const std::string& key) = 0;
    virtual std::optional<float> getFloat(const std::string& key) = 0;
    virtual std::optional<bool> getBool(const std::string& key) = 0;
    virtual std::optional<std::string> getString(const std::string& key) = 0;

    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setString(const std::string& key, const std::string& bytes) = 0;
    virtual void removeKey(const std::string& key) = 0;

    virtual bool hasKey(const std::string& key) = 0;
    virtual std::vector<std::string> getKeys() = 0;
    /// False when the values live only in memory and what is written is lost at exit.
    virtual bool isPersistent() const = 0;

    /// Starts a batch: the writes until `commitBatch` reach the storage together, and nothing of
    /// them before. Reads in between see them. Batches do not nest here (KeyValueStore::Batch
    /// joins nested ones).
    virtual void beginBatch() = 0;
    /// Makes the writes since `beginBatch` durable at once; when that fails it is logged and none
    /// of them is kept.
    virtual void commitBatch() = 0;
};

} // namespace engine
