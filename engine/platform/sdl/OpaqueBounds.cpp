/*
 * Cuts fully transparent areas off textured quads, so that fewer empty texels are drawn. The
 * constructor flags each block of BLOCK x BLOCK texels that holds a non-zero alpha. For a quad,
 * frameOf finds its texel rectangle, visiblePart or piecesOf says which parts of it matter, and
 * partOf builds the matching smaller quad. trim shrinks one quad in place, while cut may split it
 * into several. Answers are cached per rectangle, which relies on the flags staying as the
 * constructor left them.
 */
#include "engine/platform/sdl/OpaqueBounds.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

/// Whole texel coordinates of a texture coordinate, when it lies on a texel's edge (sprite frames).
std::optional<int> wholeTexel(float coordinate, int size) {
    float texel = coordinate * static_cast<float>(size);
    float whole = std::round(texel);
    // The tolerance absorbs float rounding: 100.0004 counts as texel 100, while 100.5 lies inside
    // a texel and gives no answer.
    if (std::fabs(texel - whole) > 1e-3f) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

} // namespace

// Block counts round up so that a partial block at the edge is covered: with a BLOCK of 16, 100
// texels would need (100 + 15) / 16 = 7 columns, the last holding 4 texels.
OpaqueBounds::OpaqueBounds(int width, int height, const std::vector<uint8_t>& rgba)
    : m_width(width), m_height(height), m_columns((width + BLOCK - 1) / BLOCK),
      m_rows((height + BLOCK - 1) / BLOCK) {
    // With all sizes at zero, frameOf gives up on every quad, so trim and cut pass quads through
    // unchanged.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        m_width = m_height = m_columns = m_rows = 0;
        return;
    }
    m_blocks.assign(static_cast<size_t>(m_columns) * m_rows, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgba[static_cast<size_t>(y) * width * 4];
        uint8_t* blocks = &m_blocks[static_cast<size_t>(y / BLOCK) * m_columns];
        for (int x = 0; x < width; ++x) {
            // Byte 3 of each texel is its alpha; even 1 out of 255 counts as visible. The OR keeps
            // a flag once any texel has set it.
            blocks[x / BLOCK] |= row[x * 4 + 3] != 0 ? 1 : 0;
        }
    }
}

PixelBox OpaqueBounds::visiblePart(const PixelBox& rect) {
    // A rectangle that is empty or reaches outside the texture is returned as it came, and treated
    // as wholly visible.
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > m_width ||
        rect.y + rect.h > m_height) {
        return rect;
    }
    // Within a texture of at most 65,535 texels a side, four 16-bit numbers name the rectangle.
    uint64_t key = static_cast<uint64_t>(rect.x) | static_cast<uint64_t>(rect.y) << 16 |
                   static_cast<uint64_t>(rect.w) << 32 | static_cast<uint64_t>(rect.h) << 48;
    auto it = m_answers.find(key);
    if (it == m_answers.end()) {
        it = m_answers.emplace(key, findVisiblePart(rect)).first;
    }
    return it->second;
}

