#pragma once

namespace engine {

/// Makes the browser the engine's provider of services: pictures decoded by stb_image, system-font
/// labels rasterised by stb_truetype, the saved state in the page's durable storage (in memory for
/// this visit, with a log line, when the browser gives none), requests through the browser's
/// fetch, and compressed map layers unpacked by pako. Call it once at start, before anything is
/// loaded, saved or sent. Audio is chosen apart (WebAudioBackend); the canvas is WebPlatform's.
void installWebServices();

} // namespace engine
