/*
 * Turns raw touches into taps on a node. From onEnter to onExit a listener leads into four virtual
 * handlers, which test the hit, keep the highlight and report through notifyTouchEvent. A press
 * inside a scroll view is shared with it: the scroll view sees each move first, and
 * m_tapScrollView and m_tapTakenOver remember until the release whether it has claimed the touch.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        // A press in progress loses its highlight at once but keeps its touch; if the widget is
        // still disabled at the release, onTouchEnded reports Cancelled.
        setHighlighted(false);
    }
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Each rectangle is tested in its node's own space, so a turned or scaled node needs no special
// case. Ancestors that are not clipping widgets set no limit.
bool Widget::hitTest(const Vec2& worldPoint) const {
    auto inside = [&worldPoint](const Node& node) {
        const Size& size = node.getContentSize();
        return Rect(0, 0, size.width, size.height).containsPoint(node.convertToNodeSpace(worldPoint));
    };
    if (!inside(*this)) {
        return false;
    }
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget != nullptr && widget->isClippingChildren() && !inside(*widget)) {
            return false;
        }
    }
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    registerTouchListener();
}

// Drops a press without telling the touch callback. The listener has to go too, because its
// lambdas hold a bare this.
void Widget::onExit() {
    if (m_listener) {
        Director::instance().getEventDispatcher().removeListener(m_listener.get());
        m_listener = nullptr;
    }
    // A touch in progress will never end here.
    m_tapScrollView = nullptr;
    m_tapTakenOver = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerTouchListener() {
    if (m_listener) {
        return;
    }
    m_listener = TouchOneByOneListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    m_listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    m_listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    m_listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    Director::instance().getEventDispatcher().addListener(m_listener.get(), this);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!m_touchEnabled || !m_enabled || !isVisibleInTree() || !hitTest(touch->getLocation())) {
        return false;
    }
    m_tapScrollView = findScrollViewAncestor();
    m_tapTakenOver = false;
    if (m_tapScrollView) {
        m_tapScrollView->childTouchBegan(touch);
    }
    setHighlighted(true);
    notifyTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (m_tapTakenOver) {
        m_tapScrollView->childTouchMoved(touch);
        return;
    }
    if (m_tapScrollView && m_tapScrollView->childTouchMoved(touch)) {
        // Set before the callback runs, so that if the callback removes the widget, the reset in
        // onExit is what remains.
        m_tapTakenOver = true;
        setHighlighted(false);
        notifyTouchEvent(TouchEventType::Cancelled);
        return;
    }
    setHighlighted(m_enabled && hitTest(touch->getLocation()));
    notifyTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    // The press state is taken out of the members before other code runs; the local reference
    // keeps the scroll view alive until this handler returns.
    RefPtr<ScrollView> scrollView = std::move(m_tapScrollView);
    bool takenOver = m_tapTakenOver;
    m_tapTakenOver = false;
    if (scrollView) {
        scrollView->childTouchEnded(touch);
    }
    if (takenOver) {
        return;
    }
    bool inside = m_enabled && isVisibleInTree() && hitTest(touch->getLocation());
    setHighlighted(false);
    notifyTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<ScrollView> scrollView = std::move(m_tapScrollView);
    bool takenOver = m_tapTakenOver;
    m_tapTakenOver = false;
    if (scrollView) {
        scrollView->childTouchEnded(touch);
    }
    // The takeover in onTouchMoved has already reported Cancelled, so a second report would end
    // the same press twice.
    if (takenOver) {
        return;
    }
    setHighlighted(false);
    notifyTouchEvent(TouchEventType::Cancelled);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) {
        return;
    }
    m_highlighted = highlighted;
    onHighlightChanged();
}

void Widget::notifyTouchEvent(TouchEventType type) {
    // The callback may drop the last other reference, and onClicked below still needs this widget.
    RefPtr<Widget> keepAlive(this);
    if (m_touchCallback) {
        // A copy: the callback may replace itself.
        TouchCallback callback = m_touchCallback;
        callback(this, type);
    }
    if (type == TouchEventType::Ended) {
        onClicked();
    }
}

ScrollView* Widget::findScrollViewAncestor() const {
    // Starting at the parent lets a nested scroll view find the outer one instead of itself.
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(node)) {
            return scrollView;
        }
    }
    return nullptr;
}

} // namespace engine
