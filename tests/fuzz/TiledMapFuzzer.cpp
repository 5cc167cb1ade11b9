// Tiled maps: the input is read as a TMX file (tilesets and pictures beside it) and drawn.
#include "FuzzEnvironment.h"

#include "engine/render/Texture.h"
#include "engine/tiled/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment& environment = zerbfuzz::FuzzEnvironment::instance();
    std::string file = environment.writeFile("map.tmx", data, size);
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create(file)) {
        for (engine::TMXLayer* layer : map->getLayers()) {
            layer->getTileGIDAt({1, 1});
        }
        environment.show(map);
    }
    engine::TextureCache::instance().removeAllTextures();
    return 0;
}
