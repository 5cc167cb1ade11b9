/*
 * Checks how a ScrollView moves, limits and clips its container, and how it shares touches with
 * buttons inside it. The fixture builds the view and its container, and tests move it by
 * setContentOffset or by simulated finger drags, then read the offset back. Time passes only
 * through step, so a drag's speed depends on the frames it is spread over, and coasting or
 * springing back needs further steps after the release. Buttons append their events to a shared
 * list, which shows whether the button or the view got the touch.
 */
#include "engine/ui/ScrollView.h"

#include "engine/ui/Button.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A vertical list 300 × 1000 seen through a 300 × 400 view whose lower-left corner is at (100, 100).
class ScrollViewTest : public zerbtest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        container = Layer::create();
        scrollView = ScrollView::create({300, 400}, container);
        scrollView->setPosition(100, 100);
        scrollView->setContainerSize({scrollView->getContainerSize().width, 1000});
        // The view is 400 high, so the vertical offset ranges from 400 - 1000 = -600 to 0. At 0
        // the container's lower edge is in view, at -600 its upper edge.
        scrollView->setContainerSize({300, 1000});
        scene->addChild(scrollView);
    }

    /// Drags one finger from `from` by `delta` in `frames` equal moves, one frame apart.
    void drag(Vec2 from, Vec2 delta, int frames, bool release = true) {
        touch(TouchPhase::Began, 0, from);
        for (int i = 1; i <= frames; ++i) {
            // A frame passes before each move, which spreads the drag over time and so gives it a
            // speed at release.
            step();
            // Computed from the start point rather than added up, so rounding does not build up
            // and the last move lands on `from + delta`.
            touch(TouchPhase::Moved, 0, from + delta * (static_cast<float>(i) / frames));
        }
        // With `release` false the finger stays down, and the test must send its own further moves
        // and the end.
        if (release) {
            touch(TouchPhase::Ended, 0, from + delta);
        }
    }

    /// A button in the container at `where` (container space) that records its events.
    Button* addButton(Vec2 where) {
        Button* button = Button::create("btn_normal.png");
        button->setPosition(where);
        button->addTouchEventListener([this](Ref*, TouchEventType type) {
            // Indexed by the enum's value, so the names must stay in the order of TouchEventType.
            const char* names[] = {"began", "moved", "ended", "cancelled"};
            events.push_back(names[static_cast<int>(type)]);
        });
        container->addChild(button);
        return button;
    }

    Layer* container = nullptr;
    ScrollView* scrollView = nullptr;
    std::vector<std::string> events;
};

} // namespace

TEST_F(ScrollViewTest, OffsetIsTheContainerPositionWithinItsLimits) {
    EXPECT_EQ(scrollView->getViewSize(), Size(300, 400));
    EXPECT_EQ(scrollView->getContainer(), container);
    EXPECT_EQ(scrollView->getMinContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(scrollView->getMaxContainerOffset(), Vec2(0, 0));

    scrollView->setContentOffset({0, -600});
    EXPECT_EQ(container->getPosition(), Vec2(0, -600));

    struct Case {
        bool bounceable;
        Vec2 requested;
        Vec2 result;
    };
    // Without bounce a request is clamped on both axes: x 20 becomes 0 because the container is
    // just as wide as the view. With bounce the same kind of request may go past the limits.
    const Case cases[] = {
        {false, {0, 50}, {0, 0}}, {false, {0, -700}, {0, -600}}, {false, {20, -100}, {0, -100}},
        {true, {0, 50}, {0, 50}}, {true, {0, -700}, {0, -700}},
    };
    for (const Case& c : cases) {
        scrollView->setBounceable(c.bounceable);
        scrollView->setContentOffset(c.requested);
        EXPECT_EQ(scrollView->getContentOffset(), c.result);
    }

    // A short container rests against the top; a narrow one against the left.
    scrollView->setContainerSize({100, 250});
    // Both limits meet at 400 - 250 = 150, so the container has no room to scroll.
    EXPECT_EQ(scrollView->getMinContainerOffset(), Vec2(0, 150));
    EXPECT_EQ(scrollView->getMaxContainerOffset(), Vec2(0, 150));
}

TEST_F(ScrollViewTest, AnimatedOffsetSlidesThere) {
    scrollView->setContentOffset({0, -600}, true);
    // The animated call moves nothing by itself; the offset changes only as frames are stepped.
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, 0));
    step(3);
    float partWay = scrollView->getContentOffset().y;
    EXPECT_LT(partWay, 0);
    EXPECT_GT(partWay, -600);
    step(30);
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAlongItsDirection) {
    scrollView->setContentOffset({0, -600});
    drag({250, 300}, {40, 50}, 5);
    // Only the vertical part of the drag counts: -600 + 50 = -550, and the 40 sideways are
    // dropped.
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, -550));

    scrollView->setDirection(ScrollView::Direction::Horizontal);
    scrollView->setContainerSize({900, 1000});
    scrollView->setContentOffset({0, -600});
    // Time for leftover motion from the first drag to show itself: y must still be -600 after the
    // second one.
    step(60);
    drag({250, 300}, {-40, 50}, 5);
    EXPECT_FLOAT_EQ(scrollView->getContentOffset().y, -600);
    EXPECT_LT(scrollView->getContentOffset().x, -39);
}

TEST_F(ScrollViewTest, WithoutBounceTheLimitsAreHard) {
    scrollView->setBounceable(false);
    drag({250, 300}, {0, 100}, 4, false);
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, 0)) << "pulling past the bottom does nothing";
    // The finger goes from y 400 to 200, and the offset follows by the full -200. Had the useless
    // pull of 100 been remembered, it would be only -100.
    touch(TouchPhase::Moved, 0, {250, 200});
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, -200)) << "moving back scrolls at once";
    touch(TouchPhase::Ended, 0, {250, 200});
}

