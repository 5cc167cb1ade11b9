// The battle simulation's frame, the same code built for this machine and for WebAssembly, so that
// the two are measured alike in one run (web/bench/run): the late battle of the benchmarks (1,000
// bugs of every kind at stage 45, rocks, kills and their effects), each frame simulated without
// drawing. Prints one JSON line: {"bugs": N, "frames": N, "median_ms": …, "p90_ms": …}.
//
//   battle_simulation [--bugs 1000] [--frames 600]
// The WebAssembly build runs under Node.js: node battle_simulation.js --bugs 1000.

#include "bench/support/FrameTimes.h"
#include "bench/support/LateBattle.h"
#include "engine/core/Director.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebServices.h"
#else
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/sdl/SdlServices.h"
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int bugs = 1000;
    int frames = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--bugs") {
            bugs = std::atoi(argv[i + 1]);
        } else if (name == "--frames") {
            frames = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: battle_simulation [--bugs N] [--frames N]\n");
            return 2;
        }
    }
#ifdef __EMSCRIPTEN__
    engine::installWebServices();
#else
    engine::installSdlServices();
    engine::installDesktopServices();
#endif
    engine::Director::instance().setFrameSize({1136, 639});
    FrameTimes times;
    {
        LateBattle battle(LateBattle::Options{.bugs = bugs});
        for (int i = 0; i < frames; ++i) {
            auto start = std::chrono::steady_clock::now();
            battle.frame();
            times.add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::printf("{\"bugs\": %d, \"frames\": %d, \"median_ms\": %.3f, \"p90_ms\": %.3f}\n", bugs, frames,
                times.median(), times.percentile(90));
    return 0;
}
