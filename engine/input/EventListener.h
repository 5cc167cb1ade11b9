#pragma once

#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <functional>
#include <vector>

namespace engine {

class Node;

/// The base of every listener; a listener is registered for a node with
/// `EventDispatcher::addListener` and lives as long as that node (or until removed).
class EventListener : public Ref {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    Node* getNode() const { return m_node; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
};

/// Receives touches one at a time. A listener claims a touch by returning true from `onTouchBegan`;
/// it then gets that touch's moves and its end. With swallowing on, a claimed touch reaches no
/// listener below it.
class TouchOneByOneListener : public EventListener {
public:
    static TouchOneByOneListener* create();

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool m_swallowTouches = false;
    std::vector<int> m_claimedTouchIds;
};

/// Receives all touches of an event at once (those not swallowed by one-by-one listeners).
class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();

    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

/// Receives every key, top-most node first. With swallowing on, a key reaches no listener below
/// it (a modal question keeps the keys to itself).
class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();

    void setSwallowKeys(bool swallow) { m_swallowKeys = swallow; }
    bool isSwallowKeys() const { return m_swallowKeys; }

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

private:
    bool m_swallowKeys = false;
};

} // namespace engine
