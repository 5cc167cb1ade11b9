#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"

#include <set>
#include <vector>

namespace engine {

class Button;
class Node;
class TouchTracker;

/// Lets keys and gamepads work the buttons on screen, so that the game still sees only touches.
/// A focus moves between the buttons a finger could press now (above the top-most modal layer,
/// shown, enabled, inside the visible area; a button scrolled out of its list scrolls back in
/// when the focus reaches it), a ring around the button shows it, and pressing taps the focused
/// button with a virtual finger (FINGER_ID) on its centre. Going back taps the reachable button
/// that its screen marked as the back button (Button::setBackButton).
///
/// The focus appears with the first move, on the button nearest the middle of the screen.
/// Pressing with no focus shown presses that button at once when a modal layer (a pop-up) is up,
/// and only shows the focus otherwise, so that a stray press on a full screen never fires a
/// button the player did not see chosen.
class MenuFocus {
public:
    static constexpr int FINGER_ID = 200;

    static MenuFocus& instance();

    /// The buttons a finger could press now, top-most first.
    std::vector<Button*> findButtons() const;
    /// Moves the focus to the nearest button in `direction` (x right, y up), or shows it. False
    /// when there is no button to work.
    bool move(Vec2 direction);
    /// Taps the focused button (see the class comment without a focus). False without buttons.
    bool press(TouchTracker& touches);
    /// Taps the reachable back button; false when there is none.
    bool back(TouchTracker& touches);
    /// Keys as the platforms deliver them: the arrows move, Enter and Space press, Escape and
    /// Back go back. True when the key worked a button (its release is then taken too); false
    /// leaves it to the game.
    bool handleKey(KeyCode key, bool pressed, TouchTracker& touches);
    /// Hides the focus (the player touched or clicked).
    void clear();
    Button* getFocused() const { return m_focused.get(); }
    /// Once a frame: forgets a focus that can no longer be pressed and keeps the ring on it.
    void update();

private:
    MenuFocus() = default;
    void focus(Button* button);
    Button* findDefault(const std::vector<Button*>& buttons) const;
    bool isReachable(const Button* button) const;
    void showRing();
    void removeRing();

    RefPtr<Button> m_focused;
    RefPtr<Node> m_ring;
    /// Keys whose press worked a button, so that their release does too.
    std::set<KeyCode> m_takenKeys;
};

} // namespace engine
