/*
 * Keeps the tree of nodes: who owns whom, in which order children are drawn, and how position,
 * colour and opacity pass down to them. A parent holds one reference to each child, and entering,
 * leaving, cleaning up and drawing all walk down the tree through ChildRange. While such a range
 * is open, the child list is neither sorted nor shortened; removed children leave null entries
 * that are swept out when the last range closes. Timers, actions and listeners live in the
 * director's services under the node's address, so they are paused and resumed as the node leaves
 * and enters, and dropped in cleanup and in the destructor.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/PictureCache.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {

// One counter serves all nodes, so a later call gets a higher number and two nodes never tie when
// siblings are sorted.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

constexpr const char* UPDATE_KEY = "__update__";

} // namespace

// ChildRange -------------------------------------------------------------------------------------

ChildRange::Iterator::Iterator(const std::vector<Node*>* children, size_t index, size_t end)
    : m_children(children), m_index(index), m_end(end) {
    skipRemoved();
}

ChildRange::Iterator& ChildRange::Iterator::operator++() {
    ++m_index;
    skipRemoved();
    return *this;
}

// Moves to the next entry that still holds a child, or to the end. It runs after each step as well
// as at the start, so a child removed during the loop, before its turn, is passed over.
void ChildRange::Iterator::skipRemoved() {
    while (m_index < m_end && (*m_children)[m_index] == nullptr) {
        ++m_index;
    }
}

ChildRange::ChildRange(Node* owner) : m_owner(owner), m_children(&owner->m_children) {
    // Sorting comes first because it may drop null entries and so change the size read next. If
    // another range is already open it does nothing, and this range sees the list in its present
    // order.
    owner->sortChildrenIfNeeded();
    // The end is fixed here: children added during the loop are appended behind it and are not
    // visited by this range.
    m_end = owner->m_children.size();
    // The reference keeps the owner, and with it the list, alive even if the loop's body removes
    // the owner from its own parent.
    owner->retain();
    ++owner->m_openChildRanges;
}

ChildRange::ChildRange(const ChildRange& other)
    : m_owner(other.m_owner), m_children(other.m_children), m_end(other.m_end) {
    // Each copy counts as an open range of its own, matching the decrement and release in its
    // destructor.
    m_owner->retain();
    ++m_owner->m_openChildRanges;
}

ChildRange::~ChildRange() {
    --m_owner->m_openChildRanges;
    // Must follow the decrement, or this range would itself block the sweep, and must precede the
    // release, which may delete the owner.
    m_owner->compactChildrenIfIdle();
    m_owner->release();
}

size_t ChildRange::size() const {
    size_t count = 0;
    for (size_t i = 0; i < m_end; ++i) {
        // Null entries stand for children removed since the range was opened, so the size can
        // shrink while it is in use.
        if ((*m_children)[i] != nullptr) {
            ++count;
        }
    }
    return count;
}

// Node -------------------------------------------------------------------------------------------

Node* Node::create() {
    auto* node = new Node();
    return autoreleaseOrDelete(node, node->init());
}

Node::Node() : m_orderOfArrival(nextOrderOfArrival()) {}

Node::~Node() {
    // The director's services may already be gone at process exit; they hold no entries then.
    Director& director = Director::instance();
    director.getScheduler().unscheduleAll(this);
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getEventDispatcher().removeListenersForNode(this);
    for (Node* child : m_children) {
        if (child) {
            // A child that someone else still holds outlives this node, so its parent pointer must
            // not be left dangling.
            child->m_parent = nullptr;
            child->release();
        }
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    addChild(child, child->getLocalZOrder(), child->getTag());
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child->getTag());
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ZERB_ASSERT(child != nullptr, "addChild: child is null");
    ZERB_ASSERT(child->m_parent == nullptr, "addChild: node already has a parent; remove it first");
    ZERB_ASSERT(child != this, "addChild: a node cannot be its own child");
    insertChild(child, localZOrder, tag);
    // The child is already in the tree here, so its onEnter can reach its parent and scene. Under
    // a parent that is not running it waits and enters together with that parent.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    onChildrenChanged();
}

void Node::insertChild(Node* child, int localZOrder, int tag) {
    // This is the parent's reference; detachChild or the destructor gives it back.
    child->retain();
    child->m_parent = this;
    child->m_tag = tag;
    child->m_localZOrder = localZOrder;
    // A fresh number puts the child behind the siblings of equal z already present, whatever
    // number it had before.
    child->m_orderOfArrival = nextOrderOfArrival();
    m_children.push_back(child);
    m_childrenNeedSorting = true;
}

ChildRange Node::getChildren() {
    return ChildRange(this);
}

Node* Node::getChildByTag(int tag) {
    // With several matches, sorting first makes the child with the lowest z, then the earliest
    // arrival, the one returned.
    sortChildrenIfNeeded();
    for (Node* child : m_children) {
        if (child && child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        // The parent may hold the last reference, so this node can be gone when the call returns;
        // no member may be used after it.
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // The null test is needed besides the search: during an open range the list can contain null
    // entries, and a search for null would find one.
    if (child == nullptr || it == m_children.end()) {
        return;
    }
    detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
    onChildrenChanged();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // From the back, so that erasing one child does not shift the ones still to visit.
    for (size_t i = m_children.size(); i-- > 0;) {
        // The callbacks run by detachChild may themselves remove children, so the index and the
        // entry are checked anew each time.
        if (i < m_children.size() && m_children[i]) {
            detachChild(i, cleanup);
        }
    }
    onChildrenChanged();
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = m_children[index];
    // Keep the child alive until it is fully detached: onExit may drop the last other reference.
    child->retain();
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's timers, actions and listeners stay registered, paused by onExit,
    // and go on when it is added again.
    if (cleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    // An open range counts by index, so erasing would shift a child past it unvisited. A null
    // entry keeps the other positions in place until compactChildrenIfIdle.
    if (m_openChildRanges > 0) {
        m_children[index] = nullptr;
        ++m_removedWhileIterating;
    } else {
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Two references go: the one taken at the top of this method and the parent's own from
    // insertChild. The second may delete the child.
    child->release();
    child->release();
}

void Node::compactChildrenIfIdle() {
    if (m_openChildRanges > 0 || m_removedWhileIterating == 0) {
        return;
    }
    std::erase(m_children, nullptr);
    m_removedWhileIterating = 0;
}

void Node::sortChildrenIfNeeded() {
    if (!m_childrenNeedSorting || m_openChildRanges > 0) {
        return;
    }
    // The comparison below reads through each pointer, so no null entry may be left.
    compactChildrenIfIdle();
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        // std::sort does not keep equal elements in order, so arrival breaks the tie. Children
        // with (z, arrival) of (0, 5), (0, 7) and (-1, 9) end up as 9, 5, 7.
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenNeedSorting = false;
}

Scene* Node::getScene() {
    Node* node = this;
    while (node->m_parent) {
        node = node->m_parent;
    }
    // The topmost ancestor, or this node if it has no parent, counts only if it is a Scene; a
    // detached tree gives nullptr.
    return dynamic_cast<Scene*>(node);
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) {
        return;
    }
    m_localZOrder = z;
    // A changed z also renews the arrival, so the node goes behind those already at that z.
    // Setting the same z returns above and keeps its place.
    m_orderOfArrival = nextOrderOfArrival();
    if (m_parent) {
        m_parent->m_childrenNeedSorting = true;
    }
}

void Node::setPosition(const Vec2& position) {
    m_position = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
}

void Node::setScaleX(float scale) {
    m_scaleX = scale;
}

void Node::setScaleY(float scale) {
    m_scaleY = scale;
}

void Node::setRotation(float degreesClockwise) {
    m_rotation = degreesClockwise;
}

uint8_t Node::getDisplayedOpacity() const {
    float opacity = m_opacity;
    // The walk ends at the first ancestor that does not cascade; ancestors above that one have no
    // effect even if they cascade themselves.
    for (const Node* node = m_parent; node && node->m_cascadeOpacity; node = node->m_parent) {
        opacity = opacity * node->m_opacity / 255.0f;
    }
    // Adding 0.5 rounds to the nearest value: 128 under a cascading parent of 128 is 64.25 and
    // gives 64.
    return static_cast<uint8_t>(opacity + 0.5f);
}

Color3B Node::getDisplayedColor() const {
    float r = m_color.r, g = m_color.g, b = m_color.b;
    // Each channel is scaled by the ancestors as opacity is, with white (255) leaving it
    // unchanged: 200 under 100 is 78.4 and gives 78.
    for (const Node* node = m_parent; node && node->m_cascadeColor; node = node->m_parent) {
        r = r * node->m_color.r / 255.0f;
        g = g * node->m_color.g / 255.0f;
        b = b * node->m_color.b / 255.0f;
    }
    return {static_cast<uint8_t>(r + 0.5f), static_cast<uint8_t>(g + 0.5f), static_cast<uint8_t>(b + 0.5f)};
}

AffineTransform Node::getNodeToParentTransform() const {
    // Move the anchor point to the origin, scale and rotate around it, then move it to the position.
    Vec2 anchor = getAnchorPointInPoints();
    // The sign turns clockwise degrees into the counterclockwise angle of the formulas below: 90
    // degrees takes (1, 0) to (0, -1).
    float radians = -m_rotation * 3.14159265358979f / 180.0f;
    // Most nodes never turn; the sine of ±0 is that same zero and its cosine exactly 1.
    float cosR = radians == 0 ? 1.0f : std::cos(radians);
    float sinR = radians == 0 ? radians : std::sin(radians);
    AffineTransform t;
    t.a = cosR * m_scaleX;
    t.b = sinR * m_scaleX;
    t.c = -sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    // Chosen so that the anchor lands exactly on m_position: with scale 2, no rotation, anchor x
    // 10 and position x 100, tx is 80, and 2 * 10 + 80 = 100.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* node = m_parent; node; node = node->m_parent) {
        // Each ancestor's transform is applied after those collected so far, so the order runs
        // from the node up to the root.
        t = node->getNodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Plain node space starts at the corner of the content; this one starts at the anchor. In a
    // 200 x 100 node anchored at its middle, node point (100, 50) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates and covers this node's content size only, not its
    // children.
    return getNodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to this node, which is why the destructor must unschedule
    // everything. On a node that is not running the timer starts paused, and resume in onEnter
    // sets it going.
    Director::instance().getScheduler().schedule(
        this, UPDATE_KEY, [this](float dt) { update(dt); }, 0, REPEAT_FOREVER, 0, !m_running);
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().unschedule(this, UPDATE_KEY);
}

bool Node::isUpdateScheduled() const {
    return Director::instance().getScheduler().isScheduled(this, UPDATE_KEY);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::instance().getScheduler().schedule(this, key, std::move(callback), interval, repeat, delay,
                                                 !m_running);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    // This includes the timer set by scheduleUpdate, which is registered for the same target.
    Director::instance().getScheduler().unscheduleAll(this);
}

Action* Node::runAction(Action* action) {
    ZERB_ASSERT(action != nullptr, "runAction: action is null");
    // An action given to a node outside the running scene waits, paused, until onEnter resumes the
    // node.
    Director::instance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() {
    return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::onEnter() {
    // Set before the children are walked: a child added by one of their onEnter calls is then
    // entered by addChild, and the range below, whose end is fixed, does not enter it again.
    m_running = true;
    resume();
    for (Node* child : getChildren()) {
        child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (Node* child : getChildren()) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (Node* child : getChildren()) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    m_running = false;
    for (Node* child : getChildren()) {
        child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher().removeListenersForNode(this);
    // Runs down the whole subtree, so removing a node with cleanup also ends what its descendants
    // had scheduled.
    for (Node* child : getChildren()) {
        child->cleanup();
    }
}

void Node::pause() {
    // Affects this node alone; descendants are paused in onExit because each of them calls its own
    // pause there.
    Director& director = Director::instance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
    director.getEventDispatcher().pauseListenersForNode(this, true);
}

void Node::resume() {
    Director& director = Director::instance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
    director.getEventDispatcher().pauseListenersForNode(this, false);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) {
        return;
    }
    // The recording test ends the recursion: the nested visit made while recording falls through
    // and draws normally.
    if (m_pictureCache && !m_pictureCache->isRecording()) {
        // The cache visits this node again, into its recording.
        m_pictureCache->visit(*this, renderer, parentToWorld);
        return;
    }
    AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    bool drewSelf = false;
    for (Node* child : getChildren()) {
        // Relies on children being sorted by z: those below 0 are drawn first, then the node, then
        // the rest. For z -1, 0 and 3 the node comes between the first and second child.
        if (!drewSelf && child->getLocalZOrder() >= 0) {
            draw(renderer, nodeToWorld);
            drewSelf = true;
        }
        child->visit(renderer, nodeToWorld);
    }
    // Reached when there are no children or all have a negative z; the node then comes last.
    if (!drewSelf) {
        draw(renderer, nodeToWorld);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::setCachedAsPicture(bool cached) {
    if (!cached) {
        m_pictureCache.reset();
    } else if (!m_pictureCache) {
        // Made only if there is none, so asking for caching twice keeps the picture already
        // recorded.
        m_pictureCache = std::make_unique<PictureCache>();
    }
}

bool Node::wasDrawnFromPicture() const {
    return m_pictureCache && m_pictureCache->wasDrawnFromPicture();
}

std::string Node::getClassName() const {
    // typeid on a polymorphic object gives the class it was created as, not Node.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    size_t separator = name.rfind("::");
    // Drops the namespaces: "engine::Sprite" becomes "Sprite".
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

} // namespace engine
