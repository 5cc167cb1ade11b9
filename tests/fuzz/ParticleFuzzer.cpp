// Particle files: the input is read as emitter settings, and the effect runs for a second of
// game time and is drawn.
#include "FuzzEnvironment.h"

#include "engine/particles/EmitterConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment& environment = zerbfuzz::FuzzEnvironment::instance();
    std::string file = environment.writeFile("effect.plist", data, size);
    if (engine::ParticleSystem* effect = engine::ParticleSystem::create(file)) {
        effect->setPosition(568, 426);
        environment.show(effect, 60);
    }
    engine::EmitterConfig::clearCache();
    engine::TextureCache::instance().removeAllTextures();
    return 0;
}
