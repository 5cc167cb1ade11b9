// Moving sprites of one sheet drawn off-screen three ways in the same run: through the engine's
// scene graph and SdlRenderer, by raw SDL with one SDL_RenderCopy per sprite, and by raw SDL with
// one SDL_RenderGeometry call per frame; on SDL's software renderer and, where a display with
// OpenGL exists (run under `xvfb-run -a`), on OpenGL. At the end a table gives the scene graph's
// frame rate as a share of the faster raw way's: the median of the per-round shares of a few
// interleaved rounds (A, B, C, A, B, C …, after a warm-up round that is not counted), and their
// spread (largest minus smallest share). The goal is 95 % or more on each renderer, spread under
// 5 points. One JSON line per size ("RESULT {...}") is for bench/run.

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <tuple>
#include <vector>

namespace {

using engine::Vec2;

constexpr int WIDTH = 1136;
constexpr int HEIGHT = 852;
/// The sheet: 4 × 4 frames of 64 × 64 pixels, round blobs with soft (blended) edges.
constexpr int FRAME_SIZE = 64;
constexpr int FRAMES_PER_ROW = 4;
constexpr int FRAME_COUNT = FRAMES_PER_ROW * FRAMES_PER_ROW;
constexpr int SHEET_SIZE = FRAME_SIZE * FRAMES_PER_ROW;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

enum RendererKind { SOFTWARE = 0, OPENGL = 1 };
enum Way { SCENE_GRAPH = 0, RAW_COPIES = 1, RAW_GEOMETRY = 2 };
const char* const RENDERER_NAMES[] = {"software", "opengl"};

std::vector<uint8_t> makeSheetPixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(SHEET_SIZE) * SHEET_SIZE * 4);
    for (int y = 0; y < SHEET_SIZE; ++y) {
        for (int x = 0; x < SHEET_SIZE; ++x) {
            int frame = (y / FRAME_SIZE) * FRAMES_PER_ROW + x / FRAME_SIZE;
            float dx = (x % FRAME_SIZE) - FRAME_SIZE / 2.0f + 0.5f;
            float dy = (y % FRAME_SIZE) - FRAME_SIZE / 2.0f + 0.5f;
            float edge = FRAME_SIZE / 2.0f - std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * SHEET_SIZE + x) * 4];
            p[0] = static_cast<uint8_t>(64 + 12 * frame);
            p[1] = static_cast<uint8_t>(255 - 12 * frame);
            p[2] = static_cast<uint8_t>(128 + (x % 64));
            p[3] = static_cast<uint8_t>(std::clamp(edge * 64.0f, 0.0f, 255.0f));
        }
    }
    return rgba;
}

SDL_Rect frameRect(int frame) {
    return {(frame % FRAMES_PER_ROW) * FRAME_SIZE, (frame / FRAMES_PER_ROW) * FRAME_SIZE, FRAME_SIZE,
            FRAME_SIZE};
}

/// Where the sprites are: the same seeded swarm for every way, bouncing inside the output.
struct Swarm {
    std::vector<Vec2> positions;
    std::vector<Vec2> velocities;
    std::vector<int> frames;

    explicit Swarm(int count) {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> x(FRAME_SIZE / 2.0f, WIDTH - FRAME_SIZE / 2.0f);
        std::uniform_real_distribution<float> y(FRAME_SIZE / 2.0f, HEIGHT - FRAME_SIZE / 2.0f);
        std::uniform_real_distribution<float> speed(-200, 200);
        std::uniform_int_distribution<int> frame(0, FRAME_COUNT - 1);
        for (int i = 0; i < count; ++i) {
            positions.push_back({x(random), y(random)});
            velocities.push_back({speed(random), speed(random)});
            frames.push_back(frame(random));
        }
    }

    void step() {
        const float low = FRAME_SIZE / 2.0f;
        for (size_t i = 0; i < positions.size(); ++i) {
            Vec2& p = positions[i];
            Vec2& v = velocities[i];
            p += v * FRAME_SECONDS;
            if ((p.x < low && v.x < 0) || (p.x > WIDTH - low && v.x > 0)) {
                v.x = -v.x;
            }
            if ((p.y < low && v.y < 0) || (p.y > HEIGHT - low && v.y > 0)) {
                v.y = -v.y;
            }
        }
    }
};

