#pragma once

namespace engine {

/// Puts every engine-wide object back as a fresh process has it, so that tests cannot leak state
/// into each other: the director ends its scenes and forgets its view, renderer, frame and design
/// size; the texture, sprite-frame, font and particle caches are emptied; the resource root, the
/// writable folder and the picture density return to their defaults; the key-value store is
/// closed, HTTP requests in flight are cancelled, audio is recorded again, the stick bindings and
/// the random source are dropped, and the autorelease pool is drained.
///
/// What a backend installed (picture codec, font loader, off-screen renderer, storage, HTTP
/// transport) stays. Main thread only; test runners call it before every test.
void resetForTests();

} // namespace engine
