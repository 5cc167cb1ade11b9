/*
 * Holds one finger's id with its current, previous and starting positions, and names the phases a
 * touch goes through.
 */
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// One finger on the screen, in design points (world space).
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    // The start stays fixed. From (10, 10), moving to (15, 10) gives a delta of (5, 0); a second
    // move to the same point gives (0, 0).
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

} // namespace engine
