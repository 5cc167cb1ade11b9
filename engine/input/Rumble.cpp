/*
 * Passes shakes on to one motor function shared by the whole program.
 */
#include "engine/input/Rumble.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

Rumble::Motor& motor() {
    static Rumble::Motor installed;
    return installed;
}

} // namespace

void Rumble::setMotor(Motor newMotor) {
    motor() = std::move(newMotor);
}

void Rumble::play(float strength, float seconds) {
    // A strength of 1.5 reaches the motor as 1; zero or negative seconds never do.
    if (motor() && seconds > 0) {
        motor()(std::clamp(strength, 0.0f, 1.0f), seconds);
    }
}

} // namespace engine
