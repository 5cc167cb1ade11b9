/*
 * Passes the page's mouse, touch, keyboard and gamepad input on to the engine's input classes. The
 * browser calls the static callbacks, which get their object back through the `self` pointer, turn
 * positions into design coordinates and return whether the browser's default action is to be
 * prevented. Gamepads raise no callback here and are sampled by polling. Touches go through a map
 * from the browser's identifiers to the small ids the tracker works with, so the map and the
 * tracker have to be emptied together when input is released.
 */
#include "engine/platform/web/WebInput.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/ui/MenuFocus.h"

#include <emscripten/html5.h>
#include <string_view>
#include <vector>

namespace engine {
namespace {

/// The DOM's numbers of the mouse buttons.
constexpr int LEFT_BUTTON = 0, RIGHT_BUTTON = 2;
/// The standard layout's stick axes and buttons.
constexpr int AXIS_LEFT_X = 0, AXIS_LEFT_Y = 1, AXIS_RIGHT_X = 2, AXIS_RIGHT_Y = 3;
constexpr int BUTTON_A = 0, BUTTON_B = 1, BUTTON_START = 9;
constexpr int DPAD_UP = 12, DPAD_DOWN = 13, DPAD_LEFT = 14, DPAD_RIGHT = 15;

// Turns a browser gamepad state into the engine's sample. A pad in another layout still reports
// that it is connected, but its sticks and buttons keep their default values.
GamepadSample sampleOf(const EmscriptenGamepadEvent& pad) {
    GamepadSample sample;
    sample.connected = pad.connected;
    // The counts are checked against the highest index read below: axis 3 needs at least 4 axes,
    // button 9 at least 10 buttons.
    sample.standardLayout = std::string_view(pad.mapping) == "standard" && pad.numAxes > AXIS_RIGHT_Y &&
                            pad.numButtons > BUTTON_START;
    if (!sample.standardLayout) {
        return sample;
    }
    sample.leftStick = {static_cast<float>(pad.axis[AXIS_LEFT_X]), static_cast<float>(pad.axis[AXIS_LEFT_Y])};
    sample.rightStick = {static_cast<float>(pad.axis[AXIS_RIGHT_X]),
                         static_cast<float>(pad.axis[AXIS_RIGHT_Y])};
    sample.buttonA = pad.digitalButton[BUTTON_A];
    sample.buttonB = pad.digitalButton[BUTTON_B];
    sample.buttonStart = pad.digitalButton[BUTTON_START];
    // Some pads in the standard layout have no d-pad.
    if (pad.numButtons > DPAD_RIGHT) {
        // Index 15 exists only with 16 buttons or more; a pad with 10 to 15 leaves the four
        // directions at their defaults.
        sample.dpadUp = pad.digitalButton[DPAD_UP];
        sample.dpadDown = pad.digitalButton[DPAD_DOWN];
        sample.dpadLeft = pad.digitalButton[DPAD_LEFT];
        sample.dpadRight = pad.digitalButton[DPAD_RIGHT];
    }
    return sample;
}

// Buttons other than left and right, such as the DOM's middle button 1, become `Other`.
MouseButton mouseButton(unsigned short button) {
    switch (button) {
    case LEFT_BUTTON:
        return MouseButton::Left;
    case RIGHT_BUTTON:
        return MouseButton::Right;
    default:
        return MouseButton::Other;
    }
}

} // namespace

WebInput::WebInput(TouchTracker& touches, VirtualSticks& sticks, std::string canvasSelector)
    : m_touches(touches), m_sticks(sticks), m_canvas(std::move(canvasSelector)), m_mouse(touches, sticks),
      m_gamepads(touches, sticks) {
    const char* canvas = m_canvas.c_str();
    // `this` is handed over as the user pointer of each callback, so the object must stay at its
    // address until the destructor has removed them.
    emscripten_set_mousedown_callback(canvas, this, true, onMouse);
    // Moves and releases are heard on the window, so a drag that leaves the canvas is still
    // followed and its release is not missed.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
    emscripten_set_touchstart_callback(canvas, this, true, onTouch);
    emscripten_set_touchmove_callback(canvas, this, true, onTouch);
    emscripten_set_touchend_callback(canvas, this, true, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
}

// A null callback removes the listener. The targets must match those of the constructor, or an
// event could still reach the destroyed object.
WebInput::~WebInput() {
    const char* canvas = m_canvas.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

// Scales CSS pixels to canvas pixels before the Director converts them: with a ratio of 2, the CSS
// point (100, 50) is canvas pixel (200, 100).
Vec2 WebInput::cssToDesign(long x, long y) const {
    return Director::instance().convertToDesign(
        {static_cast<float>(x) * m_pixelsPerCssPixel, static_cast<float>(y) * m_pixelsPerCssPixel});
}

int WebInput::onMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    Vec2 point = input.cssToDesign(event->clientX, event->clientY);
    // Read before the event is handled, because a release may end the very press that decides
    // whether the browser's action is prevented.
    bool held = input.m_touches.isDown(MousePointer::MOUSE_FINGER) || input.m_mouse.isAiming();
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        MenuFocus::instance().clear();
        input.m_mouse.press(mouseButton(event->button), point);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input.m_mouse.move(point);
        // Moves over the rest of the page are the page's.
        return held;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        input.m_mouse.release(mouseButton(event->button), point);
        return held;
    default:
        return false;
    }
}

int WebInput::onTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& finger = event->touches[i];
        // The list also holds fingers that rest unchanged while another one moves; only the
        // changed ones are news.
        if (!finger.isChanged) {
            continue;
        }
        Vec2 point = input.cssToDesign(finger.clientX, finger.clientY);
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
            LastInputDevice::noteUsed(InputDevice::Touch);
            MenuFocus::instance().clear();
            int id = input.m_fingers.acquire(finger.identifier);
            // A finger the tracker already holds down is not begun a second time.
            if (!input.m_touches.isDown(id)) {
                input.m_touches.handle(TouchPhase::Began, id, point);
            }
            continue;
        }
        std::optional<int> id = input.m_fingers.find(finger.identifier);
        // A finger without an id is ignored, for example one still on the screen after
        // `releaseAll` cleared the map; it counts again from its next touch start.
        if (!id) {
            continue;
        }
        bool lifted = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        // The tracker may have let go of this id already. The phase is then not sent, but a lifted
        // finger's id is still given back below.
        if (input.m_touches.isDown(*id)) {
            TouchPhase phase = eventType == EMSCRIPTEN_EVENT_TOUCHMOVE  ? TouchPhase::Moved
                               : eventType == EMSCRIPTEN_EVENT_TOUCHEND ? TouchPhase::Ended
                                                                        : TouchPhase::Cancelled;
            input.m_touches.handle(phase, *id, point);
        }
        if (lifted) {
            input.m_fingers.release(finger.identifier);
        }
    }
    // No scrolling, zooming or mouse events made from the touches.
    return true;
}

