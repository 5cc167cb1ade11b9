// The battle's heaviest frame: 2,000 particles alive across 10 emitters and 1,000 sprites, drawn
// off-screen with SDL's software renderer through the engine's SdlRenderer, at the design size.
// A second case builds the same frame's quads without drawing pixels, to separate simulation and
// quad building from blending. Each iteration is one frame; its time is the frame cost. The drawn
// case runs with still and with spinning particles: SDL's software renderer copies upright quads
// but must draw turned ones as geometry, which costs about twice as much per particle.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int WIDTH = 1136;
constexpr int HEIGHT = 852;
constexpr int EMITTERS = 10;
constexpr int PARTICLES_PER_EMITTER = 200;
constexpr int SPRITES = 1000;
constexpr int SPRITE_SIZE = 32;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

/// A renderer that only counts what it is given: the cost of everything but the pixels.
class CountingRenderer : public engine::Renderer {
public:
    void beginFrame(engine::Color4B) override { quads = 0; }
    void drawQuads(engine::Texture*, const engine::Quad*, size_t count, engine::BlendMode) override {
        quads += count;
        benchmark::DoNotOptimize(quads);
    }
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}
    void endFrame() override {}
    size_t quads = 0;
};

/// A soft round blob for the sprites.
engine::Texture* makeSpriteTexture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(SPRITE_SIZE) * SPRITE_SIZE * 4, 255);
    for (int y = 0; y < SPRITE_SIZE; ++y) {
        for (int x = 0; x < SPRITE_SIZE; ++x) {
            float dx = x + 0.5f - SPRITE_SIZE / 2.0f;
            float dy = y + 0.5f - SPRITE_SIZE / 2.0f;
            float edge = SPRITE_SIZE / 2.0f - std::sqrt(dx * dx + dy * dy);
            rgba[(static_cast<size_t>(y) * SPRITE_SIZE + x) * 4 + 3] =
                static_cast<uint8_t>(std::clamp(edge * 128.0f, 0.0f, 255.0f));
        }
    }
    return engine::Texture::createFromPixels(SPRITE_SIZE, SPRITE_SIZE, std::move(rgba));
}

/// Settings that keep PARTICLES_PER_EMITTER particles alive once the emitter has warmed up.
std::shared_ptr<engine::EmitterConfig> emitterConfig(int index, bool spinning) {
    auto config = std::make_shared<engine::EmitterConfig>();
    config->maxParticles = PARTICLES_PER_EMITTER;
    config->life = 2;
    config->emissionRate = PARTICLES_PER_EMITTER / config->life;
    config->angleVariance = 180;
    config->speed = 60;
    config->speedVariance = 30;
    config->gravity = {0, -20};
    config->startSize = 24;
    config->startSizeVariance = 8;
    config->endSize = 8;
    config->endSpin = spinning ? 180.0f : 0.0f;
    config->startColor = {1, 0.8f, 0.3f, 1};
    config->endColor = {1, 0.2f, 0.1f, 0};
    config->blend = index % 2 == 0 ? engine::BlendMode::Additive : engine::BlendMode::Alpha;
    config->freePosition = index % 2 == 0;
    return config;
}

/// The scene of the measured frame, running in the director.
class BattleLikeScene {
public:
    explicit BattleLikeScene(bool spinning) {
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::NoBorder);
        director.setFrameSize({WIDTH, HEIGHT});
        engine::Random::seed(2024);
        engine::Scene* scene = engine::Scene::create();
        engine::Texture* texture = makeSpriteTexture();
        for (int i = 0; i < SPRITES; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            sprite->setPosition(static_cast<float>((i * 37) % WIDTH), static_cast<float>((i * 53) % HEIGHT));
            scene->addChild(sprite, i % 7);
            m_sprites.push_back(sprite);
        }
        for (int i = 0; i < EMITTERS; ++i) {
            engine::ParticleSystem* emitter =
                engine::ParticleSystem::createWithConfig(emitterConfig(i, spinning));
            emitter->setPosition(100.0f + 100.0f * i, 200.0f + 40.0f * (i % 5));
            scene->addChild(emitter, 10);
            m_emitters.push_back(emitter);
        }
        director.runWithScene(scene);
        // Warm up until every emitter holds its full count.
        for (int frame = 0; frame < 180; ++frame) {
            director.mainLoop(FRAME_SECONDS);
        }
    }

    ~BattleLikeScene() { engine::Director::instance().reset(); }

    /// One frame: sprites and emitters move a little (as in battle), then the engine's frame.
    void frame() {
        ++m_frame;
        float wobble = std::sin(static_cast<float>(m_frame) * 0.1f);
        for (engine::Sprite* sprite : m_sprites) {
            sprite->setPositionX(sprite->getPositionX() + wobble);
        }
        for (engine::ParticleSystem* emitter : m_emitters) {
            emitter->setPositionY(emitter->getPositionY() + wobble);
        }
        engine::Director::instance().mainLoop(FRAME_SECONDS);
    }

    size_t particlesAlive() const {
        size_t count = 0;
        for (engine::ParticleSystem* emitter : m_emitters) {
            count += emitter->getParticleCount();
        }
        return count;
    }

private:
    std::vector<engine::Sprite*> m_sprites;
    std::vector<engine::ParticleSystem*> m_emitters;
    int m_frame = 0;
};

void runFrames(benchmark::State& state, engine::Renderer& renderer, bool spinning) {
    engine::Director::instance().setRenderer(&renderer);
    BattleLikeScene scene(spinning);
    for (auto _ : state) {
        scene.frame();
    }
    state.counters["particles"] = static_cast<double>(scene.particlesAlive());
    state.counters["quads"] = static_cast<double>(renderer.getQuadsDrawnThisFrame());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Director::instance().setRenderer(nullptr);
}

void BM_FrameDrawnOffscreen(benchmark::State& state) {
    std::unique_ptr<engine::SdlOffscreenRenderer> offscreen =
        engine::SdlOffscreenRenderer::create(WIDTH, HEIGHT);
    if (!offscreen) {
        state.SkipWithError("no off-screen SDL renderer");
        return;
    }
    runFrames(state, offscreen->getRenderer(), state.range(0) != 0);
}
BENCHMARK(BM_FrameDrawnOffscreen)
    ->ArgName("spinning")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_FrameWithoutPixels(benchmark::State& state) {
    CountingRenderer renderer;
    runFrames(state, renderer, true);
    state.counters["quads"] = static_cast<double>(renderer.quads);
}
BENCHMARK(BM_FrameWithoutPixels)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
