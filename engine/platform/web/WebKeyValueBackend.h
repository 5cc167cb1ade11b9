#pragma once

#include "engine/platform/web/StorageArea.h"
#include "engine/storage/KeyValueBackend.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The saved state in the browser: each key is kept under its own name in the page's durable
/// storage, its value written as its kind and its bytes ("i:250", "r:2.5", "t:" and the text's
/// bytes exactly, scrambled texts included). Values of another kind convert as on the desktop's
/// SQLite store: a real read as an integer truncates, a text reads by its leading number, numbers
/// read as texts give their decimal digits, integers beyond 32 bits are clamped. Entries of the
/// area that this backend did not write are not its keys.
///
/// Every write is in the browser's storage when the call returns, so it survives a reload and a
/// closed tab; a write the browser refuses (storage full) is logged and leaves the old value.
class WebKeyValueBackend : public KeyValueBackend {
public:
    /// `area` holds the entries (the page's storage, see installWebServices).
    explicit WebKeyValueBackend(std::unique_ptr<StorageArea> area);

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
    /// In byte order.
    std::vector<std::string> getKeys() override;
    /// False when the browser gave the page no storage and the values live in memory.
    bool isPersistent() const override;
    /// The writes of a batch are held until its end, then written together; when the browser
    /// refuses one of them, those already written are taken back.
    void beginBatch() override;
    void commitBatch() override;

private:
    struct Entry;
    /// The encoded value as the store holds it now: the batch's, else the area's.
    std::optional<std::string> stored(const std::string& key);
    std::optional<Entry> read(const std::string& key);
    void write(const std::string& key, const std::string& encoded);

    std::unique_ptr<StorageArea> m_area;
    bool m_inBatch = false;
    /// The batch's writes by key; nothing for a key it removed.
    std::map<std::string, std::optional<std::string>> m_pending;
};

} // namespace engine
