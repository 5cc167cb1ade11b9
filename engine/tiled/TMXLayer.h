#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The flip flags Tiled keeps in the top bits of a global tile id.
enum TileFlags : uint32_t {
    TILE_FLIPPED_HORIZONTALLY = 0x80000000u,
    TILE_FLIPPED_VERTICALLY = 0x40000000u,
    TILE_FLIPPED_DIAGONALLY = 0x20000000u,
    TILE_FLAGS_MASK = 0xF0000000u,
};

/// A tileset of a map: tiles cut from one picture.
struct TMXTileset {
    uint32_t firstGid = 1;
    std::string name;
    Size tileSize;
    float spacing = 0;
    float margin = 0;
    int columns = 0;
    int tileCount = 0;
    RefPtr<Texture> texture;
};

/// One tile layer of a TMX map: a grid of global tile ids, drawn as quads of its tilesets'
/// pictures. Row 0 of the grid is the top row of the map. Only the tiles that lie in the
/// visible part of the design area are drawn, one drawQuads call per tileset picture.
class TMXLayer : public Node {
public:
    /// `gids` holds width × height global ids (flags included), row by row from the top.
    /// `tilesets` are the map's, sorted by first gid. nullptr when the grid has the wrong size.
    static TMXLayer* create(const std::string& name, int width, int height, std::vector<uint32_t> gids,
                            const std::vector<TMXTileset>& tilesets, const Size& mapTileSize);

    const std::string& getLayerName() const { return m_layerName; }
    /// Width and height in tiles.
    Size getLayerSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    const Size& getMapTileSize() const { return m_mapTileSize; }
    /// The global id at column x, row y (from the top) without its flip flags; 0 for an empty
    /// cell or a coordinate outside the layer. `flags` receives the flip flags when given.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags = nullptr) const;
    /// The picture of the layer's first tileset in use (the one most of a layer's tiles come
    /// from in practice); set its filtering with setAntiAliasTexParameters/setAliasTexParameters.
    /// nullptr for a layer without tiles.
    Texture* getTexture() const { return m_mainTexture; }
    /// Every tileset picture the layer draws from.
    std::vector<Texture*> getTextures() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct TileQuads {
        RefPtr<Texture> texture;
        /// In the layer's space; built once.
        std::vector<Quad> quads;
    };

    bool initWithGrid(const std::string& name, int width, int height, std::vector<uint32_t> gids,
                      const std::vector<TMXTileset>& tilesets, const Size& mapTileSize);

    std::string m_layerName;
    int m_width = 0;
    int m_height = 0;
    Size m_mapTileSize;
    std::vector<uint32_t> m_gids;
    std::vector<TileQuads> m_tiles;
    Texture* m_mainTexture = nullptr;
    std::vector<Quad> m_scratch;
};

} // namespace engine
