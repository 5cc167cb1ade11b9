/*
 * Delivers touches and keys to listeners attached to scene nodes, top-most node first. For each
 * event listenersInPriorityOrder walks the node trees anew and ranks the registered listeners by
 * drawing order, so changes to the tree need no bookkeeping here. Touches go to the one-by-one
 * listeners first, and what these do not swallow goes to the all-at-once listeners. Handlers may
 * add or remove listeners while an event is under way: the dispatch works on its own ordered list,
 * holds references to it, and checks isActive before calling a listener. The find functions use
 * the same order to tell what a touch could reach, without calling any handler.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

/// Numbers every node of the tree in drawing order, the way Node::visit walks it.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Children with a negative z-order are numbered before their parent, the others after it. With
    // children a (z -1) and b (z 0) the result is a 0, the node 1, b 2. This relies on getChildren
    // listing the negative ones first.
    bool numberedSelf = false;
    for (Node* child : node->getChildren()) {
        if (!numberedSelf && child->getLocalZOrder() >= 0) {
            // The right side of an assignment is evaluated first, so the size is taken before the
            // new entry is added and numbering starts at 0.
            order[node] = order.size();
            numberedSelf = true;
        }
        numberInDrawingOrder(child, order);
    }
    // Reached by nodes without children and by those whose children all have negative z-orders.
    if (!numberedSelf) {
        order[node] = order.size();
    }
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// The node and all its ancestors are visible.
bool isShown(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// The point is brought into the node's own space, where the node spans from 0 to its content size.
// Points on the edges count as inside.
bool containsWorldPoint(const Node* node, Vec2 worldPoint) {
    const Size& size = node->getContentSize();
    Vec2 local = node->convertToNodeSpace(worldPoint);
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Converts two opposite corners and takes the smaller and larger coordinate of each axis, so a
// mirrored node is handled too: corners at x 1136 and 0 still span 0 to 1136. Touching the edges
// of `area` exactly is enough to cover it.
bool coversArea(const Node* node, const Rect& area) {
    const Size& size = node->getContentSize();
    Vec2 lowerLeft = node->convertToWorldSpace({0, 0});
    Vec2 upperRight = node->convertToWorldSpace({size.width, size.height});
    return std::min(lowerLeft.x, upperRight.x) <= area.getMinX() &&
           std::max(lowerLeft.x, upperRight.x) >= area.getMaxX() &&
           std::min(lowerLeft.y, upperRight.y) <= area.getMinY() &&
           std::max(lowerLeft.y, upperRight.y) >= area.getMaxY();
}

} // namespace

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    ZERB_ASSERT(listener != nullptr && node != nullptr, "addListener: listener and node are required");
    // A listener holds a single node and a single registered flag, so it can be attached only once
    // at a time; after removal it may be added again.
    ZERB_ASSERT(!listener->m_registered, "addListener: this listener is already registered");
    listener->m_node = node;
    listener->m_registered = true;
    // A listener added to a node that is not running yet gets no events until
    // pauseListenersForNode clears this flag.
    listener->m_paused = !node->isRunning();
    m_listeners.emplace_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->get() == listener) {
            // Cleared before the erase, which may drop the last reference. A dispatch under way
            // still has the listener in its list and skips it because of this flag.
            listener->m_registered = false;
            m_listeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    // Holds a reference to each removed listener until the function returns, so none is destroyed
    // while erase_if is still moving entries within m_listeners.
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(m_listeners, [&](RefPtr<EventListener>& listener) {
        if (listener->m_node != node) {
            return false;
        }
        listener->m_registered = false;
        removed.push_back(listener);
        return true;
    });
}

void EventDispatcher::pauseListenersForNode(const Node* node, bool paused) {
    for (auto& listener : m_listeners) {
        if (listener->m_node == node) {
            listener->m_paused = paused;
        }
    }
}

void EventDispatcher::removeAll() {
    // The flags are cleared first so that a dispatch under way passes over these listeners as
    // well; its own list is not affected by the clear.
    for (auto& listener : m_listeners) {
        listener->m_registered = false;
    }
    m_listeners.clear();
}

// Has to be asked anew just before each listener's turn, because a handler called earlier for the
// same event may have removed, disabled or paused it.
bool EventDispatcher::isActive(const EventListener* listener) const {
    return listener->m_registered && listener->m_enabled && !listener->m_paused;
}

std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder() {
    std::vector<EventListener*> ordered;
    Director& director = Director::instance();
    std::unordered_map<const Node*, size_t> drawingOrder;
    // While disabled (a scene change) only the overlay, drawn above every scene, takes input.
    if (Scene* scene = director.getRunningScene(); scene != nullptr && m_enabled) {
        numberInDrawingOrder(scene, drawingOrder);
    }
    // The overlay goes on counting where the scene stopped: after a scene of 40 nodes, numbered 0
    // to 39, its first number is 40. Its listeners therefore rank before those of the scene.
    if (Node* overlay = director.getOverlay()) {
        numberInDrawingOrder(overlay, drawingOrder);
    }
    std::vector<std::pair<size_t, EventListener*>> ranked;
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        EventListener* listener = m_listeners[i].get();
        auto it = drawingOrder.find(listener->m_node);
        // Listeners whose node is in neither tree are left out, so they get no events even when
        // they are active.
        if (it != drawingOrder.end()) {
            ranked.emplace_back(it->second, listener);
        }
    }
    // Top-most (drawn last) first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& entry : ranked) {
        ordered.push_back(entry.second);
    }
    return ordered;
}

// Finds the top-most shown node that has an active swallowing listener and covers the whole
// visible area; nullptr when there is none.
Node* EventDispatcher::findModalNode() {
    Director& director = Director::instance();
    Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    for (EventListener* base : listenersInPriorityOrder()) {
        auto* listener = dynamic_cast<TouchOneByOneListener*>(base);
        if (listener == nullptr || !isActive(listener) || !listener->isSwallowTouches()) {
            continue;
        }
        Node* node = listener->getNode();
        if (isShown(node) && coversArea(node, visible)) {
            return node;
        }
    }
    return nullptr;
}

// Lists nodes from the top down. A node appears once for each of its active one-by-one listeners,
// and the modal node that ends the search is not listed itself.
std::vector<Node*> EventDispatcher::findReachableTouchNodes() {
    Director& director = Director::instance();
    Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    std::vector<Node*> reachable;
    for (EventListener* base : listenersInPriorityOrder()) {
        auto* listener = dynamic_cast<TouchOneByOneListener*>(base);
        if (listener == nullptr || !isActive(listener) || !isShown(listener->getNode())) {
            continue;
        }
        Node* node = listener->getNode();
        if (listener->isSwallowTouches() && coversArea(node, visible)) {
            break; // a modal layer: nothing beneath it can be touched
        }
        reachable.push_back(node);
    }
    return reachable;
}

Node* EventDispatcher::findTouchTargetAt(Vec2 worldPoint) {
    Director& director = Director::instance();
    Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    for (EventListener* base : listenersInPriorityOrder()) {
        auto* listener = dynamic_cast<TouchOneByOneListener*>(base);
        if (listener == nullptr || !isActive(listener)) {
            continue;
        }
        Node* node = listener->getNode();
        // Nodes that cover the whole visible area are passed over, swallowing or not, and the
        // search goes on beneath them. The result is thus a smaller node, such as a control, and
        // not a full-screen layer.
        if (isShown(node) && !coversArea(node, visible) && containsWorldPoint(node, worldPoint)) {
            return node;
        }
    }
    return nullptr;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) {
        return;
    }
    // The order is fixed once for the whole event. Nodes that handlers add, remove or move take
    // effect with the next one.
    std::vector<EventListener*> ordered = listenersInPriorityOrder();
    // Keep every listener (and its node) alive while handlers run: a handler may remove both.
    std::vector<RefPtr<EventListener>> keepListeners(ordered.begin(), ordered.end());
    std::vector<RefPtr<Node>> keepNodes;
    for (EventListener* listener : ordered) {
        keepNodes.emplace_back(listener->getNode());
    }
    // A copy, because dispatchOneByOne takes the swallowed touches out of the list and the
    // caller's list must stay as it is.
    std::vector<Touch*> remaining = touches;
    dispatchOneByOne(phase, remaining, ordered);
    dispatchAllAtOnce(phase, remaining, ordered);
}

void EventDispatcher::dispatchOneByOne(TouchPhase phase, std::vector<Touch*>& touches,
                                       const std::vector<EventListener*>& ordered) {
    std::vector<Touch*> notSwallowed;
    // Each touch passes through the listeners on its own before the next touch starts, so one may
    // be swallowed while another goes on.
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (EventListener* base : ordered) {
            auto* listener = dynamic_cast<TouchOneByOneListener*>(base);
            if (listener == nullptr || !isActive(listener)) {
                continue;
            }
            bool handled = false;
            if (phase == TouchPhase::Began) {
                if (listener->onTouchBegan && listener->onTouchBegan(touch)) {
                    // Returning true claims the touch: the listener keeps its id and later phases
                    // go only to listeners that hold it. One that returns false hears no more of
                    // this touch.
                    listener->m_claimedTouchIds.push_back(touch->getId());
                    handled = true;
                }
            } else if (contains(listener->m_claimedTouchIds, touch->getId())) {
                // The claim alone counts as handling, so a swallowing listener stops the touch
                // even when it has no handler for this phase.
                handled = true;
                // Ended and Cancelled both finish the claim. It is dropped before the handler
                // runs, so a later touch with the same id starts without it.
                if (phase != TouchPhase::Moved) {
                    std::erase(listener->m_claimedTouchIds, touch->getId());
                }
                if (phase == TouchPhase::Moved && listener->onTouchMoved) {
                    listener->onTouchMoved(touch);
                } else if (phase == TouchPhase::Ended && listener->onTouchEnded) {
                    listener->onTouchEnded(touch);
                } else if (phase == TouchPhase::Cancelled && listener->onTouchCancelled) {
                    listener->onTouchCancelled(touch);
                }
            }
            // Swallowing needs a claim as well. If the upper of two listeners claims and swallows
            // a touch in Began, the lower one is not asked, holds no claim, and so gets no Moved
            // or Ended for it.
            if (handled && listener->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            notSwallowed.push_back(touch);
        }
    }
    // Hands the touches left over back to dispatchTouches through the reference parameter.
    touches.swap(notSwallowed);
}

void EventDispatcher::dispatchAllAtOnce(TouchPhase phase, const std::vector<Touch*>& touches,
                                        const std::vector<EventListener*>& ordered) {
    // When every touch was swallowed the all-at-once listeners are not called at all, rather than
    // with an empty list.
    if (touches.empty()) {
        return;
    }
    for (EventListener* base : ordered) {
        auto* listener = dynamic_cast<TouchAllAtOnceListener*>(base);
        if (listener == nullptr || !isActive(listener)) {
            continue;
        }
        // A phase other than the first three falls through to the cancelled handler. There are no
        // claims here: each active listener gets the same full list, and none can hold it back
        // from the next.
        const auto& handler = phase == TouchPhase::Began   ? listener->onTouchesBegan
                              : phase == TouchPhase::Moved ? listener->onTouchesMoved
                              : phase == TouchPhase::Ended ? listener->onTouchesEnded
                                                           : listener->onTouchesCancelled;
        if (handler) {
            handler(touches);
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    std::vector<EventListener*> ordered = listenersInPriorityOrder();
    // As for touches, these references keep listeners and nodes alive when a handler removes them
    // during the loop.
    std::vector<RefPtr<EventListener>> keepListeners(ordered.begin(), ordered.end());
    std::vector<RefPtr<Node>> keepNodes;
    for (EventListener* listener : ordered) {
        keepNodes.emplace_back(listener->getNode());
    }
    for (EventListener* base : ordered) {
        auto* listener = dynamic_cast<KeyboardListener*>(base);
        if (listener == nullptr || !isActive(listener)) {
            continue;
        }
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(key);
            // Swallowing takes effect only if a handler ran for this direction. A listener with
            // just onKeyPressed stops the press but lets the release of the same key go on to the
            // listeners beneath.
            if (listener->isSwallowKeys()) {
                return;
            }
        }
    }
}

} // namespace engine
