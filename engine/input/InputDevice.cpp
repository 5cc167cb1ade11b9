/*
 * Holds the expected and the last used device in one program-wide state shared by the static
 * calls.
 */
#include "engine/input/InputDevice.h"

namespace engine {
namespace {

struct Devices {
    InputDevice expected = InputDevice::Touch;
    InputDevice last = InputDevice::Touch;
};

Devices& devices() {
    static Devices state;
    return state;
}

} // namespace

InputDevice LastInputDevice::get() {
    return devices().last;
}

void LastInputDevice::setExpected(InputDevice device) {
    // Replaces a use noted earlier; get returns this device until the next noteUsed.
    devices().expected = device;
    devices().last = device;
}

InputDevice LastInputDevice::getExpected() {
    return devices().expected;
}

void LastInputDevice::noteUsed(InputDevice device) {
    devices().last = device;
}

} // namespace engine
