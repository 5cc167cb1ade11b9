#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A rectangle through which a larger container node is seen and scrolled.
///
/// The scroll view's content size is its view size; its container (a child, anchor (0, 0)) holds
/// the scrolled content and has a size of its own, the container size. The content offset is the
/// container's position in the scroll view: offset (0, 0) puts the container's lower-left corner
/// on the view's lower-left corner, and offset (0, viewHeight − containerHeight) shows the top
/// of a vertical list. Offsets run from getMinContainerOffset() to getMaxContainerOffset(); a
/// container smaller than the view rests against the view's left and top edges.
///
/// Dragging scrolls along the direction (vertical, horizontal or both); releasing a moving
/// finger flings the container on with deceleration. With bouncing (the default) the container
/// can be pulled past its limits with resistance and springs back when released; without, it
/// stops hard at its limits. Flinging and springing back run in the per-frame update, so they
/// stop while the engine is paused; dragging works while paused.
///
/// Children are drawn clipped to the view rectangle, and touches that begin outside the view do
/// not reach widgets in the container. A button in the container still fires on a plain tap; when
/// its finger drags further than a few points along the direction, the scroll view takes the
/// touch over and the button's press ends as Cancelled.
class ScrollView : public Widget {
public:
    enum class Direction { Vertical, Horizontal, Both };

    /// Drag distance (design points, along the direction) after which a touch that began on a
    /// widget in the container scrolls instead.
    static constexpr float TAKE_OVER_DISTANCE = 8;

    /// `container` (nullptr: a new empty node) becomes the scrolled content; its content size
    /// becomes the container size, its position the content offset. Vertical, with bouncing.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    ScrollView();
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return m_container.get(); }
    /// The container's content size (the size of the scrolled content).
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    /// Moves the container to `offset` (its position), at once or, with `animated`, over a short
    /// slide. Without bouncing the offset is first clamped to the limits.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    /// The offset that shows the container's right and top edges (the lowest offsets).
    Vec2 getMinContainerOffset() const;
    /// The offset that shows the container's left and bottom edges (at most (0, 0)).
    Vec2 getMaxContainerOffset() const;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }

    /// True while a finger drags the container.
    bool isDragging() const { return m_dragging; }
    /// True while the container moves on its own (fling, spring-back or animated offset).
    bool isMovingByItself() const { return m_moving; }

    bool isClippingChildren() const override { return true; }
    void update(float dt) override;
    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    /// Touch hand-over from widgets in the container (see Widget). `childTouchBegan` starts
    /// watching the touch; `childTouchMoved` returns true once the scroll view has taken it over
    /// (from then on it scrolls with it); `childTouchEnded` ends it.
    void childTouchBegan(Touch* touch);
    bool childTouchMoved(Touch* touch);
    void childTouchEnded(Touch* touch);

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    void beginDrag(Touch* touch);
    void dragBy(Touch* touch);
    void endDrag();
    /// The touch movement from its previous location, in this node's space, along the direction.
    Vec2 localDelta(const Vec2& from, const Vec2& to) const;
    Vec2 clampOffset(const Vec2& offset) const;
    bool isOutOfLimits(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);

    RefPtr<Node> m_container;
    Direction m_direction = Direction::Vertical;
    bool m_bounceable = true;

    int m_touchId = -1;
    bool m_dragging = false;
    bool m_moving = false;
    /// The finger's movement in this node's space since the previous frame, and its smoothed speed.
    Vec2 m_dragSinceLastFrame;
    Vec2 m_velocity;
    bool m_animatingToTarget = false;
    Vec2 m_animationStart;
    Vec2 m_animationTarget;
    float m_animationElapsed = 0;
};

} // namespace engine
