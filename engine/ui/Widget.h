#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class ScrollView;

/// What happened to a touch on a widget. A tap is Began, any Moved, then Ended when the finger
/// was lifted inside the widget, or Cancelled when it was lifted outside (or the touch was
/// cancelled, or a scroll view took it over).
enum class TouchEventType { Began, Moved, Ended, Cancelled };

/// Where a widget's picture comes from: a frame of the sprite-frame cache, or a picture file.
enum class TextureSource { Frame, File };

/// The base of touchable UI nodes (buttons, scroll views).
///
/// While touch is enabled, the widget listens to touches one by one with scene-graph priority
/// (the widget drawn on top is asked first) and swallows those it claims. It claims a touch that
/// begins on it while it is enabled and visible with all its ancestors; "on it" means inside its
/// content rectangle (after its and its ancestors' transforms) and inside the view of every
/// clipping ancestor (a scroll view), so that a scrolled-out child cannot be touched. The touch
/// callback receives the widget and each event.
///
/// Inside a scroll view, a widget hands its touch's moves to the nearest scroll-view ancestor:
/// once the finger has dragged further than a few points along the scrolling direction, the
/// scroll view takes the touch over and the widget's press ends as Cancelled.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    Widget();
    ~Widget() override;

    /// Replaces the touch callback (an empty function removes it). The callback may remove the
    /// widget from the scene; the widget stays alive until the callback returns.
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }

    /// A disabled widget claims no touch; a press in progress ends as Cancelled when released.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// Whether the widget listens to touches at all (buttons and scroll views: on by default).
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// True while a touch that began on the widget is held inside it.
    bool isHighlighted() const { return m_highlighted; }

    /// True when this widget and all its ancestors are visible.
    bool isVisibleInTree() const;
    /// True when `worldPoint` (design points) lies on the widget (see the class comment).
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Clipping widgets (scroll views) hide their children outside their own rectangle.
    virtual bool isClippingChildren() const { return false; }

    void onEnter() override;
    void onExit() override;

protected:
    /// Touch handlers; the defaults implement the tap described in the class comment.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// Called when the highlighted state changes (buttons show their pressed picture).
    virtual void onHighlightChanged() {}

    void setHighlighted(bool highlighted);
    /// Calls the touch callback, then onClicked for Ended, keeping this widget alive meanwhile.
    void notifyTouchEvent(TouchEventType type);
    /// A tap ended inside the widget (after the touch callback); buttons report their click.
    virtual void onClicked() {}
    /// The nearest scroll-view ancestor, or nullptr.
    ScrollView* findScrollViewAncestor() const;

private:
    void registerTouchListener();

    TouchCallback m_touchCallback;
    RefPtr<TouchOneByOneListener> m_listener;
    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_highlighted = false;
    /// The tap in progress: the scroll view it is handed to, and whether that took it over.
    RefPtr<ScrollView> m_tapScrollView;
    bool m_tapTakenOver = false;
};

} // namespace engine
