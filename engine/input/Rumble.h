#pragma once

#include <functional>

namespace engine {

/// A short shake of the gamepad in play, where the gamepad can shake. The platform says how
/// (`setMotor`); without a motor, playing does nothing.
class Rumble {
public:
    /// Shakes with `strength` 0 … 1 for `seconds`.
    using Motor = std::function<void(float strength, float seconds)>;

    static void setMotor(Motor motor);
    static void play(float strength, float seconds);
};

} // namespace engine