// Works on whole blocks, so the box may keep some transparent texels but drops no visible one.
// Take a BLOCK of 16 and a rectangle with x = 20 and w = 40: it scans columns 1 to 3. If only
// column 2 (texels 32 to 47) is flagged, x0 = max(20, 31) = 31 and x1 = min(60, 49) = 49, a width
// of 18.
PixelBox OpaqueBounds::findVisiblePart(const PixelBox& rect) const {
    // One texel around the rectangle too: filtering at its edge reaches the texel next to it
    // (the neighbouring frame of a sheet packed without a gap).
    int firstColumn = std::max(rect.x - 1, 0) / BLOCK;
    int lastColumn = std::min(rect.x + rect.w, m_width - 1) / BLOCK;
    int firstRow = std::max(rect.y - 1, 0) / BLOCK;
    int lastRow = std::min(rect.y + rect.h, m_height - 1) / BLOCK;
    // The range starts inside out, so that the first flagged block sets all four sides and `right
    // < left` afterwards means that none was found.
    int left = lastColumn + 1;
    int right = firstColumn - 1;
    int top = lastRow + 1;
    int bottom = firstRow - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (blockHasPixels(column, row)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    if (right < left) {
        return {rect.x, rect.y, 0, 0};
    }
    // The blocks with pixels and one texel around them (linear filtering reaches that far),
    // within the rectangle.
    int x0 = std::max(rect.x, left * BLOCK - 1);
    int y0 = std::max(rect.y, top * BLOCK - 1);
    int x1 = std::min(rect.x + rect.w, (right + 1) * BLOCK + 1);
    int y1 = std::min(rect.y + rect.h, (bottom + 1) * BLOCK + 1);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<OpaqueBounds::Frame> OpaqueBounds::frameOf(const Quad& quad) const {
    const Vertex* c = quad.corners;
    const int width = m_width;
    const int height = m_height;
    // partOf copies the corner colors unchanged, which is right for a smaller quad only when all
    // four are equal.
    bool oneColor = c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color;
    if (!oneColor || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-6f; };
    // In a parallelogram, corner 3 equals corner 1 + corner 2 - corner 0. The check covers
    // positions and texture coordinates, because only then does one affine map describe the whole
    // quad.
    Vec2 parallel = c[1].position + c[2].position - c[0].position;
    Vec2 uvParallel = c[1].texCoord + c[2].texCoord - c[0].texCoord;
    if (!same(parallel.x, c[3].position.x) || !same(parallel.y, c[3].position.y) ||
        !same(uvParallel.x, c[3].texCoord.x) || !same(uvParallel.y, c[3].texCoord.y)) {
        return std::nullopt;
    }
    Frame frame;
    // Corners 0 and 3 are opposite each other, so their minimum and maximum span the rectangle
    // even when the picture is mirrored.
    frame.u0 = std::min(c[0].texCoord.x, c[3].texCoord.x);
    frame.u1 = std::max(c[0].texCoord.x, c[3].texCoord.x);
    frame.v0 = std::min(c[0].texCoord.y, c[3].texCoord.y);
    frame.v1 = std::max(c[0].texCoord.y, c[3].texCoord.y);
    std::optional<int> x0 = wholeTexel(frame.u0, width);
    std::optional<int> x1 = wholeTexel(frame.u1, width);
    std::optional<int> y0 = wholeTexel(frame.v0, height);
    std::optional<int> y1 = wholeTexel(frame.v1, height);
    // The texture rectangle's corners must be the quad's (no shear of the picture).
    bool upright = (same(c[0].texCoord.x, c[2].texCoord.x) && same(c[0].texCoord.y, c[1].texCoord.y)) ||
                   (same(c[0].texCoord.x, c[1].texCoord.x) && same(c[0].texCoord.y, c[2].texCoord.y));
    // `upright` accepts side 1 along u with side 2 along v, or the other way round, so a sprite
    // stored turned by 90 degrees passes too. Mirrored ones pass as well, but a rectangle without
    // area does not.
    if (!x0 || !x1 || !y0 || !y1 || !upright || *x1 <= *x0 || *y1 <= *y0) {
        return std::nullopt;
    }
    frame.rect = {*x0, *y0, *x1 - *x0, *y1 - *y0};
    // Positions follow texture coordinates affinely: P(uv) = P0 + A (uv − uv0), A from two sides.
    frame.origin = c[0].position;
    frame.uvOrigin = c[0].texCoord;
    frame.side1 = c[1].position - c[0].position;
    frame.side2 = c[2].position - c[0].position;
    frame.uvSide1 = c[1].texCoord - c[0].texCoord;
    frame.uvSide2 = c[2].texCoord - c[0].texCoord;
    // The cross product of the two texture sides; partOf divides by it to solve for a position, so
    // a value near zero is refused below.
    frame.determinant = frame.uvSide1.x * frame.uvSide2.y - frame.uvSide2.x * frame.uvSide1.y;
    if (std::fabs(frame.determinant) < 1e-12f) {
        return std::nullopt;
    }
    return frame;
}

Quad OpaqueBounds::partOf(const Quad& quad, const Frame& frame, const PixelBox& part) const {
    float pu0 = static_cast<float>(part.x) / static_cast<float>(m_width);
    float pu1 = static_cast<float>(part.x + part.w) / static_cast<float>(m_width);
    float pv0 = static_cast<float>(part.y) / static_cast<float>(m_height);
    float pv1 = static_cast<float>(part.y + part.h) / static_cast<float>(m_height);
    Quad result = quad;
    for (Vertex& corner : result.corners) {
        // A corner at the frame's low edge moves to the part's low edge, and any other to the high
        // edge, which keeps a mirrored or turned picture that way.
        Vec2 uv{corner.texCoord.x == frame.u0 ? pu0 : pu1, corner.texCoord.y == frame.v0 ? pv0 : pv1};
        // Take texture sides (1, 0) and (0, 1), determinant 1, and a corner at the origin that
        // moves to u = 0.5: d is (0.5, 0), so a = 0.5 and b = 0, and the position moves half of
        // side 1. The picture itself stays where it was on the screen.
        Vec2 d = uv - frame.uvOrigin;
        // d in the sides' terms: d = a uvSide1 + b uvSide2.
        float a = (d.x * frame.uvSide2.y - frame.uvSide2.x * d.y) / frame.determinant;
        float b = (frame.uvSide1.x * d.y - d.x * frame.uvSide1.y) / frame.determinant;
        corner.position = frame.origin + frame.side1 * a + frame.side2 * b;
        corner.texCoord = uv;
    }
    return result;
}

// False means that there is nothing to draw. True covers both a trimmed quad and one that frameOf
// cannot describe, which is left as it was.
bool OpaqueBounds::trim(Quad& quad) {
    std::optional<Frame> frame = frameOf(quad);
    if (!frame) {
        return true;
    }
    PixelBox part = visiblePart(frame->rect);
    if (part.w <= 0 || part.h <= 0) {
        return false;
    }
    if (part != frame->rect) {
        quad = partOf(quad, *frame, part);
    }
    return true;
}

// Appends to `pieces` without clearing it, and adds nothing for a wholly transparent quad.
void OpaqueBounds::cut(const Quad& quad, std::vector<Quad>& pieces) {
    std::optional<Frame> frame = frameOf(quad);
    if (!frame) {
        pieces.push_back(quad);
        return;
    }
    const std::vector<PixelBox>& parts = piecesOf(frame->rect);
    // An empty list means that splitting is not worthwhile, not that the picture is empty; trim
    // decides that.
    if (parts.empty()) {
        Quad trimmed = quad;
        if (trim(trimmed)) {
            pieces.push_back(trimmed);
        }
        return;
    }
    for (const PixelBox& part : parts) {
        pieces.push_back(partOf(quad, *frame, part));
    }
}

const std::vector<PixelBox>& OpaqueBounds::piecesOf(const PixelBox& rect) {
    uint64_t key = static_cast<uint64_t>(rect.x) | static_cast<uint64_t>(rect.y) << 16 |
                   static_cast<uint64_t>(rect.w) << 32 | static_cast<uint64_t>(rect.h) << 48;
    auto it = m_pieces.find(key);
    if (it != m_pieces.end()) {
        return it->second;
    }
    std::vector<PixelBox> parts;
    PixelBox whole = visiblePart(rect);
    // Small rectangles are never split. The 64-bit product keeps large areas from overflowing an
    // int.
    if (static_cast<int64_t>(rect.w) * rect.h > PIECE_AREA && whole.w > 0 && whole.h > 0) {
        int64_t area = 0;
        for (int y = whole.y; y < whole.y + whole.h; y += PIECE) {
            for (int x = whole.x; x < whole.x + whole.w; x += PIECE) {
                // The last cell of a row or column is cut short at the edge: a width of 70 with a
                // PIECE of 32 would give 32, 32 and 6.
                PixelBox cell{x, y, std::min(PIECE, whole.x + whole.w - x),
                              std::min(PIECE, whole.y + whole.h - y)};
                // The part stays within its cell and cells do not overlap, so no texel is blended
                // twice.
                PixelBox part = visiblePart(cell);
                if (part.w > 0 && part.h > 0) {
                    parts.push_back(part);
                    area += static_cast<int64_t>(part.w) * part.h;
                }
            }
        }
        // Every piece costs a quad: worth it only when it leaves out much of the picture.
        if (area * 2 > static_cast<int64_t>(whole.w) * whole.h) {
            parts.clear();
        }
    }
    // Empty lists are cached too, so a rectangle not worth splitting is worked out only once.
    return m_pieces.emplace(key, std::move(parts)).first->second;
}

} // namespace engine
