#include "engine/platform/sdl/OpaqueBounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

/// A 32 × 16 picture, transparent but for a dot of 2 × 2 texels at (9, 5) … (10, 6).
OpaqueBounds pictureWithADot() {
    std::vector<uint8_t> rgba(32 * 16 * 4, 0);
    for (int y : {5, 6}) {
        for (int x : {9, 10}) {
            rgba[(y * 32 + x) * 4 + 3] = 200;
        }
    }
    return OpaqueBounds(32, 16, rgba);
}

/// A quad showing texels `rect` of the 32 × 16 picture at ten points per texel, corner 0 at the
/// origin; `mirrored` swaps its u.
Quad quadOf(const PixelBox& rect, bool mirrored) {
    float u0 = rect.x / 32.0f;
    float u1 = (rect.x + rect.w) / 32.0f;
    if (mirrored) {
        std::swap(u0, u1);
    }
    float v0 = rect.y / 16.0f;
    float v1 = (rect.y + rect.h) / 16.0f;
    float w = rect.w * 10.0f;
    float h = rect.h * 10.0f;
    Color4B white{255, 255, 255, 255};
    // Corners: bottom-left, bottom-right, top-left, top-right; v grows downwards.
    return Quad{{{{0, 0}, {u0, v1}, white},
                 {{w, 0}, {u1, v1}, white},
                 {{0, h}, {u0, v0}, white},
                 {{w, h}, {u1, v0}, white}}};
}

TEST(OpaqueBoundsTest, TheVisiblePartIsTheDotsBlocksAndOneTexelAround) {
    OpaqueBounds bounds = pictureWithADot();
    // The dot lies in the block of texels 8 … 11 × 4 … 7.
    EXPECT_EQ(bounds.visiblePart({0, 0, 32, 16}), (PixelBox{7, 3, 6, 6}));
    EXPECT_EQ(bounds.visiblePart({8, 4, 4, 4}), (PixelBox{8, 4, 4, 4}));
    // Transparent itself, but filtering at its left edge reaches the dot's block.
    EXPECT_EQ(bounds.visiblePart({12, 0, 8, 8}), (PixelBox{12, 3, 1, 5}));
    EXPECT_EQ(bounds.visiblePart({20, 0, 12, 16}).w, 0);
    // Outside the picture nothing is known.
    EXPECT_EQ(bounds.visiblePart({30, 0, 8, 8}), (PixelBox{30, 0, 8, 8}));
}

TEST(OpaqueBoundsTest, QuadsLoseTheirTransparentMarginsAndKeepTheirMapping) {
    OpaqueBounds bounds = pictureWithADot();
    for (bool mirrored : {false, true}) {
        Quad quad = quadOf({0, 0, 32, 16}, mirrored);
        ASSERT_TRUE(bounds.trim(quad));
        for (const Vertex& corner : quad.corners) {
            // Still ten points per texel along x (from the left, or from the right when
            // mirrored) and from the top along y (the quad's y grows upwards).
            float texelX = corner.texCoord.x * 32;
            float texelY = corner.texCoord.y * 16;
            EXPECT_NEAR(corner.position.x, mirrored ? (32 - texelX) * 10 : texelX * 10, 1e-3) << mirrored;
            EXPECT_NEAR(corner.position.y, (16 - texelY) * 10, 1e-3) << mirrored;
            EXPECT_TRUE(texelX == 7 || texelX == 13) << texelX;
            EXPECT_TRUE(texelY == 3 || texelY == 9) << texelY;
        }
    }
}

TEST(OpaqueBoundsTest, QuadsItCannotJudgeStayAndInvisibleOnesAreDropped) {
    OpaqueBounds bounds = pictureWithADot();
    Quad invisible = quadOf({20, 0, 12, 16}, false);
    EXPECT_FALSE(bounds.trim(invisible));

    // Two colours (a gradient), and a part of a texel: left as they are.
    Quad gradient = quadOf({0, 0, 32, 16}, false);
    gradient.corners[3].color = {0, 0, 0, 255};
    Quad partial = quadOf({0, 0, 32, 16}, false);
    partial.corners[1].texCoord.x = partial.corners[3].texCoord.x = 0.51f;
    for (const Quad& original : {gradient, partial}) {
        Quad quad = original;
        EXPECT_TRUE(bounds.trim(quad));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(quad.corners[i].position, original.corners[i].position);
            EXPECT_EQ(quad.corners[i].texCoord, original.corners[i].texCoord);
        }
    }
}

} // namespace
} // namespace engine
