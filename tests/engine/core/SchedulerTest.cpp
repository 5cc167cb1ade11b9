/*
 * Checks when node timers fire, what delta they pass, and what becomes of them when nodes pause,
 * leave or join the scene. The tests schedule lambdas that bump local counters, advance the engine
 * a number of frames with step(), and compare the counters afterwards. Sixty frames stand for one
 * second, so expected times turn into frame numbers. The lambdas hold references to locals of the
 * test body, so no frame may run them once that body has returned.
 */
#include "engine/core/Scheduler.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SchedulerTest : public zerbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }

    /// Runs whole seconds of 60 frames and returns the frames (1-based) at which `fired` grew.
    std::vector<int> framesOfFiring(int frames, const int& fired) {
        std::vector<int> result;
        for (int frame = 1; frame <= frames; ++frame) {
            // The callback changes the caller's counter during step(), which is why it comes in by
            // reference. A frame with two firings would still be listed once.
            int before = fired;
            step();
            if (fired != before) {
                result.push_back(frame);
            }
        }
        return result;
    }

    Node* node = nullptr;
};

} // namespace

TEST_F(SchedulerTest, DelayIntervalAndRepeatGiveFirstFiringThenFurtherOnes) {
    // A spawner with a 4 s interval, a 4 s delay and 2 further firings places enemies at 4, 8, 12 s.
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 4.0f, 2, 4.0f, "spawn");
    // Twenty seconds leave eight more after the last expected firing at 12 s, so a fourth one
    // would show up as an extra entry.
    std::vector<int> frames = framesOfFiring(60 * 20, fired);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[0], 240, 1);
    EXPECT_NEAR(frames[1], 480, 1);
    EXPECT_NEAR(frames[2], 720, 1);
    EXPECT_FALSE(node->isScheduled("spawn"));
}

TEST_F(SchedulerTest, SchedulingARunningTimerOnlyChangesItsInterval) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 1.0f, 3, 1.0f, "spawn");
    // One frame more than the 60 of the delay, so that rounding in the summed frame times cannot
    // hold back the first firing.
    step(61);
    EXPECT_EQ(fired, 1);
    int replacementCalls = 0;
    // The key "spawn" is still running, so the new callback, count and delay are dropped and just
    // the 2 s interval is taken over.
    node->schedule([&](float) { ++replacementCalls; }, 2.0f, 10, 0.0f, "spawn");
    step(60 * 10);
    EXPECT_EQ(replacementCalls, 0) << "the running timer keeps its callback";
    // Ten seconds would hold five firings 2 s apart, but 1 has happened and 3 remain, which makes
    // 4.
    EXPECT_EQ(fired, 4) << "and its remaining count: 3 more firings";
}

TEST_F(SchedulerTest, FiresAtMostOncePerFrameWithTheTimeSinceTheLastFiring) {
    std::vector<float> deltas;
    // The interval is shorter than a frame (1/60 s is about 0.0167 s), yet three frames give three
    // firings, with no second one to catch up.
    node->schedule([&](float dt) { deltas.push_back(dt); }, 0.015f, "walk");
    step(3);
    ASSERT_EQ(deltas.size(), 3u);
    for (float dt : deltas) {
        EXPECT_NEAR(dt, 1.0f / 60.0f, 1e-5);
    }

    std::vector<float> slow;
    // The interval lies between one and two frames. Dropping the remainder after a firing would
    // give 30 firings in 60 frames; carrying it over gives 1 / 0.03, about 33.
    node->schedule([&](float dt) { slow.push_back(dt); }, 0.03f, "slowWalk");
    step(60);
    float total = 0;
    for (float dt : slow) {
        total += dt;
    }
    EXPECT_NEAR(slow.size(), 33, 1) << "about one firing per 0.03 s";
    EXPECT_NEAR(total, 1.0f, 0.04f) << "the deltas add up to the time that passed";
}

