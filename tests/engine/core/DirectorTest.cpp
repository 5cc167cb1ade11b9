/*
 * Checks how the Director fits the design area into a window, changes scenes with a cross-fade,
 * runs frame hooks and draws its overlay. All tests work on the one Director::instance(), with
 * `scene`, `step` and `tap` coming from the fixture. Time moves only through step(), so the fade
 * and the hooks can be checked frame by frame.
 */
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/QuadRecorder.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DirectorTest : public zerbtest::EngineTest {};

// The frame is in window pixels; the visible size and its origin are in design points.
struct VisibleAreaCase {
    Size frame;
    Size visible;
    Vec2 origin;
};

} // namespace

TEST_F(DirectorTest, NoBorderShowsTheCentreOfTheDesignArea) {
    // The larger of the ratios width / 1136 and height / 852 is the scale, so the window is always
    // filled. For 1920 by 1200 that is 1.69 from the width; 1200 / 1.69 gives 710 visible points,
    // and (852 - 710) / 2 = 71 are cut at the bottom.
    const VisibleAreaCase cases[] = {
        {{1136, 639}, {1136, 639}, {0, 106.5f}},  // 16:9 phone: top and bottom cut
        {{1136, 852}, {1136, 852}, {0, 0}},       // 4:3: everything
        {{2272, 1278}, {1136, 639}, {0, 106.5f}}, // same shape, twice the pixels
        {{800, 800}, {852, 852}, {142, 0}},       // square: the sides are cut
        {{1920, 1200}, {1136, 710}, {0, 71}},     // 16:10
    };
    Director& director = Director::instance();
    for (const VisibleAreaCase& c : cases) {
        director.setFrameSize(c.frame);
        EXPECT_NEAR(director.getVisibleSize().width, c.visible.width, 0.01)
            << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(director.getVisibleSize().height, c.visible.height, 0.01)
            << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(director.getVisibleOrigin().x, c.origin.x, 0.01);
        EXPECT_NEAR(director.getVisibleOrigin().y, c.origin.y, 0.01);
        // The design size does not follow the window; only the visible part of it does.
        EXPECT_EQ(director.getWinSize(), (Size{1136, 852}));
        // The window's top-left pixel is the top-left corner of the visible area.
        Vec2 topLeft = director.convertToDesign({0, 0});
        // Window y runs down and design y runs up, so the window's top edge is origin plus height:
        // 71 + 710 = 781 for the 16:10 case.
        EXPECT_NEAR(topLeft.x, c.origin.x, 0.01);
        EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 0.01);
    }
}

TEST_F(DirectorTest, CrossFadeBlocksInputAndDestroysTheOldSceneAtItsEnd) {
    Director& director = Director::instance();
    Scene* oldScene = scene;
    // Without this reference the old scene would be destroyed at the end of the fade, and the
    // checks on it afterwards would read freed memory.
    oldScene->retain();
    Scene* newScene = Scene::create();
    int touchCount = 0;
    auto* listener = TouchOneByOneListener::create();
    listener->onTouchBegan = [&](Touch*) {
        ++touchCount;
        return true;
    };
    director.getEventDispatcher().addListener(listener, newScene);

    director.replaceScene(newScene, 1.0f);
    EXPECT_TRUE(director.isInTransition());
    EXPECT_TRUE(newScene->isRunning()) << "the new scene starts with the fade";
    tap({10, 10});
    // The fade of one second must still run after 59 steps and be over after 61, which leaves a
    // step of room on either side of 60 for rounding.
    step(59);
    tap({10, 10});
    EXPECT_EQ(touchCount, 0);
    EXPECT_TRUE(oldScene->isRunning());

    step(2);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(director.getRunningScene(), newScene);
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_EQ(oldScene->getReferenceCount(), 1) << "only this test still holds the old scene";
    oldScene->release();
    // The same tap as before now arrives, which shows that the fade held it back and not a
    // listener set up wrongly.
    tap({10, 10});
    EXPECT_EQ(touchCount, 1);
}

TEST_F(DirectorTest, FrameHooksRunWhilePaused) {
    Director& director = Director::instance();
    int calls = 0;
    int id = director.addFrameHook([&] { ++calls; });
    director.pause();
    step(3);
    EXPECT_EQ(calls, 3);
    // The hook holds a reference to the local `calls`, so it must not stay registered beyond this
    // test.
    director.removeFrameHook(id);
    step();
    EXPECT_EQ(calls, 3);
}

TEST_F(DirectorTest, TheOverlayIsDrawnAboveEveryScene) {
    Director& director = Director::instance();
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    // Held here so that it can still be asked whether it runs after reset() has dropped it as
    // overlay.
    RefPtr<LayerColor> question = LayerColor::create({0, 0, 255, 255}, 20, 20);
    director.setOverlay(question.get());
    director.replaceScene(Scene::create(), 1.0f);
    zerbtest::QuadRecorder recorder;
    director.drawScene(recorder);
    // The incoming scene is empty, so the two quads are the old scene's red layer and the blue
    // overlay.
    ASSERT_EQ(recorder.quadCount(), 2u) << "the fading scene and the overlay";
    // Blue tells them apart: the red layer has 0 there.
    EXPECT_EQ(recorder.calls.back().quads.front().corners[0].color.b, 255) << "the overlay comes last";
    EXPECT_TRUE(question->isRunning());
    director.reset();
    EXPECT_EQ(director.getOverlay(), nullptr);
    EXPECT_FALSE(question->isRunning());
}
