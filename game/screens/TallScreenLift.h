#pragma once

namespace engine {
class Node;
}

/// On a tall screen (16:9) the visible area cuts off the top and the bottom of the design area.
/// Full-screen layouts are then moved up until the lower edge of their reference node lies 100
/// points above the bottom of the visible area.
class TallScreenLift {
public:
    /// How far the layout holding `reference` must move up (0 when it already sits high enough).
    /// The reference's lower edge is its y position minus half its content height.
    static float forReference(const engine::Node& reference);
};
