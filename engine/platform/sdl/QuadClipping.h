#pragma once

#include <optional>

namespace engine {

/// A rectangle in whole pixels: left, top, width, height (y down).
struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const PixelBox&) const = default;
};

/// One copy of a texture rectangle onto the screen: `screen` is the rectangle the picture covers
/// on screen (for a turned picture, after the turn), `source` the rectangle of the texture.
struct CopyRects {
    PixelBox screen;
    PixelBox source;

    bool operator==(const CopyRects&) const = default;
};

/// How the picture lies on the screen: mirrored along its own axes, and turned a quarter
/// clockwise (its x runs down the screen, its y to the left) when `turned`.
struct CopyAxes {
    bool mirroredX = false;
    bool mirroredY = false;
    bool turned = false;
};

/// `copy` cut to `visible`: the part of the screen rectangle inside it and the part of the source
/// that lands there, so that SDL never works on pixels nobody sees (its software renderer
/// otherwise stretches a scaled quad crossing the screen's edge into a surface of its whole
/// size). Unscaled copies are cut exactly. Scaled copies keep whole source pixels and their
/// scale, so their screen rectangle may reach past `visible` by less than one scaled source
/// pixel (SDL clips that part); a scale so large that one source pixel covers more than the
/// visible area is held to twice its size. nullopt when nothing of the copy is visible.
std::optional<CopyRects> clipCopy(const CopyRects& copy, CopyAxes axes, const PixelBox& visible);

/// A corner of drawn triangles in output pixels, with what is interpolated across them: texture
/// coordinates and colour (0…255 per channel).
struct ClipVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

/// A convex polygon: the part of a triangle left after clipping (at most 3 + 4 corners).
struct ClipPolygon {
    ClipVertex corners[7];
    int count = 0;
};

/// The part of the triangle inside `visible`, its corners in order, with texture coordinates and
/// colours interpolated where the edges are cut: drawn as a fan, it shows exactly the visible
/// pixels of the triangle. Empty (count 0) when nothing is visible.
ClipPolygon clipTriangle(const ClipVertex (&triangle)[3], const PixelBox& visible);

} // namespace engine
