#pragma once

#include "engine/platform/sdl/QuadClipping.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// Where a picture has pixels that are not fully transparent, kept in blocks of 4 × 4 texels, so
/// that quads can leave their transparent margins out. Sprite frames are mostly margin (a bug's
/// frame is a third bug), and a renderer without a GPU pays for every pixel of a quad, seen or
/// not. A margin left out changes no pixel: what it covers samples only fully transparent texels,
/// which blending (alpha or additive) leaves as it was.
class OpaqueBounds {
public:
    static constexpr int BLOCK = 4;

    OpaqueBounds() = default;
    /// From `width × height` RGBA pixels (4 bytes each, rows from the top).
    OpaqueBounds(int width, int height, const std::vector<uint8_t>& rgba);

    /// The part of `rect` (texels) that must be drawn: outside it, every texel that filtering
    /// could reach (one texel around) is fully transparent. Empty (w or h 0) when all of `rect`
    /// is; `rect` itself when it is not inside the picture. Answers are remembered per rectangle.
    PixelBox visiblePart(const PixelBox& rect);

    /// Leaves the transparent margins out of a quad of this picture: a parallelogram of one colour
    /// showing an upright rectangle of the texture in whole texels (a sprite frame, mirrored or
    /// turned or not) gets the corners and texture coordinates of its visible part. Other quads
    /// stay as they are. False when nothing of the quad is visible at all.
    bool trim(Quad& quad);

    /// As `trim`, but a quad showing more than PIECE_AREA texels whose visible texels lie in less
    /// than half of it (a glow at the screen's edges, clear in its middle) is cut into pieces
    /// along a grid of PIECE texels, each trimmed on its own, and pieces with nothing visible are
    /// left out. Appends what must be drawn to `pieces`.
    void cut(const Quad& quad, std::vector<Quad>& pieces);

    static constexpr int PIECE = 64;
    static constexpr int PIECE_AREA = 4 * PIECE * PIECE;

private:
    /// A quad that shows `rect` of the picture through an affine map of texture coordinates to
    /// positions, so that any part of `rect` can be given a quad of its own.
    struct Frame {
        PixelBox rect;
        float u0, u1, v0, v1;
        Vec2 origin, uvOrigin, side1, side2, uvSide1, uvSide2;
        float determinant;
    };
    std::optional<Frame> frameOf(const Quad& quad) const;
    /// `quad` (described by `frame`) cut down to `part` of its rectangle.
    Quad partOf(const Quad& quad, const Frame& frame, const PixelBox& part) const;
    /// The pieces `rect` is drawn in; none when it is drawn trimmed in one piece. Remembered.
    const std::vector<PixelBox>& piecesOf(const PixelBox& rect);

    PixelBox findVisiblePart(const PixelBox& rect) const;
    bool blockHasPixels(int column, int row) const {
        return m_blocks[static_cast<size_t>(row) * m_columns + column] != 0;
    }

    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    /// 1 where a block has a pixel with alpha above 0.
    std::vector<uint8_t> m_blocks;
    std::unordered_map<uint64_t, PixelBox> m_answers;
    std::unordered_map<uint64_t, std::vector<PixelBox>> m_pieces;
};

} // namespace engine
