/*
 * Keeps the entries in an ordered map inside the object and hands out copies, so a set is never
 * refused.
 */
#include "engine/platform/web/StorageArea.h"

namespace engine {

std::optional<std::string> MemoryStorageArea::get(const std::string& key) {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool MemoryStorageArea::set(const std::string& key, const std::string& value) {
    m_entries[key] = value;
    return true;
}

void MemoryStorageArea::remove(const std::string& key) {
    m_entries.erase(key);
}

std::vector<std::string> MemoryStorageArea::keys() {
    // The map yields them sorted, but callers may not count on it.
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_entries) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace engine
