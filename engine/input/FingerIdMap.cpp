/*
 * Gives each platform finger a small touch id that stays fixed until the finger is released.
 */
#include "engine/input/FingerIdMap.h"

#include <set>

namespace engine {

int FingerIdMap::acquire(int64_t finger) {
    if (std::optional<int> known = find(finger)) {
        return *known;
    }
    std::set<int> used;
    for (const auto& [sdlId, id] : m_ids) {
        used.insert(id);
    }
    // With ids 1 and 3 in use the search stops at 2; 0 is never handed out.
    int id = 1;
    while (used.count(id) != 0) {
        ++id;
    }
    m_ids[finger] = id;
    return id;
}

std::optional<int> FingerIdMap::find(int64_t finger) const {
    auto it = m_ids.find(finger);
    if (it == m_ids.end()) {
        return std::nullopt;
    }
    return it->second;
}

void FingerIdMap::release(int64_t finger) {
    m_ids.erase(finger);
}

} // namespace engine
