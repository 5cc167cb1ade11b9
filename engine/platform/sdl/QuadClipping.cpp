#include "engine/platform/sdl/QuadClipping.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace engine {
namespace {

/// One screen axis of a copy: the screen interval [start, start + length) shows the source
/// interval [sourceStart, sourceStart + sourceLength), backwards when `reversed`.
struct Axis {
    int start;
    int length;
    int sourceStart;
    int sourceLength;
    bool reversed;
};

/// The axis cut to [visibleStart, visibleEnd); false when nothing of it is visible.
bool clipAxis(Axis& axis, int visibleStart, int visibleEnd) {
    int end = axis.start + axis.length;
    if (axis.start >= visibleEnd || end <= visibleStart || axis.length <= 0 || axis.sourceLength <= 0) {
        return false;
    }
    if (axis.start >= visibleStart && end <= visibleEnd) {
        return true;
    }
    const double pixelsPerTexel = static_cast<double>(axis.length) / axis.sourceLength;
    // The visible part in source texels from the interval's start, widened to whole texels.
    double first = (std::max(axis.start, visibleStart) - axis.start) / pixelsPerTexel;
    double last = (std::min(end, visibleEnd) - axis.start) / pixelsPerTexel;
    if (axis.reversed) {
        std::tie(first, last) = std::pair{axis.sourceLength - last, axis.sourceLength - first};
    }
    int firstTexel = std::clamp(static_cast<int>(std::floor(first + 1e-9)), 0, axis.sourceLength - 1);
    int lastTexel = std::clamp(static_cast<int>(std::ceil(last - 1e-9)), firstTexel + 1, axis.sourceLength);
    // Back on screen, where those whole texels land.
    double from = axis.reversed ? axis.sourceLength - lastTexel : firstTexel;
    double to = axis.reversed ? axis.sourceLength - firstTexel : lastTexel;
    double margin = visibleEnd - visibleStart;
    double screenFrom = std::max(axis.start + from * pixelsPerTexel, visibleStart - margin);
    double screenTo = std::min(axis.start + to * pixelsPerTexel, visibleEnd + margin);
    axis.start = static_cast<int>(std::lround(screenFrom));
    axis.length = static_cast<int>(std::lround(screenTo)) - axis.start;
    axis.sourceStart += firstTexel;
    axis.sourceLength = lastTexel - firstTexel;
    return axis.length > 0;
}

} // namespace

std::optional<CopyRects> clipCopy(const CopyRects& copy, CopyAxes axes, const PixelBox& visible) {
    const PixelBox& screen = copy.screen;
    const PixelBox& source = copy.source;
    // Which source axis runs along each screen axis. Turned a quarter clockwise, the picture's x
    // runs down the screen and its y from right to left.
    Axis across{screen.x, screen.w, axes.turned ? source.y : source.x, axes.turned ? source.h : source.w,
                axes.turned ? !axes.mirroredY : axes.mirroredX};
    Axis down{screen.y, screen.h, axes.turned ? source.x : source.y, axes.turned ? source.w : source.h,
              axes.turned ? axes.mirroredX : axes.mirroredY};
    if (!clipAxis(across, visible.x, visible.x + visible.w) ||
        !clipAxis(down, visible.y, visible.y + visible.h)) {
        return std::nullopt;
    }
    CopyRects clipped{{across.start, down.start, across.length, down.length}, {}};
    if (axes.turned) {
        clipped.source = {down.sourceStart, across.sourceStart, down.sourceLength, across.sourceLength};
    } else {
        clipped.source = {across.sourceStart, down.sourceStart, across.sourceLength, down.sourceLength};
    }
    return clipped;
}

namespace {

ClipVertex between(const ClipVertex& from, const ClipVertex& to, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(from.x, to.x), mix(from.y, to.y), mix(from.u, to.u), mix(from.v, to.v),
            mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

/// One step of Sutherland and Hodgman's clipping: keeps the part of `polygon` where
/// `inside(corner)` ≥ 0 (a signed distance to one edge of the visible area).
template <class Distance>
ClipPolygon keepInside(const ClipPolygon& polygon, Distance distance) {
    ClipPolygon kept;
    for (int i = 0; i < polygon.count; ++i) {
        const ClipVertex& current = polygon.corners[i];
        const ClipVertex& next = polygon.corners[(i + 1) % polygon.count];
        float here = distance(current);
        float there = distance(next);
        if (here >= 0 && kept.count < 7) {
            kept.corners[kept.count++] = current;
        }
        if ((here >= 0) != (there >= 0) && kept.count < 7) {
            kept.corners[kept.count++] = between(current, next, here / (here - there));
        }
    }
    return kept;
}

} // namespace

ClipPolygon clipTriangle(const ClipVertex (&triangle)[3], const PixelBox& visible) {
    ClipPolygon polygon;
    polygon.count = 3;
    for (int i = 0; i < 3; ++i) {
        polygon.corners[i] = triangle[i];
    }
    const auto left = static_cast<float>(visible.x);
    const auto top = static_cast<float>(visible.y);
    const auto right = static_cast<float>(visible.x + visible.w);
    const auto bottom = static_cast<float>(visible.y + visible.h);
    polygon = keepInside(polygon, [left](const ClipVertex& c) { return c.x - left; });
    polygon = keepInside(polygon, [right](const ClipVertex& c) { return right - c.x; });
    polygon = keepInside(polygon, [top](const ClipVertex& c) { return c.y - top; });
    polygon = keepInside(polygon, [bottom](const ClipVertex& c) { return bottom - c.y; });
    return polygon.count >= 3 ? polygon : ClipPolygon{};
}

} // namespace engine
