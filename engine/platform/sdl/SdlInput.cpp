/*
 * Routes SDL events to touches, keys and gamepad controls. Mouse and finger positions are
 * converted to design coordinates before they reach the mouse pointer or the touch tracker. A key
 * is offered to the virtual sticks, then to the menu focus, and goes to the event dispatcher only
 * if both decline it. Controllers stay in the order they were connected, and the front one alone
 * feeds the gamepad controls and receives rumble, so removing it hands play to the next in line.
 */
#include "engine/platform/sdl/SdlInput.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Rumble.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualSticks.h"
#include "engine/ui/MenuFocus.h"

#include <SDL.h>
#include <algorithm>

namespace engine {
namespace {

// Letters and digits are mapped by their distance from the first one, so KeyCode must keep A to Z
// and Num0 to Num9 in unbroken order: SDLK_c lies 2 after SDLK_a and becomes A + 2. Left and right
// modifiers share one code, as do the two Enter keys.
KeyCode keyCodeFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    switch (key) {
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyCode::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyCode::Alt;
    default:
        return KeyCode::Unknown;
    }
}

MouseButton mouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return MouseButton::Other;
    }
}

// The raw range is lopsided, so each half is divided by its own limit: 32767 gives exactly 1 and
// -32768 exactly -1.
float axisValue(Sint16 raw) {
    return raw >= 0 ? raw / 32767.0f : raw / 32768.0f;
}

} // namespace

SdlInput::SdlInput(TouchTracker& touches, VirtualSticks& sticks)
    : m_touches(touches), m_sticks(sticks), m_mouse(touches, sticks), m_gamepad(touches, sticks) {
    // The callback captures this object, so the destructor must replace it with an empty one
    // before the object is gone.
    Rumble::setMotor([this](float strength, float seconds) { rumble(strength, seconds); });
}

SdlInput::~SdlInput() {
    Rumble::setMotor({});
}

void SdlInput::setWindowGeometry(Size windowSize, Size drawableSize) {
    m_windowSize = windowSize;
    m_drawableSize = drawableSize;
}

// Mouse events come in window units, which differ from pixels on high-density screens: with a
// window 800 wide and a drawable 1600 wide, x = 100 becomes pixel 200. A window size of 0 leaves
// the position unscaled instead of dividing by it.
Vec2 SdlInput::windowToDesign(float x, float y) const {
    float scaleX = m_windowSize.width > 0 ? m_drawableSize.width / m_windowSize.width : 1.0f;
    float scaleY = m_windowSize.height > 0 ? m_drawableSize.height / m_windowSize.height : 1.0f;
    return Director::instance().convertToDesign({x * scaleX, y * scaleY});
}

// SDL gives finger positions as fractions of the window, so they are multiplied by the size in
// pixels: 0.25 of a width of 1600 is 400. Before the geometry is set, the director's frame size
// stands in.
Vec2 SdlInput::normalisedToDesign(float x, float y) const {
    Size frame = m_drawableSize.width > 0 ? m_drawableSize : Director::instance().getFrameSize();
    return Director::instance().convertToDesign({x * frame.width, y * frame.height});
}

bool SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            MenuFocus::instance().clear();
            m_mouse.press(mouseButton(event.button.button), windowToDesign(event.button.x, event.button.y));
        }
        // Also true for a skipped event made from a touch: the event counts as handled, and the
        // caller need not look at it.
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            m_mouse.move(windowToDesign(event.motion.x, event.motion.y));
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            m_mouse.release(mouseButton(event.button.button), windowToDesign(event.button.x, event.button.y));
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case: SDL can also make finger events from the mouse, and those clicks
        // already arrive through m_mouse.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return true;
        }
        Vec2 point = normalisedToDesign(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) {
            LastInputDevice::noteUsed(InputDevice::Touch);
            MenuFocus::instance().clear();
            int id = m_fingers.acquire(event.tfinger.fingerId);
            // A finger that the tracker already holds does not begin a second time.
            if (!m_touches.isDown(id)) {
                m_touches.handle(TouchPhase::Began, id, point);
            }
        } else if (std::optional<int> id = m_fingers.find(event.tfinger.fingerId)) {
            // The tracker may have lifted this finger in the meantime; a move or an end is passed
            // on only while it is down there.
            if (m_touches.isDown(*id)) {
                m_touches.handle(event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, *id,
                                 point);
            }
            // Outside the check above, so that the id becomes free even when the tracker no longer
            // holds the finger.
            if (event.type == SDL_FINGERUP) {
                m_fingers.release(event.tfinger.fingerId);
            }
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        handleControllerAxis(event);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handleControllerButton(event);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        openController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(event.cdevice.which);
        return true;
    default:
        return false;
    }
}

void SdlInput::handleKey(const SDL_Event& event) {
    if (event.key.repeat != 0) {
        return;
    }
    bool pressed = event.type == SDL_KEYDOWN;
    if (pressed) {
        LastInputDevice::noteUsed(InputDevice::Keyboard);
    }
    KeyCode key = keyCodeFromSdl(event.key.keysym.sym);
    // The order decides who gets a key: each handler is asked only if the one before declined.
    // Releases take the same way as presses.
    if (!m_sticks.handleKey(key, pressed) && !MenuFocus::instance().handleKey(key, pressed, m_touches)) {
        Director::instance().getEventDispatcher().dispatchKey(key, pressed);
    }
}

