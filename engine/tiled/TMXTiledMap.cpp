/*
 * Builds a node tree from a TMX file: TMXMapInfo::read supplies checked data, and initWithFile
 * makes one TMXLayer child per tile layer. Any layer that cannot be created fails the whole map.
 * The map keeps no list of its layers; getLayer and getLayers search the children on each call, so
 * removed layers drop out by themselves.
 */
#include "engine/tiled/TMXTiledMap.h"

#include "engine/tiled/TMXMapInfo.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    return autoreleaseOrDelete(map, map->initWithFile(tmxFile));
}

bool TMXTiledMap::initWithFile(const std::string& tmxFile) {
    if (!Node::init()) {
        return false;
    }
    std::optional<TMXMapInfo> info = TMXMapInfo::read(tmxFile);
    if (!info) {
        return false;
    }
    m_mapSize = info->mapSize;
    m_tileSize = info->tileSize;
    setContentSize({m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height});
    // Kept as a signed int, because i - count below must go negative; with size_t it would wrap to
    // a huge value.
    int count = static_cast<int>(info->layers.size());
    for (int i = 0; i < count; ++i) {
        TMXMapInfo::Layer& source = info->layers[static_cast<size_t>(i)];
        TMXLayer* layer = TMXLayer::create(source.name, source.width, source.height, std::move(source.gids),
                                           info->tilesets, m_tileSize);
        if (layer == nullptr) {
            return false;
        }
        layer->setVisible(source.visible);
        // Adding 0.5 rounds to the nearest step instead of down: opacity 0.5 gives 128, and 1
        // gives 255.
        layer->setOpacity(static_cast<uint8_t>(source.opacity * 255.0f + 0.5f));
        // Tiled's offsets point down; the layer rows run from the top of the map.
        layer->setPosition(source.offset.x, -source.offset.y);
        // Below every node the game adds with z-order 0 or more, in file order.
        addChild(layer, i - count);
    }
    return true;
}

// Looks at direct children only, and the cast skips other nodes the game has added. If several
// layers share a name, the first in child order is returned.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer != nullptr && layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() {
    std::vector<TMXLayer*> layers;
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) {
            layers.push_back(layer);
        }
    }
    return layers;
}

} // namespace engine
