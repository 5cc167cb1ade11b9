/*
 * Drives on-screen buttons from keys by keeping one focused button, drawing a ring around it and
 * sending synthetic touches. handleKey maps keys to move, press and back, and each of these asks
 * findButtons afresh which buttons can be worked, so no list is kept between calls. A focus change
 * scrolls the button into view before the ring is placed. update must run every frame, since it
 * drops a focus that is no longer reachable and lets the ring follow a moving button. The ring is
 * a child of the director's overlay, not of the button's scene.
 */
#include "engine/ui/MenuFocus.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchTracker.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

/// Gap between a button and its focus ring, and the ring's width, in design points.
constexpr float RING_GAP = 6;
constexpr float RING_WIDTH = 5;
const Color4B RING_COLOR{255, 214, 64, 255};
/// Going sideways counts this much more than going the way asked when choosing the next button.
constexpr float SIDEWAYS_WEIGHT = 2;
/// A button scrolled back into its list keeps this far from the list's edge.
constexpr float SCROLL_MARGIN = 8;

// Converts two opposite corners only, so the box is exact for nodes turned by multiples of 90
// degrees. The min and abs keep it valid when a negative scale or a turn swaps the corners.
Rect worldBox(const Node* node) {
    const Size& size = node->getContentSize();
    Vec2 a = node->convertToWorldSpace({0, 0});
    Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 centreOf(const Node* node) {
    Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

Rect visibleArea() {
    Director& director = Director::instance();
    return {director.getVisibleOrigin(), director.getVisibleSize()};
}

/// The scrolling list that holds `node`, if any.
ScrollView* enclosingList(const Node* node) {
    for (Node* parent = node->getParent(); parent != nullptr; parent = parent->getParent()) {
        if (auto* list = dynamic_cast<ScrollView*>(parent)) {
            return list;
        }
    }
    return nullptr;
}

/// Scrolls every list around `button` so that the button shows.
void scrollIntoView(Button* button) {
    // Works from the innermost list outwards and measures the button again for each list, because
    // scrolling an inner list has already moved it.
    for (Node* node = button->getParent(); node != nullptr; node = node->getParent()) {
        auto* list = dynamic_cast<ScrollView*>(node);
        if (list == nullptr) {
            continue;
        }
        Rect box = worldBox(button);
        Vec2 low = list->convertToNodeSpace({box.getMinX(), box.getMinY()});
        Vec2 high = list->convertToNodeSpace({box.getMaxX(), box.getMaxY()});
        const Size& view = list->getViewSize();
        Vec2 shift;
        // With a view 300 high, a lower edge at -20 gives a shift of 28, and an upper edge at 320
        // gives -28. The lower and left edges are tested first, so they win when the button is
        // larger than the view.
        if (low.y < SCROLL_MARGIN) {
            shift.y = SCROLL_MARGIN - low.y;
        } else if (high.y > view.height - SCROLL_MARGIN) {
            shift.y = view.height - SCROLL_MARGIN - high.y;
        }
        if (low.x < SCROLL_MARGIN) {
            shift.x = SCROLL_MARGIN - low.x;
        } else if (high.x > view.width - SCROLL_MARGIN) {
            shift.x = view.width - SCROLL_MARGIN - high.x;
        }
        if (shift != Vec2{}) {
            Vec2 offset = list->getContentOffset() + shift;
            Vec2 lowest = list->getMinContainerOffset();
            Vec2 highest = list->getMaxContainerOffset();
            // Clamped here because setContentOffset limits the offset itself only when bouncing is
            // off. At the end of the content the margin may therefore not be reached.
            list->setContentOffset(
                {std::clamp(offset.x, lowest.x, highest.x), std::clamp(offset.y, lowest.y, highest.y)});
        }
    }
}

// Began and Ended follow at the same point with no move between them, so a list around the button
// sees no drag. While the virtual finger is still down, a further tap is ignored.
void tap(TouchTracker& touches, Vec2 point) {
    if (touches.isDown(MenuFocus::FINGER_ID)) {
        return;
    }
    touches.handle(TouchPhase::Began, MenuFocus::FINGER_ID, point);
    touches.handle(TouchPhase::Ended, MenuFocus::FINGER_ID, point);
}

} // namespace

MenuFocus& MenuFocus::instance() {
    static MenuFocus focus;
    return focus;
}

std::vector<Button*> MenuFocus::findButtons() const {
    std::vector<Button*> buttons;
    Rect visible = visibleArea();
    for (Node* node : Director::instance().getEventDispatcher().findReachableTouchNodes()) {
        auto* button = dynamic_cast<Button*>(node);
        if (button == nullptr || !button->isEnabled() || !button->isTouchEnabled() ||
            !button->isVisibleInTree() || !button->isRunning()) {
            continue;
        }
        // A button scrolled out of its list still counts while the list shows: focusing it
        // scrolls it in. Any other button must show on the screen.
        ScrollView* list = enclosingList(button);
        bool shown = list != nullptr
                         ? visible.containsPoint(centreOf(list))
                         : visible.containsPoint(centreOf(button)) && button->hitTest(centreOf(button));
        if (shown) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

// Searches all buttons again on each call. The pointer is only compared.
bool MenuFocus::isReachable(const Button* button) const {
    std::vector<Button*> buttons = findButtons();
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// Returns nullptr only for an empty vector. Distances within half a point count as equal: with
// buttons 100 points left and right of the middle, the left one is chosen whichever comes first.
Button* MenuFocus::findDefault(const std::vector<Button*>& buttons) const {
    Rect visible = visibleArea();
    Vec2 middle{visible.getMidX(), visible.getMidY()};
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Button* button : buttons) {
        Vec2 centre = centreOf(button);
        float distance = (centre - middle).length();
        // Of two buttons as near, the left one (a pop-up's "yes").
        if (distance < bestDistance - 0.5f ||
            (std::abs(distance - bestDistance) <= 0.5f && best != nullptr && centre.x < centreOf(best).x)) {
            best = button;
            bestDistance = distance;
        }
    }
    return best;
}

bool MenuFocus::move(Vec2 direction) {
    std::vector<Button*> buttons = findButtons();
    if (buttons.empty()) {
        clear();
        return false;
    }
    // Without a usable focus the direction is ignored: the first move only makes the focus appear.
    if (!m_focused || std::find(buttons.begin(), buttons.end(), m_focused.get()) == buttons.end()) {
        focus(findDefault(buttons));
        return true;
    }
    Vec2 from = centreOf(m_focused.get());
    Vec2 way = direction.normalized();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : buttons) {
        Vec2 offset = centreOf(button) - from;
        // Since way has length 1, along is the distance in points in the direction asked and
        // sideways the distance across it. Buttons behind, or not more than one point ahead, are
        // skipped. Going right, a button at offset (100, 0) scores 100 and one at (60, 30) scores
        // 60 + 2 * 30 = 120, so the first wins although it is farther away.
        float along = offset.x * way.x + offset.y * way.y;
        if (button == m_focused.get() || along <= 1) {
            continue;
        }
        float sideways = std::abs(offset.x * way.y - offset.y * way.x);
        float score = along + SIDEWAYS_WEIGHT * sideways;
        if (score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        focus(best);
    }
    // True even if no button lies that way: the focus stays put and the key still counts as used.
    return true;
}

bool MenuFocus::press(TouchTracker& touches) {
    std::vector<Button*> buttons = findButtons();
    if (buttons.empty()) {
        clear();
        return false;
    }
    bool focusShown =
        m_focused && std::find(buttons.begin(), buttons.end(), m_focused.get()) != buttons.end();
    if (!focusShown) {
        focus(findDefault(buttons));
        // Here buttons is not empty, so focus has set m_focused; without a modal layer the press
        // ends with showing it.
        if (Director::instance().getEventDispatcher().findModalNode() == nullptr) {
            return true;
        }
    }
    // Holds its own reference, because the tap can run code that clears the focus or removes the
    // button. The centre is read after any scrolling done by focus.
    RefPtr<Button> pressed = m_focused;
    tap(touches, centreOf(pressed.get()));
    return true;
}

bool MenuFocus::back(TouchTracker& touches) {
    for (Button* button : findButtons()) {
        if (button->isBackButton()) {
            // findButtons also returns buttons scrolled out of their list, so the button is
            // brought in first and its centre taken afterwards. The focus is left as it was.
            scrollIntoView(button);
            tap(touches, centreOf(button));
            return true;
        }
    }
    return false;
}

bool MenuFocus::handleKey(KeyCode key, bool pressed, TouchTracker& touches) {
    if (!pressed) {
        // erase returns 1 only if the press was taken, so press and release of a key go to the
        // same receiver. clear leaves this set alone, so the release is still taken when the press
        // closed the screen.
        return m_takenKeys.erase(key) != 0;
    }
    bool worked = false;
    switch (key) {
    case KeyCode::Up:
        worked = move({0, 1});
        break;
    case KeyCode::Down:
        worked = move({0, -1});
        break;
    case KeyCode::Left:
        worked = move({-1, 0});
        break;
    case KeyCode::Right:
        worked = move({1, 0});
        break;
    case KeyCode::Enter:
    case KeyCode::Space:
        worked = press(touches);
        break;
    case KeyCode::Escape:
    case KeyCode::Back:
        worked = back(touches);
        break;
    default:
        break;
    }
    if (worked) {
        m_takenKeys.insert(key);
    }
    return worked;
}

void MenuFocus::focus(Button* button) {
    m_focused = button;
    if (button != nullptr) {
        // Must come before showRing, which places the ring from the button's position at that
        // moment.
        scrollIntoView(button);
    }
    showRing();
}

void MenuFocus::clear() {
    m_focused = nullptr;
    removeRing();
}

void MenuFocus::update() {
    if (!m_focused) {
        return;
    }
    if (!isReachable(m_focused.get())) {
        clear();
        return;
    }
    showRing();
}

void MenuFocus::showRing() {
    if (!m_focused) {
        removeRing();
        return;
    }
    Director& director = Director::instance();
    if (director.getOverlay() == nullptr) {
        director.setOverlay(Node::create());
    }
    // Builds the ring anew when the overlay was replaced, after detaching the old one. The bars
    // start as 1 by 1 and get their real size below.
    if (!m_ring || m_ring->getParent() != director.getOverlay()) {
        removeRing();
        m_ring = Node::create();
        for (int side = 0; side < 4; ++side) {
            m_ring->addChild(LayerColor::create(RING_COLOR, 1, 1));
        }
        director.getOverlay()->addChild(m_ring.get());
    }
    // A button box at (100, 50) of 200 by 80 gives left 89, bottom 39, width 222 and height 102.
    // These world coordinates are used directly as bar positions, so the overlay and the ring must
    // stay untransformed.
    Rect box = worldBox(m_focused.get());
    float left = box.getMinX() - RING_GAP - RING_WIDTH;
    float bottom = box.getMinY() - RING_GAP - RING_WIDTH;
    float width = box.size.width + 2 * (RING_GAP + RING_WIDTH);
    float height = box.size.height + 2 * (RING_GAP + RING_WIDTH);
    const Rect sides[4] = {
        {left, bottom, width, RING_WIDTH},
        {left, bottom + height - RING_WIDTH, width, RING_WIDTH},
        {left, bottom, RING_WIDTH, height},
        {left + width - RING_WIDTH, bottom, RING_WIDTH, height},
    };
    // The ring must hold exactly these four bars: a further child would index past the end of
    // sides.
    int side = 0;
    for (Node* bar : m_ring->getChildren()) {
        bar->setPosition(sides[side].origin);
        bar->setContentSize(sides[side].size);
        ++side;
    }
}

void MenuFocus::removeRing() {
    if (m_ring) {
        m_ring->removeFromParent();
        m_ring = nullptr;
    }
}

} // namespace engine