/// One SDL renderer with what the three ways draw with.
struct Target {
    engine::SdlWindowHandle window;
    engine::SdlRendererHandle sdlRendererHandle;
    std::unique_ptr<engine::SdlOffscreenRenderer> offscreen;
    std::unique_ptr<engine::SdlRenderer> windowRenderer;
    SDL_Renderer* sdl = nullptr;
    engine::SdlRenderer* engineRenderer = nullptr;
    engine::SdlTextureHandle rawSheet;
    bool presents = false;
    std::string problem;

    ~Target() {
        // SDL textures go before their renderer.
        rawSheet.reset();
        windowRenderer.reset();
    }

    /// Ends a frame of the raw ways as SdlRenderer::endFrame does: the picture is finished.
    void finishRawFrame() const {
        if (presents) {
            SDL_RenderPresent(sdl);
        } else {
            SDL_RenderFlush(sdl);
        }
    }
};

std::unique_ptr<Target> makeSoftwareTarget() {
    auto target = std::make_unique<Target>();
    target->offscreen = engine::SdlOffscreenRenderer::create(WIDTH, HEIGHT);
    if (!target->offscreen) {
        target->problem = "no software renderer";
        return target;
    }
    target->engineRenderer = &target->offscreen->getRenderer();
    target->sdl = target->engineRenderer->getSdlRenderer();
    return target;
}

