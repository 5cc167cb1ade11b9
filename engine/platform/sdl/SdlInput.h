#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/FingerIdMap.h"
#include "engine/input/MousePointer.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/ui/GamepadControls.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace engine {

class TouchTracker;
class VirtualSticks;

/// Turns SDL's input events into what the game sees: touches, keys and virtual-stick fingers.
///
/// The mouse works as MousePointer says: the left button is finger 0, and where the game lets a
/// stick be aimed, the right button (or the left one away from sticks and buttons) aims it at
/// the pointer. SDL's mouse events made from touches are ignored (the screen's own finger events
/// arrive instead); touch-screen fingers get ids from 1 up. Keys arrive pressed and released
/// without repeats; keys bound to a virtual stick steer it instead, and the arrows, Enter, Space
/// and Escape work the buttons on screen (MenuFocus) where there are any. Of the gamepads,
/// plugged in at any time, the first connected plays, as GamepadControls says, and shakes when the
/// game asks (Rumble). A touch or a click hides the keys' focus. Every finger put down, key pressed,
/// mouse button or gamepad push tells LastInputDevice which device the player uses. Points are converted with
/// the director's current design-to-pixel mapping.
class SdlInput {
public:
    /// `touches` and `sticks` must outlive this object.
    SdlInput(TouchTracker& touches, VirtualSticks& sticks);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// The window's size in mouse units and its drawable size in pixels; mouse positions are
    /// scaled from the one to the other. Until set, both are taken as equal.
    void setWindowGeometry(Size windowSize, Size drawableSize);

    /// Handles mouse, finger, keyboard and game-controller events (also controllers plugged in or
    /// out); returns false for every other event, which it leaves alone.
    bool handleEvent(const SDL_Event& event);
    /// Lifts every finger (ended, so the game's sticks let go) and forgets held keys and stick
    /// input: the window lost the focus.
    void releaseAll();

    size_t getControllerCount() const { return m_controllers.size(); }

private:
    struct Controller {
        SdlGameControllerHandle handle;
        int32_t id = -1;
        Vec2 left;
        Vec2 right;
    };

    /// The first connected pad that is still there; nullptr without one.
    Controller* controllerInPlay();
    void rumble(float strength, float seconds);

    Vec2 windowToDesign(float x, float y) const;
    Vec2 normalisedToDesign(float x, float y) const;
    void handleKey(const SDL_Event& event);
    void handleControllerAxis(const SDL_Event& event);
    void handleControllerButton(const SDL_Event& event);
    void openController(int deviceIndex);
    void closeController(int32_t instanceId);

    TouchTracker& m_touches;
    VirtualSticks& m_sticks;
    MousePointer m_mouse;
    FingerIdMap m_fingers;
    Size m_windowSize;
    Size m_drawableSize;
    GamepadControls m_gamepad;
    /// In the order they were connected: the first one plays.
    std::vector<Controller> m_controllers;
};

} // namespace engine
