/*
 * Turns a grid of tile ids into textured quads once, at creation, and later draws those in view.
 * `initWithGrid` finds the tileset of each filled cell, works out its place in the picture and its
 * flips, and files the quad under its texture. `draw` moves the stored quads into world space,
 * drops those outside the visible area and sends the rest to the renderer, one call per texture.
 * After creation the raw ids serve only `getTileGIDAt`.
 */
#include "engine/tiled/TMXLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <utility>

namespace engine {

TMXLayer* TMXLayer::create(const std::string& name, int width, int height, std::vector<uint32_t> gids,
                           const std::vector<TMXTileset>& tilesets, const Size& mapTileSize) {
    auto* layer = new TMXLayer();
    return autoreleaseOrDelete(
        layer, layer->initWithGrid(name, width, height, std::move(gids), tilesets, mapTileSize));
}

bool TMXLayer::initWithGrid(const std::string& name, int width, int height, std::vector<uint32_t> gids,
                            const std::vector<TMXTileset>& tilesets, const Size& mapTileSize) {
    // The size check is what keeps the indexing below and in `getTileGIDAt` within bounds: a 3 × 2
    // layer needs exactly 6 ids. Width and height are tested first, so no negative number reaches
    // the cast to size_t.
    if (!Node::init() || width <= 0 || height <= 0 || gids.size() != static_cast<size_t>(width) * height) {
        return false;
    }
    m_layerName = name;
    m_width = width;
    m_height = height;
    m_mapTileSize = mapTileSize;
    m_gids = std::move(gids);
    setContentSize(
        {static_cast<float>(width) * mapTileSize.width, static_cast<float>(height) * mapTileSize.height});

    bool reportedUnknown = false;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The flip flags share the number with the id and must be masked off before any
            // lookup: 0xA0000005 is tile 5, flipped horizontally and diagonally.
            uint32_t raw = m_gids[static_cast<size_t>(row) * width + column];
            uint32_t gid = raw & ~TILE_FLAGS_MASK;
            if (gid == 0) {
                continue;
            }
            // The tileset whose range holds the id: the last one starting at or below it.
            auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                                       [](uint32_t id, const TMXTileset& t) { return id < t.firstGid; });
            // With first gids 1 and 101, id 150 makes the search stop at the end, and the entry
            // before it (101) gives local index 49. An id below the first gid has no entry before
            // it. This relies on `tilesets` being sorted by first gid.
            const TMXTileset* tileset = it == tilesets.begin() ? nullptr : &*(it - 1);
            int local = tileset ? static_cast<int>(gid - tileset->firstGid) : -1;
            // The count is checked too, because an id can lie past the end of its tileset and
            // still below the next one's first gid.
            if (tileset == nullptr || local >= tileset->tileCount) {
                if (!reportedUnknown) {
                    log::warn("tiled", "layer \"%s\": tile id %u is in no tileset; such tiles stay empty",
                              name.c_str(), gid);
                    reportedUnknown = true;
                }
                continue;
            }
            // Grouped by texture rather than by tileset, so tilesets cut from the same picture
            // share one draw call. Groups stand in the order their first tile turns up, and `draw`
            // paints them in that order.
            auto group = std::find_if(m_tiles.begin(), m_tiles.end(), [&](const TileQuads& g) {
                return g.texture.get() == tileset->texture.get();
            });
            if (group == m_tiles.end()) {
                m_tiles.push_back({tileset->texture, {}});
                group = m_tiles.end() - 1;
            }

            Texture& texture = *tileset->texture;
            // Tiles are in points; the tile set may be a picture of another density.
            Size textureSize = texture.getContentSize();
            // A picture without size is divided by 1 instead of 0.
            float textureWidth = textureSize.width > 0 ? textureSize.width : 1;
            float textureHeight = textureSize.height > 0 ? textureSize.height : 1;
            const Size& tile = tileset->tileSize;
            // The tile's place in the tile set's picture, in whole tiles.
            const int pictureColumn = local % tileset->columns;
            const int pictureRow = local / tileset->columns;
            // The margin counts once and the spacing once per tile passed. With margin 1, spacing
            // 2, 32-point tiles and 8 columns, local index 9 is column 1, row 1, and starts at 1 +
            // 1 × 34 = 35 both ways.
            float px = tileset->margin + static_cast<float>(pictureColumn) * (tile.width + tileset->spacing);
            float py = tileset->margin + static_cast<float>(pictureRow) * (tile.height + tileset->spacing);
            float u0 = px / textureWidth, u1 = (px + tile.width) / textureWidth;
            float v0 = py / textureHeight, v1 = (py + tile.height) / textureHeight;

