#include "game/screens/ScreenFit.h"

#include "engine/core/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <typeinfo>

namespace {

/// Room left under the layout for the banner advertisement.
constexpr float BOTTOM_MARGIN = 100.0f;
/// The layout keeps this far from the top edge of the screen.
constexpr float TOP_MARGIN = 2.0f;

/// The highest edge of what the layout shows. Plain nodes are left out: they only mark places
/// (anchors, placeholders) or group others, and draw nothing.
float topOfChildren(engine::Node& root) {
    float top = 0;
    for (const engine::Node* child : root.getChildren()) {
        if (child->isVisible() && typeid(*child) != typeid(engine::Node)) {
            top = std::max(top, child->getBoundingBox().getMaxY());
        }
    }
    return top;
}

} // namespace

ScreenFit ScreenFit::forLayout(engine::Node& root, const engine::Node& reference) {
    const engine::Director& director = engine::Director::instance();
    const float visibleBottom = director.getVisibleOrigin().y;
    const float visibleTop = visibleBottom + director.getVisibleSize().height;

    const float bottom = reference.getPositionY() - 0.5f * reference.getContentSize().height;
    const float limit =
        (director.getWinSize().height - director.getVisibleSize().height) * 0.5f + BOTTOM_MARGIN;
    const float lift = bottom < limit ? limit - bottom : 0.0f;

    const float height = topOfChildren(root) - bottom;
    const float room = visibleTop - TOP_MARGIN - (bottom + lift);
    const float scale = height > room && height > 0 ? std::max(room, 0.0f) / height : 1.0f;
    return ScreenFit(director.getWinSize().width * 0.5f, bottom, lift, scale);
}

engine::Vec2 ScreenFit::toScreen(engine::Vec2 layoutPoint) const {
    return {m_pivotX + m_scale * (layoutPoint.x - m_pivotX),
            m_bottom + m_lift + m_scale * (layoutPoint.y - m_bottom)};
}

void ScreenFit::applyTo(engine::Node& node) const {
    // The node's transform is position + scale × (point − anchor); toScreen(point) is
    // toScreen(0, 0) + scale × point.
    node.setScale(m_scale);
    node.setPosition(toScreen({0, 0}) + node.getAnchorPointInPoints() * m_scale);
}
