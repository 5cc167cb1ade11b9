#include "engine/platform/sdl/QuadClipping.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const PixelBox SCREEN{0, 0, 1136, 639};

struct CopyCase {
    const char* name;
    CopyRects copy;
    CopyAxes axes;
    CopyRects expected;
};

TEST(ClipCopyTest, CutsCopiesToTheVisibleArea) {
    const CopyCase cases[] = {
        {"inside stays as it is",
         {{10, 20, 64, 64}, {100, 0, 64, 64}},
         {},
         {{10, 20, 64, 64}, {100, 0, 64, 64}}},
        {"left edge", {{-10, 0, 64, 64}, {100, 0, 64, 64}}, {}, {{0, 0, 54, 64}, {110, 0, 54, 64}}},
        {"bottom right corner",
         {{1100, 600, 64, 64}, {0, 0, 64, 64}},
         {},
         {{1100, 600, 36, 39}, {0, 0, 36, 39}}},
        // Mirrored, the screen's left edge shows the picture's right: the hidden part is its right.
        {"mirrored at the left edge",
         {{-10, 0, 64, 64}, {100, 0, 64, 64}},
         {true, false, false},
         {{0, 0, 54, 64}, {100, 0, 54, 64}}},
        {"mirrored upside down at the top",
         {{0, -4, 64, 64}, {0, 0, 64, 64}},
         {false, true, false},
         {{0, 0, 64, 60}, {0, 0, 64, 60}}},
        // Turned a quarter clockwise, the picture's y runs from right to left: the screen's left
        // edge cuts the picture's bottom rows off.
        {"turned at the left edge",
         {{-10, 0, 32, 64}, {0, 0, 64, 32}},
         {false, false, true},
         {{0, 0, 22, 64}, {0, 0, 64, 22}}},
        // Twice the size: whole source texels, at most one scaled texel past the edge.
        {"scaled twice at the left edge",
         {{-11, 0, 128, 128}, {0, 0, 64, 64}},
         {},
         {{-1, 0, 118, 128}, {5, 0, 59, 64}}},
    };
    for (const CopyCase& c : cases) {
        std::optional<CopyRects> clipped = clipCopy(c.copy, c.axes, SCREEN);
        ASSERT_TRUE(clipped.has_value()) << c.name;
        EXPECT_EQ(*clipped, c.expected) << c.name;
    }
}

TEST(ClipCopyTest, CopiesOutsideAreDropped) {
    EXPECT_FALSE(clipCopy({{-64, 0, 64, 64}, {0, 0, 64, 64}}, {}, SCREEN));
    EXPECT_FALSE(clipCopy({{0, 639, 64, 64}, {0, 0, 64, 64}}, {}, SCREEN));
    EXPECT_FALSE(clipCopy({{10, 10, 0, 64}, {0, 0, 64, 64}}, {}, SCREEN));
}

TEST(ClipCopyTest, AHugeScaledSpriteHalfOffScreenCostsOnlyItsVisiblePart) {
    // A 64-pixel sprite at scale 120 (7,680 pixels wide), centred on the screen's left edge.
    CopyRects huge{{-3840, 319 - 3840, 7680, 7680}, {0, 0, 64, 64}};
    for (CopyAxes axes : {CopyAxes{}, CopyAxes{true, true, false}}) {
        std::optional<CopyRects> clipped = clipCopy(huge, axes, SCREEN);
        ASSERT_TRUE(clipped);
        const PixelBox& screen = clipped->screen;
        // SDL gets a rectangle no larger than the screen plus one scaled texel on each side ...
        EXPECT_GE(screen.x, -120);
        EXPECT_GE(screen.y, -120);
        EXPECT_LE(screen.x + screen.w, 1136 + 120);
        EXPECT_LE(screen.y + screen.h, 639 + 120);
        // ... at the sprite's own scale, and the texels that land there.
        EXPECT_EQ(screen.w, clipped->source.w * 120);
        EXPECT_EQ(screen.h, clipped->source.h * 120);
        EXPECT_EQ(clipped->source.x, axes.mirroredX ? 22 : 32);
    }
}

TEST(ClipCopyTest, OneTexelLargerThanTheScreenIsHeldNearIt) {
    CopyRects absurd{{-1000000, -1000000, 3000000, 3000000}, {0, 0, 1, 1}};
    std::optional<CopyRects> clipped = clipCopy(absurd, {}, SCREEN);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->source, (PixelBox{0, 0, 1, 1}));
    EXPECT_GE(clipped->screen.x, -1136);
    EXPECT_LE(clipped->screen.x + clipped->screen.w, 2 * 1136);
    EXPECT_LE(clipped->screen.y + clipped->screen.h, 2 * 639);
}

TEST(ClipTriangleTest, KeepsTheVisiblePartWithItsTextureAndColour) {
    // A right triangle from (-100, 0) to (100, 0) to (-100, 200), u running 0 … 1 along x and
    // red fading out along y.
    ClipVertex triangle[3] = {
        {-100, 0, 0, 0, 255, 0, 0, 255}, {100, 0, 1, 0, 255, 0, 0, 255}, {-100, 200, 0, 1, 255, 0, 0, 55}};
    ClipPolygon polygon = clipTriangle(triangle, {0, 0, 1136, 639});
    ASSERT_EQ(polygon.count, 3);
    for (int i = 0; i < polygon.count; ++i) {
        const ClipVertex& c = polygon.corners[i];
        EXPECT_GE(c.x, 0);
        // The texture and the colour stay where the uncut triangle had them.
        EXPECT_NEAR(c.u, (c.x + 100) / 200, 1e-5);
        EXPECT_NEAR(c.v, c.y / 200, 1e-5);
        EXPECT_NEAR(c.a, 255 - c.y, 1e-3);
    }
}

TEST(ClipTriangleTest, CutsAtEveryEdgeAndDropsWhatIsOutside) {
    // Much larger than the screen on every side: the cut is the screen's rectangle.
    ClipVertex huge[3] = {{-5000, -5000}, {20000, -5000}, {-5000, 20000}};
    ClipPolygon covering = clipTriangle(huge, {0, 0, 100, 50});
    ASSERT_EQ(covering.count, 4);
    for (int i = 0; i < covering.count; ++i) {
        EXPECT_TRUE(covering.corners[i].x == 0 || covering.corners[i].x == 100);
        EXPECT_TRUE(covering.corners[i].y == 0 || covering.corners[i].y == 50);
    }
    ClipVertex outside[3] = {{-50, 0}, {-10, 0}, {-30, 40}};
    EXPECT_EQ(clipTriangle(outside, {0, 0, 100, 50}).count, 0);
}

} // namespace
} // namespace engine
