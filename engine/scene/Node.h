#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Node;
class PictureCache;
class Renderer;

/// The children of a node in drawing order (ascending z-order, then order of arrival).
///
/// A range taken from `Node::getChildren` is safe against changes made while it is iterated:
/// children removed during the loop are skipped (never visited after removal, never dangling),
/// children added during the loop are not visited by it, and z-order changes take effect after
/// the last open range of that node is closed. Keep ranges short-lived (a loop); do not store them.
class ChildRange {
public:
    class Iterator {
    public:
        Iterator(const std::vector<Node*>* children, size_t index, size_t end);
        Node* operator*() const { return (*m_children)[m_index]; }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        void skipRemoved();
        const std::vector<Node*>* m_children;
        size_t m_index;
        size_t m_end;
    };

    explicit ChildRange(Node* owner);
    ChildRange(const ChildRange& other);
    ChildRange& operator=(const ChildRange&) = delete;
    ~ChildRange();

    Iterator begin() const { return {m_children, 0, m_end}; }
    Iterator end() const { return {m_children, m_end, m_end}; }
    /// Children present now (removed ones are not counted).
    size_t size() const;
    bool empty() const { return size() == 0; }

private:
    Node* m_owner;
    const std::vector<Node*>* m_children;
    size_t m_end;
};

/// The base of everything in the scene graph.
///
/// A node has a position in its parent's space, an anchor point (the point of its content that
/// sits on the position, in fractions of the content size), a content size, scale, rotation
/// (degrees, clockwise), colour and opacity (both cascade to children by default), visibility,
/// a tag and a local z-order. Parents own (retain) their children. Timers and actions of a node
/// run only while it is part of the running scene and the engine is not paused.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;

    /// Initialisation step run by `create`; subclasses extend it and return false on failure.
    virtual bool init();

    // Hierarchy -----------------------------------------------------------------------------

    /// Adds a child (it must not have a parent) with its current z-order and tag.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    Node* getParent() const { return m_parent; }
    /// Children in drawing order; see ChildRange for the guarantees while iterating.
    ChildRange getChildren();
    size_t getChildrenCount() const { return m_children.size() - m_removedWhileIterating; }
    /// The first child in drawing order with this tag, or nullptr.
    Node* getChildByTag(int tag);
    /// Detaches the node from its parent. With cleanup, its actions and timers (and those of its
    /// descendants) are stopped for good; without, they pause and resume when it is added again.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    /// The scene this node belongs to, or nullptr.
    class Scene* getScene();

    // Properties ----------------------------------------------------------------------------

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    int getLocalZOrder() const { return m_localZOrder; }
    /// Changing the z-order also renews the order of arrival, so among equal z-orders the node
    /// last given its z-order is drawn last.
    void setLocalZOrder(int z);
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    const Vec2& getPosition() const { return m_position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }

    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    /// The anchor point in points of the content: anchor × content size.
    Vec2 getAnchorPointInPoints() const;

    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);

    /// The x scale; meant for uniformly scaled nodes.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);

    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degreesClockwise);

    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    /// Opacity and colour as drawn: own values combined with the cascading ancestors'.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Space conversion ----------------------------------------------------------------------

    /// From this node's space (origin at the lower-left of its content) to its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like convertToNodeSpace, but relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space (axis-aligned bounds after scale and rotation).
    Rect getBoundingBox() const;

    // Time ----------------------------------------------------------------------------------

    /// Calls `update(dt)` every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    /// Starts the timer named `key`: first call after `delay`, then every `interval` seconds
    /// (0 = every frame), `repeat` more times after the first (REPEAT_FOREVER for no end). The
    /// callback gets the time since its previous call. Scheduling a running timer again only
    /// changes its interval.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    /// Every `interval` seconds (0 = every frame), forever.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Once, after `delay`.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Actions -------------------------------------------------------------------------------

    /// Runs the action on this node; returns it. The node keeps the action until it is done.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    size_t getNumberOfRunningActions();

    // Life cycle ----------------------------------------------------------------------------

    /// True while the node is part of the running scene.
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops this node's actions and timers and removes its event listeners, recursively.
    virtual void cleanup();

    /// Pauses/resumes only this node's own timers, actions and listeners.
    void pause();
    void resume();

    // Drawing -------------------------------------------------------------------------------

    /// Draws this node and its children (children below z 0 first, then itself, then the rest).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node's own content with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    /// Draws this node and its children from a picture kept at the output's resolution while
    /// they stay still (see PictureCache): for large backgrounds that rarely change, such as a
    /// tile map's floor. Off by default; the picture is freed when it is turned off.
    void setCachedAsPicture(bool cached);
    bool isCachedAsPicture() const { return m_pictureCache != nullptr; }
    /// True when the last visit copied the kept picture instead of drawing.
    bool wasDrawnFromPicture() const;

    /// The class name for tools and dumps, without namespace.
    std::string getClassName() const;

    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;

protected:
    /// Called after a child has been added or removed, for nodes that keep derived state.
    virtual void onChildrenChanged() {}

private:
    friend class ChildRange;

    void insertChild(Node* child, int localZOrder, int tag);
    void detachChild(size_t index, bool cleanup);
    void sortChildrenIfNeeded();
    void compactChildrenIfIdle();
    void setRunningRecursively(bool running);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_childrenNeedSorting = false;
    int m_openChildRanges = 0;
    size_t m_removedWhileIterating = 0;

    int m_tag = INVALID_TAG;
    std::string m_name;
    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    Color3B m_color = Color3B::WHITE;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = true;

    bool m_running = false;

    std::unique_ptr<PictureCache> m_pictureCache;
};

} // namespace engine
