#pragma once

#include "engine/scene/Node.h"
#include "engine/tiled/TMXLayer.h"

#include <string>
#include <vector>

namespace engine {

/// A map made with the Tiled editor (TMX, orthogonal; docs/formats.md).
///
/// The map's content size is its width × tile width by height × tile height in points. Each tile
/// layer becomes a child TMXLayer, in file order, with a negative z-order (−n for the first of n
/// layers, up to −1 for the last), so nodes the game adds with z-order 0 or more are drawn over
/// every layer. Layers in CSV or base64 (uncompressed, zlib or gzip), embedded or external
/// tilesets (.tsx), several tilesets and flipped tiles are read; tile pictures are relative to the
/// file that names them.
class TMXTiledMap : public Node {
public:
    /// nullptr with a log line when the file (resource-relative) is missing, is not a TMX map,
    /// is not orthogonal, or holds a layer, tileset or picture that cannot be read.
    static TMXTiledMap* create(const std::string& tmxFile);

    /// Width and height in tiles.
    const Size& getMapSize() const { return m_mapSize; }
    const Size& getTileSize() const { return m_tileSize; }
    /// The layer with this name, or nullptr.
    TMXLayer* getLayer(const std::string& name);
    /// The layers still in the map, in file order.
    std::vector<TMXLayer*> getLayers();

private:
    bool initWithFile(const std::string& tmxFile);

    Size m_mapSize;
    Size m_tileSize;
};

} // namespace engine
