#pragma once

namespace engine {

/// Makes the desktop's libraries the engine's saved-state storage and HTTP transport: the
/// key-value store keeps a SQLite file, and requests run through libcurl on a worker thread.
/// Call it once at start, before the store or the HTTP client is used.
void installDesktopServices();

} // namespace engine