// The pointer is into m_controllers and goes stale when a pad is added or removed, so it is
// fetched anew for each use and not kept.
SdlInput::Controller* SdlInput::controllerInPlay() {
    return m_controllers.empty() ? nullptr : &m_controllers.front();
}

void SdlInput::handleControllerAxis(const SDL_Event& event) {
    Controller* controller = controllerInPlay();
    if (controller == nullptr || controller->id != event.caxis.which) {
        return; // only the first pad connected plays
    }
    // SDL's y axes grow downwards; the sticks' grow upwards.
    float value = axisValue(event.caxis.value);
    // SDL reports one axis per event, while setStick takes both. The other axis is therefore
    // remembered in the controller: with left.x at 0.5, a raw y of -32768 becomes +1 and the stick
    // is set to (0.5, 1). Other axes, such as the triggers, are ignored.
    switch (event.caxis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        controller->left.x = value;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        controller->left.y = -value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        controller->right.x = value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        controller->right.y = -value;
        break;
    default:
        return;
    }
    bool left =
        event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
    m_gamepad.setStick(left ? PadStick::Left : PadStick::Right, left ? controller->left : controller->right);
}

void SdlInput::handleControllerButton(const SDL_Event& event) {
    Controller* controller = controllerInPlay();
    if (controller == nullptr || controller->id != event.cbutton.which) {
        return;
    }
    std::optional<PadButton> button;
    switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
        button = PadButton::A;
        break;
    case SDL_CONTROLLER_BUTTON_B:
        button = PadButton::B;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        button = PadButton::Start;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        button = PadButton::Up;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        button = PadButton::Down;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        button = PadButton::Left;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        button = PadButton::Right;
        break;
    default:
        return;
    }
    // The button is set here in every case, as the default branch has already returned.
    m_gamepad.setButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
}

void SdlInput::openController(int deviceIndex) {
    // The event for an added pad carries a device index, whereas later events carry an instance
    // id, so the id is read from the opened pad. Opening a pad twice only raises SDL's reference
    // count: dropping this handle at the early return below leaves the one in m_controllers open.
    SdlGameControllerHandle handle(SDL_GameControllerOpen(deviceIndex));
    if (!handle) {
        log::warn("input", "cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle.get()));
    for (const Controller& open : m_controllers) {
        if (open.id == id) {
            return; // Already open: SDL reports controllers present at start-up once more.
        }
    }
    // Logged before the push, while an empty list still means that this pad is the first, and
    // before the handle is moved away.
    log::info("input", "game controller connected: %s%s", SDL_GameControllerName(handle.get()),
              m_controllers.empty() ? " (it plays)" : " (the first one plays)");
    m_controllers.push_back(Controller{std::move(handle), id, {}, {}});
}

void SdlInput::closeController(int32_t instanceId) {
    auto gone =
        std::find_if(m_controllers.begin(), m_controllers.end(),
                     [instanceId](const Controller& controller) { return controller.id == instanceId; });
    if (gone == m_controllers.end()) {
        return;
    }
    // Determined before the erase, which invalidates the iterator and moves the next pad to the
    // front.
    bool wasPlaying = gone == m_controllers.begin();
    m_controllers.erase(gone);
    if (!wasPlaying) {
        log::info("input", "a game controller not in play was disconnected");
        return;
    }
    // The lost pad sends no more releases, so whatever it held is let go here. The next pad starts
    // with its sticks at rest, since its axis events were dropped while it waited.
    m_gamepad.releaseAll();
    if (Controller* next = controllerInPlay()) {
        log::info("input", "game controller disconnected; %s plays now",
                  SDL_GameControllerName(next->handle.get()));
    } else {
        log::info("input", "game controller disconnected");
    }
}

void SdlInput::rumble(float strength, float seconds) {
    Controller* controller = controllerInPlay();
    if (controller == nullptr) {
        return;
    }
    // Strengths from 0 to 1 span the motor's 16-bit range: 0.5 gives 32767, the same for both
    // motors. Seconds become milliseconds, so 0.25 is 250.
    auto motor = static_cast<Uint16>(strength * 0xFFFF);
    // Pads that cannot shake say so; that is no fault of the game's.
    SDL_GameControllerRumble(controller->handle.get(), motor, motor, static_cast<Uint32>(seconds * 1000));
}

void SdlInput::releaseAll() {
    m_mouse.releaseAll();
    m_sticks.releaseAll(m_touches);
    m_touches.liftAll(TouchPhase::Ended);
    // Once the ids are forgotten, moves and lifts of a finger still on the screen find no id and
    // are ignored until it is put down again.
    m_fingers.clear();
    // Without this reset, the next event for one axis would bring back the old value of the other.
    for (Controller& controller : m_controllers) {
        controller.left = {};
        controller.right = {};
    }
    m_gamepad.releaseAll();
}

} // namespace engine
