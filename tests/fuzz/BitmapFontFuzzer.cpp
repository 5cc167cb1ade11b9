// Bitmap fonts: the input is read as a BMFont text file (its pages beside it) and a label in it
// laid out in several widths and drawn.
#include "FuzzEnvironment.h"

#include "engine/label/BitmapFont.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment& environment = zerbfuzz::FuzzEnvironment::instance();
    std::string font = environment.writeFile("font.fnt", data, size);
    engine::Node* holder = engine::Node::create();
    for (float width : {0.0f, 12.0f, 300.0f}) {
        engine::Label* label = engine::Label::createWithBMFont(font, "AB C\nあい。ABCABC 12,345",
                                                               engine::TextHAlignment::Center, width);
        label->setPosition(100, 100 + width);
        holder->addChild(label);
    }
    environment.show(holder);
    engine::BitmapFont::clearCache();
    engine::TextureCache::instance().removeAllTextures();
    return 0;
}
