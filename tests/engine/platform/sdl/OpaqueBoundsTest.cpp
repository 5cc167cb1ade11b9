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

/// A `size` × `size` picture with a visible border `border` texels wide, clear inside.
OpaqueBounds pictureWithAFrame(int size, int border) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool edge = x < border || y < border || x >= size - border || y >= size - border;
            rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = edge ? 90 : 0;
        }
    }
    return OpaqueBounds(size, size, rgba);
}

/// A quad showing all of a `size` × `size` picture at one point per texel.
Quad wholeQuad(int size) {
    float s = static_cast<float>(size);
    Color4B white{255, 255, 255, 255};
    return Quad{
        {{{0, 0}, {0, 1}, white}, {{s, 0}, {1, 1}, white}, {{0, s}, {0, 0}, white}, {{s, s}, {1, 0}, white}}};
}

TEST(OpaqueBoundsTest, LargePicturesClearInTheMiddleAreCutIntoTheirVisiblePieces) {
    struct Case {
        int size;
        int border;
        bool cut;
    };
    // A glow at the edges of a large picture; the same picture mostly visible; a small one.
    for (Case c : {Case{512, 16, true}, Case{512, 200, false}, Case{96, 8, false}}) {
        OpaqueBounds bounds = pictureWithAFrame(c.size, c.border);
        std::vector<Quad> pieces;
        bounds.cut(wholeQuad(c.size), pieces);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.size() > 1, c.cut) << c.size << " " << c.border;
        double area = 0;
        for (const Quad& piece : pieces) {
            float x0 = piece.corners[0].position.x;
            float x1 = piece.corners[3].position.x;
            float y0 = piece.corners[0].position.y;
            float y1 = piece.corners[3].position.y;
            area += (x1 - x0) * (y1 - y0);
            // Each piece keeps the quad's mapping of one point per texel.
            EXPECT_NEAR(x0, piece.corners[0].texCoord.x * c.size, 1e-3);
            EXPECT_NEAR(y1, (1 - piece.corners[3].texCoord.y) * c.size, 1e-3);
            // No piece lies wholly in the clear middle.
            bool inMiddle = x0 >= c.border + 1 && x1 <= c.size - c.border - 1 && y0 >= c.border + 1 &&
                            y1 <= c.size - c.border - 1;
            EXPECT_FALSE(inMiddle);
        }
        if (c.cut) {
            EXPECT_LT(area, 0.5 * c.size * c.size);
        }
    }
}

} // namespace
} // namespace engine