            // Cells are counted from the top; a tile taller than a cell grows upwards from it.
            float left = static_cast<float>(column) * mapTileSize.width;
            // Rows count down from the top but y grows upwards. In a layer 10 rows high with
            // 32-point cells, row 0 has its bottom at 288 and row 9 at 0.
            float bottom = static_cast<float>(height - 1 - row) * mapTileSize.height;
            Vec2 corners[4] = {{left, bottom},
                               {left + tile.width, bottom},
                               {left, bottom + tile.height},
                               {left + tile.width, bottom + tile.height}};
            // Each drawn corner as a point of the picture (s right, t down), before flipping.
            Vec2 picturePoints[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            Quad quad;
            for (int k = 0; k < 4; ++k) {
                // Tiled flips diagonally first, then horizontally, then vertically: undo in reverse.
                float s = picturePoints[k].x, t = picturePoints[k].y;
                // For a tile with the horizontal and diagonal flags, the bottom-left corner starts
                // at (0, 1), becomes (1, 1) and stays so after the swap. It shows the picture's
                // bottom-right, which is a quarter turn clockwise. Swapping first would turn the
                // tile the other way.
                if (raw & TILE_FLIPPED_VERTICALLY) {
                    t = 1 - t;
                }
                if (raw & TILE_FLIPPED_HORIZONTALLY) {
                    s = 1 - s;
                }
                if (raw & TILE_FLIPPED_DIAGONALLY) {
                    std::swap(s, t);
                }
                quad.corners[k] = {corners[k], {u0 + s * (u1 - u0), v0 + t * (v1 - v0)}, Color4B()};
            }
            group->quads.push_back(quad);
        }
    }
    // A plain pointer is enough, since the first group in `m_tiles` holds the reference.
    m_mainTexture = m_tiles.empty() ? nullptr : m_tiles.front().texture.get();
    return true;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const {
    int column = static_cast<int>(tileCoordinate.x);
    int row = static_cast<int>(tileCoordinate.y);
    uint32_t raw = 0;
    // The sign is tested on the floats, because -0.5 would be cut to column 0 and pass as inside.
    if (tileCoordinate.x >= 0 && tileCoordinate.y >= 0 && column < m_width && row < m_height) {
        raw = m_gids[static_cast<size_t>(row) * m_width + column];
    }
    if (flags != nullptr) {
        *flags = raw & TILE_FLAGS_MASK;
    }
    return raw & ~TILE_FLAGS_MASK;
}

std::vector<Texture*> TMXLayer::getTextures() const {
    std::vector<Texture*> textures;
    for (const TileQuads& group : m_tiles) {
        textures.push_back(group.texture.get());
    }
    return textures;
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The stored quads carry a default colour; the current colour and opacity go in at each draw,
    // so a change needs no rebuild.
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) {
        return;
    }
    Director& director = Director::instance();
    Rect visible(director.getVisibleOrigin(), director.getVisibleSize());
    for (const TileQuads& group : m_tiles) {
        // Clearing keeps the vector's storage, so later groups and draws can reuse it.
        m_scratch.clear();
        for (const Quad& local : group.quads) {
            Quad quad;
            // The layer may be rotated or scaled, so the test uses the box around all four moved
            // corners. That box can keep a turned tile that is just out of view, but does not drop
            // one that shows.
            float minX = 0, maxX = 0, minY = 0, maxY = 0;
            for (int k = 0; k < 4; ++k) {
                Vec2 p = nodeToWorld.apply(local.corners[k].position);
                quad.corners[k] = {p, local.corners[k].texCoord, color};
                minX = k == 0 ? p.x : std::min(minX, p.x);
                maxX = k == 0 ? p.x : std::max(maxX, p.x);
                minY = k == 0 ? p.y : std::min(minY, p.y);
                maxY = k == 0 ? p.y : std::max(maxY, p.y);
            }
            // Tiles that only touch the visible area's edge add no pixel.
            if (maxX <= visible.getMinX() || minX >= visible.getMaxX() || maxY <= visible.getMinY() ||
                minY >= visible.getMaxY()) {
                continue;
            }
            m_scratch.push_back(quad);
        }
        if (!m_scratch.empty()) {
            renderer.drawQuads(group.texture.get(), m_scratch.data(), m_scratch.size(), BlendMode::Alpha);
        }
    }
}

} // namespace engine
