/*
 * Scrolls a container by moving its position, driven by touches and by the per-frame update.
 * Touches arrive either through the scroll view's own handlers or, from widgets inside it, through
 * the childTouch methods; both lead to beginDrag, dragBy and endDrag, and m_touchId admits one
 * touch at a time. update then does one thing per frame: measure the finger's speed, advance an
 * animated slide, or coast and spring back, in that order of precedence. It needs the
 * scheduleUpdate call in onEnter to run.
 */
#include "engine/ui/ScrollView.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Fraction of the fling speed kept per 1/60 s while the container coasts.
constexpr float FLING_DECAY_PER_FRAME = 0.95f;
/// Fraction kept per 1/60 s while the container is past its limits (bouncing only).
constexpr float OVERSHOOT_DECAY_PER_FRAME = 0.6f;
/// How fast an overshoot springs back: the share of the distance covered per second.
constexpr float SPRING_RATE = 12;
/// Below this speed (points per second) a fling stops.
constexpr float STOP_SPEED = 5;
/// A pulled container moves this share of the finger's movement once past its limits.
constexpr float PULL_RESISTANCE = 0.5f;
constexpr float ANIMATION_SECONDS = 0.2f;

} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* scrollView = new ScrollView();
    return autoreleaseOrDelete(scrollView, scrollView->initWithViewSize(viewSize, container));
}

ScrollView::ScrollView() {
    setTouchEnabled(true);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Widget::init()) {
        return false;
    }
    setContentSize(viewSize);
    m_container = container ? container : Node::create();
    m_container->setAnchorPoint({0, 0});
    if (m_container->getParent() != this) {
        addChild(m_container.get());
    }
    return true;
}

void ScrollView::setContainerSize(const Size& size) {
    m_container->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return m_container->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

// With a 100 by 200 view and a 300 by 500 container at scale 1, the lowest offset is (-200, -300)
// and the highest (0, 0). A container 150 high gives y 50 for both, so it has no vertical range
// and touches the top edge.
Vec2 ScrollView::getMinContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = m_container->getContentSize();
    float width = content.width * m_container->getScaleX();
    float height = content.height * m_container->getScaleY();
    // A narrow container rests on the left edge: its lowest x offset is 0.
    return {std::min(view.width - width, 0.0f), view.height - height};
}

