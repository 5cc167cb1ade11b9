/*
 * Turns an input device into one of three kinds of controls and picks pictures by kind. current()
 * starts from the device used last, titleCall() from the one the platform expects, so the two can
 * disagree.
 */
#include "game/screens/ShownControls.h"

#include "engine/input/InputDevice.h"

namespace {

ShownControls::Kind kindOf(engine::InputDevice device) {
    switch (device) {
    case engine::InputDevice::Mouse:
    case engine::InputDevice::Keyboard:
        return ShownControls::Kind::Keys;
    case engine::InputDevice::Gamepad:
        return ShownControls::Kind::Pad;
    case engine::InputDevice::Touch:
        break;
    }
    // Touch breaks to here, so a value outside the enumerators also counts as Touch.
    return ShownControls::Kind::Touch;
}

} // namespace

ShownControls::Kind ShownControls::current() {
    return kindOf(engine::LastInputDevice::get());
}

std::string ShownControls::firstHelpPage(Kind kind) {
    switch (kind) {
    case Kind::Keys:
        return "help_1_keys.png";
    case Kind::Pad:
        return "help_1_pad.png";
    case Kind::Touch:
        break;
    }
    return "help_1.png";
}

std::string ShownControls::titleCall() {
    // A gamepad is not Touch either, so it gets the keys picture.
    return kindOf(engine::LastInputDevice::getExpected()) == Kind::Touch ? "title_call_tap.png"
                                                                         : "title_call_keys.png";
}
