#pragma once

namespace engine {

/// Makes the desktop's libraries the engine's saved-state storage, HTTP transport and inflater:
/// the key-value store keeps a SQLite file, requests run through libcurl on a worker thread, and
/// zlib unpacks compressed map layers. Call it once at start, before any of them is used.
void installDesktopServices();

} // namespace engine
