/*
 * Builds small node trees and checks child order, ownership, coordinates, inherited colour and
 * what removal does to timers. Node::create hands the new node to the autorelease pool, so a node
 * without a parent lives only until a frame is stepped. Tests that never step can therefore leave
 * their nodes loose, while those that step add them to the scene or retain them. Tags serve as
 * names, so an order of children can be compared as a list of numbers.
 */
#include "engine/scene/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NodeTest : public zerbtest::EngineTest {};

// Reads the children through the same iteration that other code uses, so the list shows the order
// they are visited in.
std::vector<int> tagsOf(Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

Node* addTagged(Node* parent, int tag, int z) {
    Node* child = Node::create();
    parent->addChild(child, z, tag);
    return child;
}

} // namespace

TEST_F(NodeTest, ChildrenComeInDrawingOrderAscendingZThenArrival) {
    Node* parent = Node::create();
    addTagged(parent, 1, 5);
    addTagged(parent, 2, -1);
    addTagged(parent, 3, 5);
    Node* four = addTagged(parent, 4, 0);
    addTagged(parent, 5, 0);
    // The z values -1, 0, 0, 5, 5 belong to the tags 2, 4, 5, 1, 3; within an equal z the earlier
    // child comes first.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 5, 1, 3}));

    // A node given a new z-order arrives anew: it goes after the others of that z.
    four->setLocalZOrder(5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 3, 4}));
    // Setting the same z-order again changes nothing.
    parent->getChildByTag(1)->setLocalZOrder(5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 3, 4}));
    EXPECT_EQ(parent->getChildByTag(3)->getTag(), 3);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
}

TEST_F(NodeTest, IterationIsSafeWhileChildrenAreRemovedAndAdded) {
    Node* parent = Node::create();
    scene->addChild(parent);
    for (int tag = 1; tag <= 5; ++tag) {
        addTagged(parent, tag, 0);
    }
    std::vector<int> visited;
    // The loop has to skip a child removed ahead of it and ignore one that is added, so neither
    // change may shift its position.
    for (Node* child : parent->getChildren()) {
        visited.push_back(child->getTag());
        if (child->getTag() == 2) {
            child->removeFromParent();                    // itself
            parent->getChildByTag(4)->removeFromParent(); // one not yet visited
            addTagged(parent, 9, -5);                     // added during the loop: not visited
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 5}));
    // The new child has z -5 and so comes first, although it was added last.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{9, 1, 3, 5}));
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTest, AutoreleasedNodesLiveWhileOwned) {
    Node* kept = Node::create();
    Node* dropped = Node::create();
    EXPECT_TRUE(AutoreleasePool::instance().contains(dropped));
    scene->addChild(kept);
    // One reference belongs to the pool and one to the scene. Stepping a frame empties the pool,
    // which leaves only the scene's.
    EXPECT_EQ(kept->getReferenceCount(), 2);
    step();
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_FALSE(AutoreleasePool::instance().contains(dropped));
}

TEST_F(NodeTest, SpaceConversionFollowsAnchorScaleAndParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    // The box is in the parent's coordinates, so the parent's scale of 2 plays no part. The anchor
    // is the middle of 20x10, which puts the corner at 10 - 10 = 0 and 10 - 5 = 5.
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0);
    EXPECT_FLOAT_EQ(box.origin.y, 5);
    EXPECT_FLOAT_EQ(box.size.width, 20);

    // The point is scaled and then moved: 10 * 2 + 100 = 120 and 10 * 2 + 50 = 70.
    Vec2 world = parent->convertToWorldSpace({10, 10});
    EXPECT_FLOAT_EQ(world.x, 120);
    EXPECT_FLOAT_EQ(world.y, 70);
    Vec2 back = parent->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // Relative to the anchor point: the child's centre is its origin.
    Vec2 centre = child->convertToNodeSpaceAR(child->convertToWorldSpace({10, 5}));
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 0, 1e-4);
}

TEST_F(NodeTest, OpacityAndColourCascadeToChildren) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 0});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    // Switching the cascade off takes effect at once on the child, which falls back to its own
    // white.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(NodeTest, RemovalWithCleanupStopsTimersAndActionsWithoutCleanupPausesThem) {
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    // An interval of 0 fires in each frame, so every step in the scene adds one.
    node->schedule([&](float) { ++fired; }, 0, "tick");
    step();
    EXPECT_EQ(fired, 1);

    // Both removals below take away the scene's reference, and this one keeps the node alive in
    // between.
    node->retain();
    node->removeFromParentAndCleanup(false);
    step();
    EXPECT_EQ(fired, 1);
    // The timer was only paused, so adding the node again is enough to make it run on.
    scene->addChild(node);
    step();
    EXPECT_EQ(fired, 2);

    // Plain removal cleans up, so after the node is added again its timer no longer exists and the
    // count stays at 2.
    node->removeFromParent();
    scene->addChild(node);
    step();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

// The layer is black and fully transparent, so a cascade would make the cell invisible; the cell
// keeps full opacity and white instead.
TEST_F(NodeTest, AColourLayerDoesNotFadeOrTintWhatLiesOnIt) {
    LayerColor* holder = LayerColor::create({0, 0, 0, 0});
    Node* cell = Node::create();
    holder->addChild(cell);
    EXPECT_EQ(cell->getDisplayedOpacity(), 255);
    EXPECT_EQ(cell->getDisplayedColor(), Color3B::WHITE);
}
