/*
 * Checks each finger event against the set of fingers that are down, updates the stored touch and
 * dispatches it alone through the director. This guarantees that a touch begins before it moves or
 * ends.
 */
#include "engine/input/TouchTracker.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

#include <vector>

namespace engine {
namespace {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        return "cancelled";
    }
    return "?";
}

void dispatch(TouchPhase phase, Touch& touch) {
    std::vector<Touch*> touches{&touch};
    Director::instance().getEventDispatcher().dispatchTouches(phase, touches);
}

} // namespace

bool TouchTracker::handle(TouchPhase phase, int id, Vec2 designPoint) {
    auto it = m_touches.find(id);
    if (phase == TouchPhase::Began) {
        if (it != m_touches.end()) {
            log::warn("input", "touch %d began while it was already down; ignored", id);
            return false;
        }
        // Stored before the dispatch, so handlers already see the finger as down.
        it = m_touches.emplace(id, Touch(id, designPoint)).first;
        dispatch(phase, it->second);
        return true;
    }
    if (it == m_touches.end()) {
        log::warn("input", "touch %d %s but it is not down; ignored", id, phaseName(phase));
        return false;
    }
    // Ending also moves the touch, so its delta covers the last stretch.
    it->second.moveTo(designPoint);
    dispatch(phase, it->second);
    if (phase != TouchPhase::Moved) {
        // Erased only after the dispatch, because handlers receive a pointer to this entry.
        m_touches.erase(it);
    }
    return true;
}

std::optional<Vec2> TouchTracker::getLocation(int id) const {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        return std::nullopt;
    }
    return it->second.getLocation();
}

void TouchTracker::liftAll(TouchPhase how) {
    if (how != TouchPhase::Ended && how != TouchPhase::Cancelled) {
        log::warn("input", "fingers can only be lifted with ended or cancelled, not %s", phaseName(how));
        return;
    }
    // The ids are copied first because handle erases entries from the map. Each finger is then
    // looked up again, since a handler may have lifted it meanwhile.
    std::vector<int> ids;
    for (const auto& [id, touch] : m_touches) {
        ids.push_back(id);
    }
    for (int id : ids) {
        if (auto location = getLocation(id)) {
            handle(how, id, *location);
        }
    }
}

} // namespace engine
