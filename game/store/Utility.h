#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

/// Small stateless helpers that many screens share: number texts, splitting, the two volume
/// setters and the arena's geometry. Angles are degrees, 0 along +x, growing counter-clockwise.
class Utility {
public:
    /// The same rule as UserDefaults::split.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    /// Decimal text with a comma between groups of three digits: 1000 gives "1,000".
    static std::string putComma(int value);

    /// Volumes outside 0 ... 1 are ignored.
    static void setVolumeSE(float volume);
    static void setVolumeBGM(float volume);

    /// `from` moved by `distance` towards `angle`, with y squashed by 0.8 as the arena is drawn.
    static engine::Vec2 getPositionDelta(engine::Vec2 from, float distance, float angle);
    /// The angle of a vector in [0, 360); 0 for the zero vector.
    static float getAngle(engine::Vec2 vector);

    /// The sprite's rectangle in its parent's space, for a sprite anchored at its centre and
    /// scaled uniformly.
    static engine::Rect getSpriteRect(const engine::Node* sprite);
    /// The centred rectangle shrunk by `divisor` in both directions (a smaller hit box).
    static engine::Rect getSpriteRectSplit(const engine::Node* sprite, float divisor);
    /// getSpriteRect moved by `delta`: where the sprite would be after a step.
    static engine::Rect getSpriteRectAfterMove(const engine::Node* sprite, engine::Vec2 delta);
};
