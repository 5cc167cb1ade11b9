#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Text keys to text values, both any bytes: where WebKeyValueBackend keeps its entries. The
/// page's storage in the browser (LocalStorageArea), or memory.
class StorageArea {
public:
    virtual ~StorageArea() = default;

    virtual std::optional<std::string> get(const std::string& key) = 0;
    /// False when the area refused the value (full, or storage turned off); the old one stays.
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    /// Every key, in no particular order.
    virtual std::vector<std::string> keys() = 0;
    /// False for an area whose entries are gone when the page closes.
    virtual bool isPersistent() const = 0;
};

/// An area that lives as long as the object: the store of last resort, and tests' stand-in for
/// the browser's.
class MemoryStorageArea : public StorageArea {
public:
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool isPersistent() const override { return false; }

private:
    std::map<std::string, std::string> m_entries;
};

} // namespace engine