std::unique_ptr<Target> makeOpenGlTarget() {
    auto target = std::make_unique<Target>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        target->problem = std::string("no display: ") + SDL_GetError();
        return target;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    target->window.reset(SDL_CreateWindow("render_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (target->window) {
        target->sdlRendererHandle.reset(
            SDL_CreateRenderer(target->window.get(), -1, SDL_RENDERER_ACCELERATED));
    }
    SDL_RendererInfo info{};
    if (!target->sdlRendererHandle || SDL_GetRendererInfo(target->sdlRendererHandle.get(), &info) != 0 ||
        std::string(info.name) != "opengl") {
        target->problem = std::string("no OpenGL renderer: ") + SDL_GetError();
        return target;
    }
    target->sdl = target->sdlRendererHandle.get();
    target->windowRenderer = std::make_unique<engine::SdlRenderer>(target->sdl, true);
    target->engineRenderer = target->windowRenderer.get();
    target->presents = true;
    return target;
}

/// The engine's sheet and the raw ways' copy of it in the same pixel format SdlRenderer uses.
struct Sheet {
    engine::RefPtr<engine::Texture> texture;
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;

    Sheet() {
        texture = engine::Texture::createFromPixels(SHEET_SIZE, SHEET_SIZE, makeSheetPixels());
        for (int i = 0; i < FRAME_COUNT; ++i) {
            SDL_Rect r = frameRect(i);
            frames.emplace_back(engine::SpriteFrame::create(
                texture.get(), {float(r.x), float(r.y), float(r.w), float(r.h)}, false, {},
                {float(FRAME_SIZE), float(FRAME_SIZE)}, "blob" + std::to_string(i) + ".png"));
        }
    }
};

Sheet& sheet() {
    static Sheet instance;
    return instance;
}

Target& target(int kind) {
    static std::unique_ptr<Target> targets[2];
    if (!targets[kind]) {
        targets[kind] = kind == SOFTWARE ? makeSoftwareTarget() : makeOpenGlTarget();
        Target& t = *targets[kind];
        if (t.sdl) {
            std::vector<uint8_t> rgba = makeSheetPixels();
            std::vector<uint8_t> argb(rgba.size());
            SDL_ConvertPixels(SHEET_SIZE, SHEET_SIZE, SDL_PIXELFORMAT_RGBA32, rgba.data(), SHEET_SIZE * 4,
                              SDL_PIXELFORMAT_ARGB8888, argb.data(), SHEET_SIZE * 4);
            t.rawSheet.reset(SDL_CreateTexture(t.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               SHEET_SIZE, SHEET_SIZE));
            SDL_UpdateTexture(t.rawSheet.get(), nullptr, argb.data(), SHEET_SIZE * 4);
            SDL_SetTextureBlendMode(t.rawSheet.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.rawSheet.get(), SDL_ScaleModeLinear);
        }
    }
    return *targets[kind];
}

/// The ways of one size run in this many interleaved rounds, so that all of them see the same
/// changes of machine load; round 0 before them warms caches, allocators and the CPU's clock up
/// and is left out of the summary.
constexpr int ROUNDS = 7;

/// Milliseconds per frame of one run: wall-clock time and the drawing thread's CPU time.
struct FrameTimes {
    double wall = 0;
    double cpu = 0;
};

/// The last run of each (renderer, sprites, way, round).
std::map<std::tuple<int, int, int, int>, FrameTimes>& results() {
    static std::map<std::tuple<int, int, int, int>, FrameTimes> table;
    return table;
}

/// CPU time of the drawing thread on the software renderer (it draws on the calling thread), of
/// the whole process on OpenGL (llvmpipe draws in threads of its own). CPU time is the work done,
/// whatever else the machine is doing; wall-clock time on a loaded machine is mostly waiting.
double cpuSeconds(int kind) {
    timespec now{};
    clock_gettime(kind == SOFTWARE ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Times the benchmark loop itself (Google Benchmark runs a function several times; the last run,
/// with the final iteration count, is the one kept).
template <class DrawFrame>
void runFrames(benchmark::State& state, int way, DrawFrame drawFrame) {
    drawFrame(); // uploads and first-use costs stay out of the measurement
    auto start = std::chrono::steady_clock::now();
    const int kind = static_cast<int>(state.range(0));
    double cpuStart = cpuSeconds(kind);
    for (auto _ : state) {
        drawFrame();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = cpuSeconds(kind) - cpuStart;
    double frames = static_cast<double>(state.iterations());
    results()[{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), way,
               static_cast<int>(state.range(2))}] = {wall * 1000.0 / frames, cpu * 1000.0 / frames};
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool usable(benchmark::State& state, Target& t) {
    if (!t.sdl) {
        state.SkipWithError(t.problem.c_str());
        return false;
    }
    return true;
}

void BM_SceneGraph(benchmark::State& state) {
    Target& t = target(static_cast<int>(state.range(0)));
    if (!usable(state, t)) {
        return;
    }
    int count = static_cast<int>(state.range(1));
    engine::Director& director = engine::Director::instance();
    director.setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::NoBorder);
    director.setFrameSize({WIDTH, HEIGHT});
    engine::Scene* scene = engine::Scene::create();
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(sheet().texture.get(), count);
    scene->addChild(batch);
    Swarm swarm(count);
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(sheet().frames[swarm.frames[i]].get());
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    director.runWithScene(scene);
    engine::AutoreleasePool::instance().drain();

    runFrames(state, SCENE_GRAPH, [&] {
        swarm.step();
        for (int i = 0; i < count; ++i) {
            sprites[i]->setPosition(swarm.positions[i]);
        }
        director.drawScene(*t.engineRenderer);
    });
    state.counters["quads"] = static_cast<double>(t.engineRenderer->getQuadsDrawnThisFrame());
    director.reset();
}

void BM_RawCopies(benchmark::State& state) {
    Target& t = target(static_cast<int>(state.range(0)));
    if (!usable(state, t)) {
        return;
    }
    int count = static_cast<int>(state.range(1));
    Swarm swarm(count);
    runFrames(state, RAW_COPIES, [&] {
        swarm.step();
        SDL_SetRenderDrawColor(t.sdl, 0, 0, 0, 255);
        SDL_RenderClear(t.sdl);
        for (int i = 0; i < count; ++i) {
            SDL_Rect source = frameRect(swarm.frames[i]);
            SDL_Rect destination{static_cast<int>(swarm.positions[i].x) - FRAME_SIZE / 2,
                                 HEIGHT - static_cast<int>(swarm.positions[i].y) - FRAME_SIZE / 2, FRAME_SIZE,
                                 FRAME_SIZE};
            SDL_RenderCopy(t.sdl, t.rawSheet.get(), &source, &destination);
        }
        t.finishRawFrame();
    });
}

void BM_RawGeometry(benchmark::State& state) {
    Target& t = target(static_cast<int>(state.range(0)));
    if (!usable(state, t)) {
        return;
    }
    int count = static_cast<int>(state.range(1));
    Swarm swarm(count);
    std::vector<SDL_Vertex> vertices(static_cast<size_t>(count) * 4);
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) {
        for (int corner : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(i * 4 + corner);
        }
    }
    runFrames(state, RAW_GEOMETRY, [&] {
        swarm.step();
        SDL_SetRenderDrawColor(t.sdl, 0, 0, 0, 255);
        SDL_RenderClear(t.sdl);
        const float half = FRAME_SIZE / 2.0f;
        for (int i = 0; i < count; ++i) {
            SDL_Rect source = frameRect(swarm.frames[i]);
            float u0 = float(source.x) / SHEET_SIZE;
            float u1 = float(source.x + source.w) / SHEET_SIZE;
            float v0 = float(source.y) / SHEET_SIZE;
            float v1 = float(source.y + source.h) / SHEET_SIZE;
            float x = swarm.positions[i].x;
            float y = HEIGHT - swarm.positions[i].y;
            SDL_Vertex* v = &vertices[static_cast<size_t>(i) * 4];
            v[0] = {{x - half, y + half}, {255, 255, 255, 255}, {u0, v1}};
            v[1] = {{x + half, y + half}, {255, 255, 255, 255}, {u1, v1}};
            v[2] = {{x - half, y - half}, {255, 255, 255, 255}, {u0, v0}};
            v[3] = {{x + half, y - half}, {255, 255, 255, 255}, {u1, v0}};
        }
        SDL_RenderGeometry(t.sdl, t.rawSheet.get(), vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        t.finishRawFrame();
    });
}

void registerAll() {
    struct Benchmark {
        const char* name;
        void (*function)(benchmark::State&);
    };
    const Benchmark ways[] = {
        {"SceneGraph", BM_SceneGraph}, {"RawCopies", BM_RawCopies}, {"RawGeometry", BM_RawGeometry}};
    for (int kind : {SOFTWARE, OPENGL}) {
        for (int count : {1000, 10000, 50000}) {
            // Larger swarms take longer per frame; every run still averages several frames.
            double minSeconds = count <= 1000 ? 0.3 : count <= 10000 ? 0.6 : 1.5;
            for (int round = 0; round <= ROUNDS; ++round) {
                for (const Benchmark& way : ways) {
                    std::string label = std::string(way.name) + "/" + RENDERER_NAMES[kind];
                    benchmark::RegisterBenchmark(label.c_str(), way.function)
                        ->Args({kind, count, round})
                        ->ArgNames({"renderer", "sprites", "round"})
                        ->Unit(benchmark::kMillisecond)
                        ->MinTime(minSeconds)
                        ->UseRealTime();
                }
            }
        }
    }
}

/// CPU milliseconds per frame of one way in one round (see cpuSeconds); negative when not measured.
double millisecondsOf(int kind, int count, int way, int round) {
    auto it = results().find({kind, count, way, round});
    return it == results().end() ? -1 : it->second.cpu;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// The scene graph's frame rate as a share of the faster raw way's, per round and summarised.
void printSummary() {
    std::printf("\n%-9s %8s %12s %12s %14s   %s\n", "renderer", "sprites", "scene graph", "raw copies",
                "raw geometry", "scene graph / faster raw (median of rounds, spread)");
    for (int kind : {SOFTWARE, OPENGL}) {
        for (int count : {1000, 10000, 50000}) {
            std::vector<double> ours;
            std::vector<double> copies;
            std::vector<double> geometry;
            for (int round = 1; round <= ROUNDS; ++round) {
                double o = millisecondsOf(kind, count, SCENE_GRAPH, round);
                double c = millisecondsOf(kind, count, RAW_COPIES, round);
                double g = millisecondsOf(kind, count, RAW_GEOMETRY, round);
                if (o > 0 && c > 0 && g > 0) {
                    ours.push_back(o);
                    copies.push_back(c);
                    geometry.push_back(g);
                }
            }
            if (ours.empty()) {
                std::printf("%-9s %8d   not measured\n", RENDERER_NAMES[kind], count);
                continue;
            }
            // The faster raw way over all rounds is the reference of every round.
            bool copiesFaster = median(copies) <= median(geometry);
            std::vector<double> shares;
            for (size_t i = 0; i < ours.size(); ++i) {
                shares.push_back(100.0 * (copiesFaster ? copies[i] : geometry[i]) / ours[i]);
            }
            double share = median(shares);
            double spread = *std::max_element(shares.begin(), shares.end()) -
                            *std::min_element(shares.begin(), shares.end());
            const char* reference = copiesFaster ? "copies" : "geometry";
            const char* clock = kind == SOFTWARE ? "thread cpu" : "process cpu";
            std::printf("%-9s %8d %9.2f ms %9.2f ms %11.2f ms   %3.0f %% of raw %s, spread %.1f points (%s "
                        "time, %zu rounds)\n",
                        RENDERER_NAMES[kind], count, median(ours), median(copies), median(geometry), share,
                        reference, spread, clock, shares.size());
            std::printf("RESULT {\"renderer\":\"%s\",\"sprites\":%d,\"ours_ms\":%.4f,\"copies_ms\":%.4f,"
                        "\"geometry_ms\":%.4f,\"reference\":\"%s\",\"share_percent\":%.2f,"
                        "\"spread_points\":%.2f,\"rounds\":%zu,\"clock\":\"%s\"}\n",
                        RENDERER_NAMES[kind], count, median(ours), median(copies), median(geometry),
                        reference, share, spread, shares.size(), clock);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
