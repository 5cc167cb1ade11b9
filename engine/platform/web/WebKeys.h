#pragma once

#include "engine/input/KeyCode.h"

#include <string_view>

namespace engine {

/// The engine's key for a browser key event's `code` ("KeyA", "Digit1", "ArrowLeft", "Enter",
/// …): the physical key, so WASD steer on every keyboard layout. Unknown for other codes.
KeyCode keyCodeFromDomCode(std::string_view code);

} // namespace engine
