#pragma once

#include "engine/base/Geometry.h"
#include "engine/tiled/TMXLayer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The content of a TMX file (and the .tsx files it names), read but not yet turned into nodes.
struct TMXMapInfo {
    struct Layer {
        std::string name;
        int width = 0;
        int height = 0;
        /// width × height global ids with flags, row by row from the top.
        std::vector<uint32_t> gids;
        bool visible = true;
        float opacity = 1;
        /// Pixel offset as Tiled gives it (y down).
        Vec2 offset;
    };

    /// Width and height in tiles.
    Size mapSize;
    Size tileSize;
    /// Sorted by first gid; their pictures are loaded.
    std::vector<TMXTileset> tilesets;
    /// Tile layers in file order (those inside groups included).
    std::vector<Layer> layers;

    /// Reads a TMX file (resource-relative). Nothing, with one log line saying why, when the file
    /// or a tileset, layer or picture it needs cannot be read or is not supported.
    static std::optional<TMXMapInfo> read(const std::string& tmxFile);
};

} // namespace engine
