#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"

#include <vector>

namespace engine {

class Node;

/// Delivers touches and keys to listeners with scene-graph priority: the node drawn on top is
/// asked first. All one-by-one touch listeners are asked before any all-at-once listener; a touch
/// claimed by a swallowing listener reaches no other listener. The director's overlay lies above
/// the running scene. Listeners of nodes outside both, of paused nodes and disabled listeners are
/// skipped.
class EventDispatcher {
public:
    /// Registers `listener` for `node` (retained until removed or the node is cleaned up).
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForNode(const Node* node);
    void pauseListenersForNode(const Node* node, bool paused);
    void removeAll();

    /// While disabled (during scene transitions) every event is dropped, except those for the
    /// director's overlay.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
    void dispatchKey(KeyCode key, bool pressed);

    size_t getListenerCount() const { return m_listeners.size(); }

    /// The top-most modal layer: a visible node covering the visible area whose active one-by-one
    /// listener swallows touches (a pop-up, an overlay, a host question). Nothing beneath it can
    /// be touched. nullptr when there is none.
    Node* findModalNode();
    /// The nodes whose one-by-one listeners a touch could reach now: those drawn above the
    /// top-most modal layer (its own buttons among them), top-most first; every one when there is
    /// no modal layer. Hidden nodes and inactive listeners are left out.
    std::vector<Node*> findReachableTouchNodes();
    /// The top-most node at `worldPoint` that a one-by-one listener listens on (a button), apart
    /// from nodes covering the visible area (modal layers, full-screen catchers); nullptr when
    /// there is none.
    Node* findTouchTargetAt(Vec2 worldPoint);

private:
    /// Registered listeners, ordered for dispatch (top-most node first).
    std::vector<EventListener*> listenersInPriorityOrder();
    void dispatchOneByOne(TouchPhase phase, std::vector<Touch*>& touches,
                          const std::vector<EventListener*>& ordered);
    void dispatchAllAtOnce(TouchPhase phase, const std::vector<Touch*>& touches,
                           const std::vector<EventListener*>& ordered);
    bool isActive(const EventListener* listener) const;

    std::vector<RefPtr<EventListener>> m_listeners;
    bool m_enabled = true;
};

} // namespace engine
