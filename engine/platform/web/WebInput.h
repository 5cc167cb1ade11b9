#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/FingerIdMap.h"
#include "engine/input/MousePointer.h"
#include "engine/platform/web/GamepadInput.h"

#include <string>

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

namespace engine {

class TouchTracker;
class VirtualSticks;

/// Turns the page's input events into what the game sees, as the desktop does: the mouse works as
/// MousePointer says (the left button is finger 0; where the game lets a stick be aimed, the right
/// button, or the left one away from sticks and buttons, aims it at the pointer), each finger on a
/// touch screen gets a small id from 1 up (several at once, so both sticks work together), keys
/// arrive pressed and released without repeats (WASD and the arrows steer the virtual sticks
/// where they can, else the arrows, Enter and Escape work the menus' focus, MenuFocus), and
/// gamepads steer the sticks and work the menus (GamepadInput). A touch
/// screen's fingers stay fingers: the browser makes no mouse events of them, as the touches'
/// default actions are prevented.
///
/// The canvas must cover the page from its top-left corner: positions are taken in the page's
/// CSS pixels and scaled to the canvas's pixels. Touches on the canvas do not scroll or zoom the
/// page. Browser keys the game does not use (F5, F11, F12 …) keep their usual meaning.
class WebInput {
public:
    /// Listens on `canvasSelector` (touches, mouse presses) and on the window (mouse moves and
    /// releases, keys). `touches` and `sticks` must outlive this object; the listeners are
    /// removed when it is destroyed.
    WebInput(TouchTracker& touches, VirtualSticks& sticks, std::string canvasSelector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// Canvas pixels per CSS pixel (the device pixel ratio, as the platform sized the canvas).
    void setPixelsPerCssPixel(float ratio) { m_pixelsPerCssPixel = ratio; }
    /// Reads the gamepads; the platform calls it once per frame, before the virtual sticks move.
    void pollGamepads();
    /// Lifts every finger (ended, so the game's sticks let go) and lets go of held keys and
    /// gamepad sticks: the page went to the background.
    void releaseAll();

private:
    static int onMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
    static int onTouch(int eventType, const EmscriptenTouchEvent* event, void* self);
    static int onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);

    Vec2 cssToDesign(long x, long y) const;

    TouchTracker& m_touches;
    VirtualSticks& m_sticks;
    std::string m_canvas;
    MousePointer m_mouse;
    FingerIdMap m_fingers;
    GamepadInput m_gamepads;
    float m_pixelsPerCssPixel = 1.0f;
};

} // namespace engine