int WebInput::onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    KeyCode key = keyCodeFromDomCode(event->code);
    // Returning false leaves these keys to the browser.
    if (key == KeyCode::Unknown || key == KeyCode::F11) {
        return false;
    }
    // Repeats are not passed on, yet they reach the return below, so a held arrow key does not
    // scroll the page either.
    if (!event->repeat) {
        bool pressed = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
        if (pressed) {
            LastInputDevice::noteUsed(InputDevice::Keyboard);
        }
        // The sticks are asked first, then the menu focus, and the dispatcher gets only what both
        // declined, so one key press has one effect.
        if (!input.m_sticks.handleKey(key, pressed) &&
            !MenuFocus::instance().handleKey(key, pressed, input.m_touches)) {
            Director::instance().getEventDispatcher().dispatchKey(key, pressed);
        }
    }
    // The arrows and the space bar would scroll the page, Tab would move the focus; shortcuts
    // such as Ctrl+R stay the browser's.
    return !(event->ctrlKey || event->metaKey || event->altKey);
}

void WebInput::pollGamepads() {
    // Sampling takes the snapshot that the calls below read, so it has to come first. When it
    // fails, the gamepads keep the state of the last update.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    std::vector<GamepadSample> pads;
    int count = emscripten_get_num_gamepads();
    for (int slot = 0; slot < count; ++slot) {
        EmscriptenGamepadEvent pad{};
        // A slot that cannot be read still adds a default sample, so that the index in `pads`
        // stays the browser's slot number: with pads in slots 0 and 2 only, the third entry is
        // still slot 2.
        pads.push_back(emscripten_get_gamepad_status(slot, &pad) == EMSCRIPTEN_RESULT_SUCCESS
                           ? sampleOf(pad)
                           : GamepadSample{});
    }
    m_gamepads.update(pads);
}

// The mouse, gamepads and sticks let go first; then the tracker ends whatever touches are still
// down, and the ids are forgotten last.
void WebInput::releaseAll() {
    m_mouse.releaseAll();
    m_gamepads.releaseAll();
    m_sticks.releaseAll(m_touches);
    m_touches.liftAll(TouchPhase::Ended);
    m_fingers.clear();
}

} // namespace engine