Vec2 ScrollView::getMaxContainerOffset() const {
    // A short container rests on the top edge: its highest y offset is its lowest.
    return {0, std::max(getMinContainerOffset().y, 0.0f)};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    // std::clamp needs low not above high; the two limit methods ensure it, as low x is at most 0
    // and high y is at least low y.
    Vec2 low = getMinContainerOffset();
    Vec2 high = getMaxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

bool ScrollView::isOutOfLimits(const Vec2& offset) const {
    Vec2 clamped = clampOffset(offset);
    // The tolerance keeps float rounding from counting as an overshoot, which would keep the
    // spring running.
    return std::abs(clamped.x - offset.x) > 0.01f || std::abs(clamped.y - offset.y) > 0.01f;
}

void ScrollView::moveContainer(const Vec2& offset) {
    m_container->setPosition(offset);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    Vec2 target = m_bounceable ? offset : clampOffset(offset);
    m_moving = false;
    m_velocity = {};
    if (!animated) {
        m_animatingToTarget = false;
        moveContainer(target);
        return;
    }
    m_animatingToTarget = true;
    m_animationStart = getContentOffset();
    m_animationTarget = target;
    m_animationElapsed = 0;
}

Vec2 ScrollView::localDelta(const Vec2& from, const Vec2& to) const {
    // Both points are converted before subtracting, so the view's position cancels out while its
    // scale and rotation are accounted for.
    Vec2 delta = convertToNodeSpace(to) - convertToNodeSpace(from);
    if (m_direction == Direction::Vertical) {
        delta.x = 0;
    } else if (m_direction == Direction::Horizontal) {
        delta.y = 0;
    }
    return delta;
}

void ScrollView::beginDrag(Touch* touch) {
    m_touchId = touch->getId();
    m_dragging = true;
    m_moving = false;
    m_animatingToTarget = false;
    m_velocity = {};
    m_dragSinceLastFrame = {};
}

void ScrollView::dragBy(Touch* touch) {
    Vec2 delta = localDelta(touch->getPreviousLocation(), touch->getLocation());
    Vec2 current = getContentOffset();
    Vec2 next = current + delta;
    if (!m_bounceable) {
        next = clampOffset(next);
    } else if (isOutOfLimits(next)) {
        // The whole step is reduced, not just the part past the limit: a delta of 10 that would
        // end outside moves the container by 5.
        next = current + delta * PULL_RESISTANCE;
    }
    m_dragSinceLastFrame += next - current;
    moveContainer(next);
}

void ScrollView::endDrag() {
    m_dragging = false;
    m_touchId = -1;
    // An overshoot keeps update running even at zero speed, so the container springs back.
    m_moving = m_velocity.length() >= STOP_SPEED || isOutOfLimits(getContentOffset());
}

void ScrollView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (dt <= 0) {
        return;
    }
    if (m_dragging) {
        // Smoothed over the last frames, so that a finger that stops before lifting does not fling.
        m_velocity = m_velocity * 0.5f + (m_dragSinceLastFrame / dt) * 0.5f;
        m_dragSinceLastFrame = {};
        return;
    }
    if (m_animatingToTarget) {
        m_animationElapsed += dt;
        float t = std::min(m_animationElapsed / ANIMATION_SECONDS, 1.0f);
        // Eases out: half the time already covers 0.75 of the way.
        float eased = 1 - (1 - t) * (1 - t);
        moveContainer(m_animationStart + (m_animationTarget - m_animationStart) * eased);
        m_animatingToTarget = t < 1;
        return;
    }
    if (!m_moving) {
        return;
    }
    // The decay factors are per 1/60 s, so raising them to this power makes a fling slow down
    // alike at different frame rates: at 30 frames per second, 0.95 is squared.
    float frames = dt * 60;
    Vec2 offset = getContentOffset() + m_velocity * dt;
    if (!m_bounceable) {
        Vec2 clamped = clampOffset(offset);
        if (clamped.x != offset.x) {
            m_velocity.x = 0;
        }
        if (clamped.y != offset.y) {
            m_velocity.y = 0;
        }
        offset = clamped;
        m_velocity *= std::pow(FLING_DECAY_PER_FRAME, frames);
    } else if (isOutOfLimits(offset)) {
        m_velocity *= std::pow(OVERSHOOT_DECAY_PER_FRAME, frames);
        Vec2 target = clampOffset(offset);
        // The share is capped at 1, because with more than 1/12 s per frame the step would jump
        // past the limit.
        offset += (target - offset) * std::min(SPRING_RATE * dt, 1.0f);
        if ((target - offset).length() < 0.5f && m_velocity.length() < STOP_SPEED) {
            offset = target;
        }
    } else {
        m_velocity *= std::pow(FLING_DECAY_PER_FRAME, frames);
    }
    moveContainer(offset);
    if (m_velocity.length() < STOP_SPEED && !isOutOfLimits(offset)) {
        m_velocity = {};
        m_moving = false;
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    const Size& size = getViewSize();
    // The clip covers the view rectangle in world space and must be popped once the children are
    // drawn, or later nodes would be clipped too.
    renderer.pushClipRect(nodeToWorld.applyToRect({0, 0, size.width, size.height}));
    Widget::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (m_touchId != -1 || !isTouchEnabled() || !isEnabled() || !isVisibleInTree() ||
        !hitTest(touch->getLocation())) {
        return false;
    }
    beginDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getId() == m_touchId && m_dragging) {
        dragBy(touch);
    }
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getId() == m_touchId) {
        endDrag();
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    onTouchEnded(touch);
}

// Only watches the touch: m_dragging stays false, so the widget keeps it until childTouchMoved
// takes over.
void ScrollView::childTouchBegan(Touch* touch) {
    if (m_touchId != -1) {
        return;
    }
    // Touching a coasting list stops it, as a finger would.
    m_touchId = touch->getId();
    m_moving = false;
    m_animatingToTarget = false;
    m_velocity = {};
}

bool ScrollView::childTouchMoved(Touch* touch) {
    if (touch->getId() != m_touchId || !isEnabled()) {
        return false;
    }
    if (!m_dragging) {
        // Measured from where the touch began, so slow movement adds up. The take-over then
        // scrolls only by the latest step, so the content does not jump by the distance already
        // covered.
        if (localDelta(touch->getStartLocation(), touch->getLocation()).length() <= TAKE_OVER_DISTANCE) {
            return false;
        }
        beginDrag(touch);
    }
    dragBy(touch);
    return true;
}

void ScrollView::childTouchEnded(Touch* touch) {
    if (touch->getId() != m_touchId) {
        return;
    }
    if (m_dragging) {
        endDrag();
    } else {
        // The touch never became a drag, so there is no speed to evaluate; freeing the id admits
        // the next touch.
        m_touchId = -1;
    }
}

} // namespace engine
