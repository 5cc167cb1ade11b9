/*
 * Compares a node's lower edge with a limit taken from the director's window and visible heights,
 * and returns the shortfall.
 */
#include "game/screens/TallScreenLift.h"

#include "engine/core/Director.h"
#include "engine/scene/Node.h"

namespace {
constexpr float BOTTOM_MARGIN = 100.0f;
}

float TallScreenLift::forReference(const engine::Node& reference) {
    const engine::Director& director = engine::Director::instance();
    float bottom = reference.getPositionY() - 0.5f * reference.getContentSize().height;
    // Half the height difference is hidden below: heights 1136 and 1000 give 68, so the limit is
    // 168.
    float limit = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f + BOTTOM_MARGIN;
    return bottom < limit ? limit - bottom : 0.0f;
}
