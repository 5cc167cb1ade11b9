// Layout files: the input is loaded as a layout (with the game's own sheets and fonts) and drawn.
#include "FuzzEnvironment.h"

#include "engine/label/BitmapFont.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment& environment = zerbfuzz::FuzzEnvironment::instance();
    std::string layout = environment.writeFile("layout.json", data, size);
    environment.show(engine::LayoutLoader::load(layout), 2);
    // The game's sheets stay loaded between inputs, as they do in the game; fonts and pictures
    // the input named are forgotten.
    engine::BitmapFont::clearCache();
    return 0;
}