TEST_F(SchedulerTest, PausedEngineAndNodesOutsideTheSceneStandStill) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0, "tick");
    Director::instance().pause();
    step(5);
    EXPECT_EQ(fired, 0);
    Director::instance().resume();
    step();
    // The five paused frames are not made up for: one frame after resuming gives one firing.
    EXPECT_EQ(fired, 1);

    // A node that is not yet in the scene keeps its timer waiting until it is added.
    Node* waiting = Node::create();
    // No parent holds this node during the next three frames, so the test keeps its own reference
    // until release() at the end.
    waiting->retain();
    int waited = 0;
    waiting->schedule([&](float) { ++waited; }, 0, "tick");
    step(3);
    EXPECT_EQ(waited, 0);
    scene->addChild(waiting);
    step();
    EXPECT_EQ(waited, 1);
    waiting->release();
}

TEST_F(SchedulerTest, ACallbackMayRemoveItsOwnNode) {
    bool removed = false;
    Node* doomed = Node::create();
    scene->addChild(doomed);
    doomed->schedule(
        [&, doomed](float) {
            // This drops the scene's reference while the node's own timer is running, so something
            // else has to keep the node alive until the callback returns.
            doomed->removeFromParent();
            removed = true;
            EXPECT_EQ(doomed->getParent(), nullptr) << "still alive during its own callback";
        },
        0, "tick");
    step(2);
    EXPECT_TRUE(removed);
    // The one child left is the fixture's own node.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrame) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* counter = new Counter();
    // Made with new, the counter is handed to the autorelease pool; from addChild() on the scene
    // keeps it alive.
    counter->autorelease();
    scene->addChild(counter);
    counter->scheduleUpdate();
    step(4);
    EXPECT_EQ(counter->updates, 4);
    counter->unscheduleUpdate();
    step();
    EXPECT_EQ(counter->updates, 4);
}

TEST_F(SchedulerTest, TargetsKeepTheirOrderAndTheirOwnTimersWhileOthersComeAndGo) {
    // Twelve nodes tick every frame and note who ticked; every third one leaves the scene, one is
    // paused, one stops its timer and a newcomer joins, several times over.
    std::vector<int> ticks;
    // Ids are added in ascending order and entries stay after a removal, so the index equals the
    // id. The pointer of a removed node must not be used again.
    std::vector<Node*> nodes;
    auto addTicker = [&](int id) {
        Node* ticker = Node::create();
        scene->addChild(ticker);
        // The id is copied because the parameter is gone by the time the timer fires, while ticks
        // outlives the frames run here.
        ticker->schedule([&ticks, id](float) { ticks.push_back(id); }, 0, "tick");
        nodes.push_back(ticker);
    };
    for (int id = 0; id < 12; ++id) {
        addTicker(id);
    }
    auto tickedIn = [&](int frames) {
        ticks.clear();
        step(frames);
        return ticks;
    };
    EXPECT_EQ(tickedIn(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    for (int id : {0, 3, 6, 9}) {
        nodes[id]->removeFromParent();
    }
    nodes[4]->pause();
    nodes[7]->unschedule("tick");
    addTicker(12);
    // Nodes 0, 3, 6 and 9 are gone, 4 is paused and 7 has no timer; the rest keep their order and
    // the newcomer comes last.
    EXPECT_EQ(tickedIn(1), (std::vector<int>{1, 2, 5, 8, 10, 11, 12}));

    nodes[4]->resume();
    for (int id : {1, 2, 5, 10}) {
        nodes[id]->removeFromParent();
    }
    // Node 4 returns to its old place ahead of 8 instead of joining at the end. Two frames give
    // the same sequence twice.
    EXPECT_EQ(tickedIn(2), (std::vector<int>{4, 8, 11, 12, 4, 8, 11, 12}));
    EXPECT_TRUE(nodes[11]->isScheduled("tick"));
    EXPECT_FALSE(nodes[7]->isScheduled("tick"));
    EXPECT_EQ(Director::instance().getScheduler().getTimerCount(), 4u);
}
