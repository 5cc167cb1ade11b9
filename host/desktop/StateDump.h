#pragma once

#include "engine/data/Json.h"

#include <cstdint>
#include <string>

/// The state of a run at its end, for scripted checks:
///     {"frame": N, "scene": the running scene's node tree (NodeTreeJson), "battle": the battle
///      state or null, "saved": every saved-state value}
class StateDump {
public:
    static engine::Json build(uint64_t frame);
    /// Writes build(frame) to `path`; false (and a log line) when it cannot be written.
    static bool write(const std::string& path, uint64_t frame);
};
