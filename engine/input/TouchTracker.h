#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

#include <map>
#include <optional>

namespace engine {

/// The fingers that are down, kept as the engine's touches, and the one place where platform
/// backends hand touches to the director's event dispatcher (one touch per event).
class TouchTracker {
public:
    /// Began for a finger that is not down, Moved / Ended / Cancelled for one that is; the touch
    /// is dispatched at once. Anything else is refused: false and one log line, nothing dispatched.
    bool handle(TouchPhase phase, int id, Vec2 designPoint);
    bool isDown(int id) const { return m_touches.count(id) != 0; }
    /// Where finger `id` is, in design points; nothing when it is not down.
    std::optional<Vec2> getLocation(int id) const;
    size_t getDownCount() const { return m_touches.size(); }
    /// Lifts every finger that is down with `how` (Ended or Cancelled): the window lost the focus,
    /// the runner stops. Ended lets the game's sticks let go, which they do not on Cancelled.
    void liftAll(TouchPhase how);

private:
    // A map keeps the touches' addresses stable while handlers hold them.
    std::map<int, Touch> m_touches;
};

} // namespace engine
