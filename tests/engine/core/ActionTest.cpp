/*
 * Runs actions on a node in a live scene and checks its state after a counted number of frames. A
 * frame lasts 1/60 s, so a duration in seconds times 60 gives the frame in which an action should
 * end. The checks sit a frame or so on either side of that point, because summed float times may
 * reach it slightly early or late.
 */
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ActionTest : public zerbtest::EngineTest {
protected:
    // This override replaces the base SetUp, so it has to call it before it uses the scene.
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    Node* node = nullptr;
};

} // namespace

TEST_F(ActionTest, DelayThenCallFiresAfterTheDelay) {
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.8f), CallFunc::create([&] { ++calls; })}));
    // 47 frames are 0.783 s, just short of the 0.8 s delay; two more make 0.817 s.
    step(47);
    EXPECT_EQ(calls, 0);
    step(2);
    EXPECT_EQ(calls, 1);
    // A finished action is taken off its node without any call to stop it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    // Fade in 1 s, wait 1 s, fade out 0.5 s, then call: done 2.5 s after the start.
    int calls = 0;
    node->setOpacity(0);
    node->runAction(Sequence::create({FadeIn::create(1.0f), DelayTime::create(1.0f), FadeOut::create(0.5f),
                                      CallFunc::create([&] { ++calls; })}));
    step(30);
    // Half of the one-second fade gives about 127.5 of 255, and the tolerance covers the rounding.
    EXPECT_NEAR(node->getOpacity(), 128, 2);
    step(30);
    EXPECT_EQ(node->getOpacity(), 255);
    // 30 + 30 + 89 frames make 149, one short of the 150 that 2.5 s take. If each step dropped its
    // leftover time, the call would come later than frame 151.
    step(89);
    EXPECT_EQ(calls, 0);
    step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, SpawnRunsTogetherAndMoveScaleTintReachTheirEnds) {
    node->runAction(Spawn::create(
        {MoveBy::create(1.0f, {0, 50}), ScaleTo::create(0.5f, 2.0f), TintTo::create(1.0f, {255, 0, 0})}));
    // At 0.5 s the scaling is complete while the move is halfway, at 25 of 50, which shows that
    // the parts start together.
    step(30);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_NEAR(node->getPositionY(), 25, 0.5);
    step(31);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_EQ(node->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverBobsUntilStoppedAndTagsFindActions) {
    Action* bob = RepeatForever::create(
        Sequence::create({MoveBy::create(0.75f, {0, 10}), MoveBy::create(0.75f, {0, -10})}));
    bob->setTag(7);
    node->runAction(bob);
    // One bob takes 1.5 s, so 180 frames are two full rounds and the node is back near its
    // starting height.
    step(60 * 3);
    EXPECT_NEAR(node->getPositionY(), 0, 0.5);
    EXPECT_EQ(node->getActionByTag(7), bob);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionTest, BlinkRestoresVisibilityAndRemoveSelfEndsASequence) {
    int after = 0;
    node->runAction(
        Sequence::create({Blink::create(1.0f, 4), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    bool sawHidden = false;
    // The loop ends at frame 55, before the one-second blink does, so RemoveSelf has not yet run.
    for (int frame = 0; frame < 55; ++frame) {
        step();
        sawHidden = sawHidden || !node->isVisible();
    }
    EXPECT_TRUE(sawHidden);
    // RemoveSelf makes the scene drop its reference, so the test needs its own to read the node
    // afterwards.
    node->retain();
    step(10);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(after, 0) << "nothing runs after the sequence removed its own node";
    node->release();
}

TEST_F(ActionTest, PausedEngineHoldsActions) {
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    Director::instance().pause();
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    Director::instance().resume();
    // A full 60 frames are still needed after the resume, so the 30 paused ones did not count
    // towards the move.
    step(60);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}
