/*
 * Checks in which order touches and keys reach the listeners, and who is left out when one
 * swallows them. The helpers add nodes whose listeners write "name:event" into a shared log; a
 * test then sends a tap, which is a touch that begins and ends, and compares the log with the
 * expected order. Listeners are bound to nodes, so the place of a node in the scene decides the
 * turn of its listener.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

class EventDispatcherTest : public zerbtest::EngineTest {
protected:
    EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

    /// A node with a one-by-one listener that claims every touch and logs what it sees.
    Node* addClaimingNode(Node* parent, const std::string& name, int z, bool swallow) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* listener = TouchOneByOneListener::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value because the handler runs long after this call has
        // returned.
        listener->onTouchBegan = [this, name](Touch*) {
            log.push_back(name + ":began");
            // Claiming the touch is what entitles this listener to its end; swallowing is a
            // separate choice.
            return true;
        };
        listener->onTouchEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
        dispatcher().addListener(listener, node);
        return node;
    }

    // Logs how many touches arrive together. It has no handler for the end, so a tap leaves one
    // entry at most.
    Node* addAllAtOnceNode(Node* parent, const std::string& name, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* listener = TouchAllAtOnceListener::create();
        listener->onTouchesBegan = [this, name](const std::vector<Touch*>& began) {
            log.push_back(name + ":began x" + std::to_string(began.size()));
        };
        dispatcher().addListener(listener, node);
        return node;
    }

    std::vector<std::string> log;
};

} // namespace

TEST_F(EventDispatcherTest, TopMostIsAskedFirstAndSwallowingStopsTheTouch) {
    addClaimingNode(scene, "low", 0, false);
    addClaimingNode(scene, "high", 3, true);
    // Even with the highest z this node hears nothing: a swallowed touch does not reach the
    // all-at-once listeners either.
    addAllAtOnceNode(scene, "sticks", 10);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"high:began", "high:ended"}));
}

TEST_F(EventDispatcherTest, OneByOneBeforeAllAtOnceAndUnswallowedTouchesGoOn) {
    addAllAtOnceNode(scene, "sticks", 10);
    addClaimingNode(scene, "low", 0, false);
    tap({10, 10});
    // The kind of listener comes before z: "low" at 0 is asked before "sticks" at 10. The end is a
    // second round, hence last.
    EXPECT_EQ(log, (std::vector<std::string>{"low:began", "sticks:began x1", "low:ended"}));
}

// All z are equal here. The pop-up, added last, is asked first and lets the touch go on; the
// button is asked before its parent, the overlay.
TEST_F(EventDispatcherTest, ChildrenAboveTheirParentAndLaterArrivalsAboveEarlier) {
    Node* overlay = addClaimingNode(scene, "overlay", 0, true);
    addClaimingNode(overlay, "button", 0, true);
    addClaimingNode(scene, "popup", 0, false);
    tap({10, 10});
    EXPECT_EQ(log.front(), "popup:began");
    EXPECT_EQ(log[1], "button:began");
}

TEST_F(EventDispatcherTest, OnlyTheClaimingListenerGetsTheEnd) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* picky = TouchOneByOneListener::create();
    // Refuses the tap at x = 10 and claims the one at x = 200, so just the second may bring an
    // end.
    picky->onTouchBegan = [](Touch* touch) { return touch->getLocation().x > 100; };
    int ended = 0;
    picky->onTouchEnded = [&](Touch*) { ++ended; };
    dispatcher().addListener(picky, node);
    tap({10, 10});
    EXPECT_EQ(ended, 0);
    tap({200, 10});
    EXPECT_EQ(ended, 1);
}

TEST_F(EventDispatcherTest, TouchesGoOnWhileThePausedEngineHoldsTimers) {
    addClaimingNode(scene, "popup", 3, true);
    Director::instance().pause();
    tap({10, 10});
    // Two entries: the beginning and the end of the tap.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventDispatcherTest, ListenersOfRemovedNodesAreGoneAndAHandlerMayRemoveItsNode) {
    Node* popup = addClaimingNode(scene, "popup", 3, true);
    auto* closer = TouchOneByOneListener::create();
    closer->setSwallowTouches(true);
    closer->onTouchBegan = [](Touch*) { return true; };
    // Removes the node tree that holds this very listener while its touch is still being handed
    // out; the dispatcher has to cope with that.
    closer->onTouchEnded = [popup](Touch*) { popup->removeFromParent(); };
    Node* button = Node::create();
    popup->addChild(button);
    dispatcher().addListener(closer, button);
    // Removal from the parent drops the scene's reference, so this one keeps the pop-up alive for
    // the getParent() check.
    popup->retain();
    tap({10, 10});
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(log.empty()) << "the button above the pop-up swallowed the touch";
    popup->release();
    // By now the pop-up may be destroyed, so this also shows that no listener of it is left
    // behind.
    tap({10, 10});
    EXPECT_TRUE(log.empty()) << "the removed pop-up hears nothing";
}

TEST_F(EventDispatcherTest, KeysReachEveryKeyboardListener) {
    int released = 0;
    for (int i = 0; i < 2; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        auto* keys = KeyboardListener::create();
        keys->onKeyReleased = [&](KeyCode code) { released += code == KeyCode::Escape ? 1 : 0; };
        dispatcher().addListener(keys, node);
    }
    // False means that the key is released, which is the handler set above. Each of the two
    // listeners adds one.
    dispatcher().dispatchKey(KeyCode::Escape, false);
    EXPECT_EQ(released, 2);
}

TEST_F(EventDispatcherTest, ASwallowingKeyboardListenerKeepsTheKeyFromThoseBelow) {
    std::vector<std::string> heard;
    // "question" is added last and so lies above "scene" at the same z; it alone swallows, and the
    // key must stop there.
    for (const char* name : {"scene", "question"}) {
        Node* node = Node::create();
        scene->addChild(node);
        auto* keys = KeyboardListener::create();
        keys->setSwallowKeys(std::string(name) == "question");
        keys->onKeyReleased = [&heard, name](KeyCode) { heard.push_back(name); };
        dispatcher().addListener(keys, node);
    }
    dispatcher().dispatchKey(KeyCode::Escape, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"question"}));
}

TEST_F(EventDispatcherTest, TheOverlayIsAskedFirstAlsoDuringASceneChange) {
    // Even z 100 does not lift the pop-up above the overlay, which is not part of the scene.
    addClaimingNode(scene, "popup", 100, true);
    Node* overlay = Node::create();
    Director::instance().setOverlay(overlay);
    addClaimingNode(overlay, "question", 0, true);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"question:began", "question:ended"}));

    log.clear();
    // The change blocks touches for both scenes, but the overlay must go on hearing them.
    Director::instance().replaceScene(Scene::create(), 1.0f);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"question:began", "question:ended"}));

    log.clear();
    // Taken away while the fade still runs, so one tap checks both that the overlay is gone and
    // that the scenes are still blocked.
    Director::instance().setOverlay(nullptr);
    tap({10, 10});
    EXPECT_TRUE(log.empty()) << "the removed overlay hears nothing, and the fading scenes neither";
}
