// Property lists and sprite sheets: the input is read as a property list, then loaded as a sprite
// sheet whose frames are drawn as sprites.
#include "FuzzEnvironment.h"

#include "engine/data/PlistReader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment& environment = zerbfuzz::FuzzEnvironment::instance();
    engine::Value root =
        engine::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size), "input");
    root.asString();
    root.asInt();

    std::string sheet = environment.writeFile("sheet.plist", data, size);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    if (frames.addSpriteFramesWithFile(sheet)) {
        engine::Node* holder = engine::Node::create();
        for (const auto& [name, entry] : engine::valueAt(root.asValueMap(), "frames").asValueMap()) {
            if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name)) {
                sprite->setPosition(568, 426);
                holder->addChild(sprite);
            }
        }
        environment.show(holder);
    }
    frames.removeAll();
    engine::TextureCache::instance().removeAllTextures();
    return 0;
}
