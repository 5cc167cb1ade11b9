// Full frames of a late battle in a real window: the simulation of one frame, then drawing and
// presenting it, with SDL's software renderer or with OpenGL (run under `xvfb-run -a` where
// there is no display). One run prints one JSON line with the median and 90th percentile of the
// frame times, for bench/run to put in its table.
//
//   battle_frame --renderer software|opengl|offscreen [--size 1136x639] [--bugs 1000] [--frames 600]
//                [--screenshot FILE] [--screenshots PREFIX] [--draw-only]
//
// --screenshot writes the first measured frame as a PNG (read back before it is presented), for
// comparing pictures before and after a change of the draw path; --screenshots writes every 60th
// frame as PREFIX-FRAME.png (those frames are left out of the figures). --draw-only stops the battle
// after its warm-up and draws that one frame again and again: the same work every frame, for
// instruction counts of the draw path (valgrind --tool=callgrind
// --toggle-collect='engine::Director::drawScene*').

#include "bench/support/FrameTimes.h"
#include "bench/support/LateBattle.h"
#include "engine/core/Director.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlServices.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>

namespace {

struct Arguments {
    std::string renderer = "software";
    int width = 1136;
    int height = 639;
    int bugs = 1000;
    int frames = 600;
    std::string screenshot;
    std::string screenshots;
    bool drawOnly = false;
};

bool parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--draw-only") {
            out.drawOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        std::string value = argv[++i];
        if (name == "--renderer" && (value == "software" || value == "opengl" || value == "offscreen")) {
            out.renderer = value;
        } else if (name == "--size" && std::sscanf(value.c_str(), "%dx%d", &out.width, &out.height) == 2) {
        } else if (name == "--bugs") {
            out.bugs = std::atoi(value.c_str());
        } else if (name == "--frames") {
            out.frames = std::atoi(value.c_str());
        } else if (name == "--screenshot") {
            out.screenshot = value;
        } else if (name == "--screenshots") {
            out.screenshots = value;
        } else {
            return false;
        }
    }
    return out.width > 0 && out.height > 0 && out.bugs > 0 && out.frames > 0;
}

/// Draws the running scene as Director::drawScene does, but reads the picture back before it is
/// presented (a window's picture is undefined afterwards).
bool drawToPng(engine::SdlRenderer& renderer, const std::string& path) {
    engine::Director& director = engine::Director::instance();
    renderer.setDesignToPixelTransform(director.getDesignToPixelTransform());
    renderer.setGlobalOpacity(1.0f);
    renderer.beginFrame({0, 0, 0, 255});
    director.getRunningScene()->visit(renderer, engine::AffineTransform::identity());
    bool saved = renderer.readPixels().savePng(path);
    renderer.endFrame();
    return saved;
}

/// CPU time of the whole process (every thread: llvmpipe draws in threads of its own) in ms.
double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    engine::installSdlServices();
    engine::installDesktopServices();
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "usage: battle_frame --renderer software|opengl|offscreen [--size WxH] [--bugs N] "
                     "[--frames N] [--screenshot FILE] [--screenshots PREFIX] [--draw-only]\n");
        return 2;
    }
    // "offscreen" draws with SDL's software renderer into memory: no window, nothing presented,
    // only the draw path (the figure callgrind counts best).
    std::unique_ptr<engine::SdlOffscreenRenderer> offscreen;
    std::unique_ptr<engine::SdlWindow> window;
    engine::SdlRenderer* renderer = nullptr;
    engine::Director& director = engine::Director::instance();
    if (arguments.renderer == "offscreen") {
        offscreen = engine::SdlOffscreenRenderer::create(arguments.width, arguments.height);
        renderer = offscreen ? &offscreen->getRenderer() : nullptr;
        director.setFrameSize({static_cast<float>(arguments.width), static_cast<float>(arguments.height)});
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "battle_frame: no display: %s\n", SDL_GetError());
            return 1;
        }
        bool software = arguments.renderer == "software";
        if (!software) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        }
        window = engine::SdlWindow::open("battle_frame", arguments.width, arguments.height, software, false,
                                         false);
        if (window && window->getRenderer().getBackendName() == arguments.renderer) {
            renderer = &window->getRenderer();
            director.setFrameSize(window->getDrawableSize());
        }
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "battle_frame: no %s renderer\n", arguments.renderer.c_str());
        return 1;
    }

    {
        // The battle warms up without drawing; from then on each frame is simulated, drawn and
        // presented, and the two parts are timed apart.
        LateBattle battle(LateBattle::Options{.bugs = arguments.bugs});
        if (!arguments.screenshot.empty() && !drawToPng(*renderer, arguments.screenshot)) {
            std::fprintf(stderr, "battle_frame: cannot write %s\n", arguments.screenshot.c_str());
            return 1;
        }
        director.drawScene(*renderer); // first-use costs (texture uploads) stay out of the figures
        FrameTimes simulation;
        FrameTimes drawing;
        FrameTimes frames;
        size_t quads = 0;
        int measured = 0;
        double cpuStart = processCpuMilliseconds();
        for (int i = 0; i < arguments.frames; ++i) {
            auto start = std::chrono::steady_clock::now();
            if (!arguments.drawOnly) {
                battle.frame();
            }
            double simulated = millisecondsSince(start);
            if (!arguments.screenshots.empty() && i % 60 == 0) {
                std::string path = arguments.screenshots + "-" + std::to_string(i) + ".png";
                if (!drawToPng(*renderer, path)) {
                    std::fprintf(stderr, "battle_frame: cannot write %s\n", path.c_str());
                    return 1;
                }
                continue;
            }
            auto drawStart = std::chrono::steady_clock::now();
            director.drawScene(*renderer);
            double drawn = millisecondsSince(drawStart);
            simulation.add(simulated);
            drawing.add(drawn);
            frames.add(simulated + drawn);
            quads += renderer->getQuadsDrawnThisFrame();
            ++measured;
        }
        double cpuPerFrame = (processCpuMilliseconds() - cpuStart) / std::max(measured, 1);
        std::printf("{\"renderer\":\"%s\",\"width\":%d,\"height\":%d,\"bugs\":%d,\"living\":%d,\"kills\":%d,"
                    "\"frames\":%d,\"quads\":%zu,\"frame_ms\":%.3f,\"frame_p90_ms\":%.3f,"
                    "\"simulation_ms\":%.3f,\"drawing_ms\":%.3f,\"cpu_ms\":%.3f,\"fps\":%.1f}\n",
                    arguments.renderer.c_str(), arguments.width, arguments.height, arguments.bugs,
                    battle.livingBugs(), battle.kills(), arguments.frames,
                    quads / static_cast<size_t>(std::max(measured, 1)), frames.median(),
                    frames.percentile(90), simulation.median(), drawing.median(), cpuPerFrame,
                    1000.0 / frames.median());
    }
    window.reset();
    offscreen.reset();
    SDL_Quit();
    return 0;
}
