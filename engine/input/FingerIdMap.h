#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace engine {

/// Gives a touch screen's fingers (the platform's ids) the small touch ids the game sees: the
/// smallest free id from 1 up (0 is the mouse), so a lifted finger's id is used again.
class FingerIdMap {
public:
    /// The id for a finger touching down; a finger already known keeps its id.
    int acquire(int64_t finger);
    /// The id of a finger that is down, or nothing.
    std::optional<int> find(int64_t finger) const;
    /// Forgets a lifted finger; unknown fingers are ignored.
    void release(int64_t finger);
    void clear() { m_ids.clear(); }

private:
    std::map<int64_t, int> m_ids;
};

} // namespace engine
