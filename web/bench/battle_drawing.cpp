// Full frames of the late battle in the browser, for the web figures (web/bench/run): each frame is
// simulated, then drawn by the WebGL renderer and finished (one pixel read back, which waits for
// the drawing to be done), as the desktop's
// battle_frame simulates, draws and presents in an SDL window. Opened as battle.html in a page
// 1136 × 639 pixels large; prints one JSON line and leaves it in window.zerbResult.
//   battle.html?bugs=1000&frames=600

#include "bench/support/FrameTimes.h"
#include "bench/support/LateBattle.h"
#include "engine/core/Director.h"
#include "engine/platform/web/WebGLRenderer.h"
#include "engine/platform/web/WebServices.h"

#include <GLES2/gl2.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Waits until the drawing is done: reading a pixel back cannot return before.
void finishDrawing() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

EM_JS(void, publishResult, (const char* json), { window.zerbResult = JSON.parse(UTF8ToString(json)); });

} // namespace

int main(int argc, char** argv) {
    int bugs = argc > 1 ? std::atoi(argv[1]) : 1000;
    int frameCount = argc > 2 ? std::atoi(argv[2]) : 600;
    engine::installWebServices();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.antialias = false;
    int context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::printf("{\"error\": \"no WebGL\"}\n");
        return 1;
    }
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    engine::WebGLRenderer renderer;
    renderer.setOutputSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Director& director = engine::Director::instance();
    director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});

    LateBattle battle(LateBattle::Options{.bugs = bugs});
    // First-use costs (texture uploads) stay out of the figures.
    director.drawScene(renderer);
    finishDrawing();
    FrameTimes simulation;
    FrameTimes drawing;
    FrameTimes frames;
    for (int i = 0; i < frameCount; ++i) {
        auto start = std::chrono::steady_clock::now();
        battle.frame();
        double simulated = millisecondsSince(start);
        auto drawStart = std::chrono::steady_clock::now();
        director.drawScene(renderer);
        finishDrawing();
        double drawn = millisecondsSince(drawStart);
        simulation.add(simulated);
        drawing.add(drawn);
        frames.add(simulated + drawn);
    }
    char json[512];
    std::snprintf(json, sizeof json,
                  "{\"renderer\":\"webgl\",\"width\":%d,\"height\":%d,\"bugs\":%d,\"frames\":%d,"
                  "\"frame_ms\":%.3f,\"frame_p90_ms\":%.3f,\"simulation_ms\":%.3f,\"drawing_ms\":%.3f,"
                  "\"fps\":%.1f}",
                  width, height, bugs, frameCount, frames.median(), frames.percentile(90),
                  simulation.median(), drawing.median(), 1000.0 / frames.median());
    std::printf("%s\n", json);
    publishResult(json);
    return 0;
}