TEST_F(ScrollViewTest, WithBounceAPulledContainerSpringsBack) {
    // The finger is held, so the stretched offset can be read before the spring starts.
    drag({250, 300}, {0, 100}, 4, false);
    float pulled = scrollView->getContentOffset().y;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 100) << "pulling past a limit meets resistance";
    touch(TouchPhase::Ended, 0, {250, 400});
    // The release starts the spring, and 120 frames later the container must rest exactly on the
    // limit.
    EXPECT_TRUE(scrollView->isMovingByItself());
    step(120);
    EXPECT_FALSE(scrollView->isMovingByItself());
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AFlingCoastsAndSlowsDown) {
    scrollView->setContentOffset({0, -600});
    // The drag covers 150 in 5 frames, 30 a frame, and that speed carries on as the fling after
    // release.
    drag({250, 150}, {0, 150}, 5);
    float released = scrollView->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, -450);
    step(1);
    float firstStep = scrollView->getContentOffset().y - released;
    EXPECT_GT(firstStep, 5);
    float before = scrollView->getContentOffset().y;
    step(10);
    float laterStep = scrollView->getContentOffset().y - before;
    // Ten later frames must cover less than ten times the first one, which holds only if the speed
    // drops.
    EXPECT_LT(laterStep, firstStep * 10) << "the fling decelerates";
    step(600);
    EXPECT_FALSE(scrollView->isMovingByItself());
    EXPECT_GT(scrollView->getContentOffset().y, before);
    EXPECT_LE(scrollView->getContentOffset().y, 0.0f);
}

TEST_F(ScrollViewTest, AFlingWithoutBounceStopsAtTheLimit) {
    scrollView->setBounceable(false);
    scrollView->setContentOffset({0, -60});
    // Leaves the offset at -60 + 50 = -10 while moving 25 a frame, so the fling has less than one
    // frame's distance left before the limit.
    drag({250, 150}, {0, 50}, 2);
    step(120);
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(scrollView->isMovingByItself());
}

TEST_F(ScrollViewTest, PausingTheEngineStopsTheFlingButNotTheDrag) {
    scrollView->setContentOffset({0, -600});
    drag({250, 150}, {0, 150}, 5);
    Director::instance().pause();
    // Read after the pause, while the fling still has speed, so any drift in the next ten frames
    // would show.
    float paused = scrollView->getContentOffset().y;
    step(10);
    EXPECT_EQ(scrollView->getContentOffset().y, paused);
    touch(TouchPhase::Began, 0, {250, 300});
    touch(TouchPhase::Moved, 0, {250, 320});
    EXPECT_FLOAT_EQ(scrollView->getContentOffset().y, paused + 20);
    touch(TouchPhase::Ended, 0, {250, 320});
    // The Director is a shared instance, so the pause is undone before the test ends.
    Director::instance().resume();
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheView) {
    Sprite* row = Sprite::createWithSpriteFrameName("icon.png");
    container->addChild(row);
    scrollView->setScale(0.5f);
    zerbtest::QuadRecorder recorder;
    draw(recorder);
    ASSERT_EQ(recorder.clipPushes.size(), 1u);
    // The clip is in world space and follows the scale: 300 × 400 at 0.5 is 150 × 200, with the
    // lower-left corner staying at (100, 100).
    EXPECT_EQ(recorder.clipPushes[0], Rect(100, 100, 150, 200));
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].clips, (std::vector<Rect>{Rect(100, 100, 150, 200)}));
}

TEST_F(ScrollViewTest, ATapOnAButtonInsideFiresAndADragTakesItOver) {
    scrollView->setContentOffset({0, -600});
    // Container point (150, 800) is shown at world (250, 300).
    addButton({150, 800});
    tap({250, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));

    events.clear();
    drag({250, 300}, {0, 5}, 1);
    // A slip of 5 stays with the button: it gets the move and the end, and the list does not
    // scroll.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "ended"})) << "a small slip is still a tap";
    EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, -600));

    events.clear();
    drag({250, 300}, {0, 60}, 6);
    // The first move is already 10 long. The view takes the touch over there, so the button sees a
    // cancel and neither a move nor an end.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "cancelled"}));
    // More than 40 of the finger's 60 must reach the list; the bound leaves room for the distance
    // spent before the takeover.
    EXPECT_GT(scrollView->getContentOffset().y, -600 + 40) << "the list follows the finger once taken over";
}

TEST_F(ScrollViewTest, ButtonsScrolledOutOfTheViewCannotBeTouched) {
    scrollView->setContentOffset({0, -600});
    // Container point (150, 200) is shown at world (250, -300): below the view.
    addButton({150, 200});
    scrollView->setContentOffset({0, -280});
    // Now it is at world (250, 20): on screen, yet outside the view rectangle (y 100 … 500).
    tap({250, 20});
    EXPECT_TRUE(events.empty());
    // Moves the button to world y = 200 - 150 + 100 = 150, inside the view. This tap fires, so the
    // silence before came from the view's edge and not from a dead button.
    scrollView->setContentOffset({0, -150});
    tap({250, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollViewTest, AHorizontalListLetsVerticalSlipsTap) {
    scrollView->setDirection(ScrollView::Direction::Horizontal);
    scrollView->setBounceable(false);
    scrollView->setContainerSize({900, 400});
    addButton({150, 200});
    drag({250, 300}, {0, 9}, 3);
    // Movement across the scroll direction does not take the touch over, so all three moves reach
    // the button.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
    events.clear();
    drag({250, 300}, {-30, 0}, 5);
    // The drag goes 6 per move: at 6 the button still gets a move, at 12 the view takes over.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_LT(scrollView->getContentOffset().x, -10);
}
