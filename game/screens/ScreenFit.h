#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// Where a full-screen layout sits on a screen of any shape. Layouts are drawn for the design
/// area; a screen wider than 4:3 shows all of its width but only a band of its height, centred.
/// The layout first rises until the lower edge of its reference node lies 100 points above the
/// bottom of that band (the banner advertisement's room); if its top then passes the top of the
/// band, it also shrinks about that lower edge, keeping its horizontal centre, until it fits. On
/// a 16:9 screen, which the layouts are drawn for, it stays as it is.
class ScreenFit {
public:
    /// Leaves a layout where it is.
    ScreenFit() = default;
    /// The fit of the layout whose root is `root`, with `reference` (a child of the root) deciding
    /// the rise. The layout's top is the highest edge of the root's visible children that draw
    /// (plain nodes only mark places).
    static ScreenFit forLayout(engine::Node& root, const engine::Node& reference);

    /// How far the reference's lower edge rose, in points (0 when it already lay high enough).
    float getLift() const { return m_lift; }
    /// 1, or less when the layout had to shrink to fit the screen's height.
    float getScale() const { return m_scale; }

    /// Where a point of the layout lands, in the coordinates of the layout root's parent.
    engine::Vec2 toScreen(engine::Vec2 layoutPoint) const;
    /// Moves and scales `node` so that its points land where the fit puts the layout's: give it
    /// the layout root, and any full-screen layer that lies over the layout in its coordinates
    /// (a scrolling list's holder). The node must not be rotated.
    void applyTo(engine::Node& node) const;

private:
    ScreenFit(float pivotX, float bottom, float lift, float scale)
        : m_pivotX(pivotX), m_bottom(bottom), m_lift(lift), m_scale(scale) {}

    /// The layout point that stays in place while the layout shrinks: the reference's lower edge
    /// at the middle of the design width.
    float m_pivotX = 0;
    float m_bottom = 0;
    float m_lift = 0;
    float m_scale = 1;
};
