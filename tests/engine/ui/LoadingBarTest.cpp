/*
 * Checks which part of its picture a LoadingBar draws at a given percentage, and how bars and
 * ImageViews take their size from frames, files and missing pictures. The fixture puts the sprite
 * sheet into the shared frame cache before each test, so pictures can be named by frame. The bar
 * tests add a bar to the fixture's scene, draw into a QuadRecorder and read the one quad back, so
 * no pixels are compared.
 */
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ImageView.h"

#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LoadingBarTest : public zerbtest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
    }
};

} // namespace

TEST_F(LoadingBarTest, DrawsTheFilledPartFromItsDirection) {
    struct Case {
        float percent;
        LoadingBar::Direction direction;
        // The percentage read back after clamping to 0 … 100: 150 becomes 100 and -5 becomes 0.
        float expectedPercent;
        Rect bounds;
        // The picture is cut, not squeezed. At 40 % from the left u runs from 0 to 40/128; from
        // the right it runs from 60/128 to 100/128, and the quad starts at x = 50 + 60 = 110.
        float u0, u1;
    };
    // The bar picture is 100 × 10 at (0, 20) of a 128 × 40 sheet; the bar is centred on (100, 100).
    const Case cases[] = {
        {100, LoadingBar::Direction::Left, 100, {50, 95, 100, 10}, 0, 100.0f / 128},
        {40, LoadingBar::Direction::Left, 40, {50, 95, 40, 10}, 0, 40.0f / 128},
        {40, LoadingBar::Direction::Right, 40, {110, 95, 40, 10}, 60.0f / 128, 100.0f / 128},
        {150, LoadingBar::Direction::Right, 100, {50, 95, 100, 10}, 0, 100.0f / 128},
        {-5, LoadingBar::Direction::Left, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        LoadingBar* bar = LoadingBar::create("bar.png");
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        bar->setPosition(100, 100);
        scene->addChild(bar);
        EXPECT_EQ(bar->getPercent(), c.expectedPercent);
        EXPECT_EQ(bar->getContentSize(), Size(100, 10)) << "the size does not depend on the percentage";
        zerbtest::QuadRecorder recorder;
        draw(recorder);
        // An empty bar draws no quad at all, rather than one of zero width.
        if (c.expectedPercent == 0) {
            EXPECT_EQ(recorder.quadCount(), 0u);
        } else {
            ASSERT_EQ(recorder.quadCount(), 1u);
            const Quad& quad = recorder.calls[0].quads[0];
            EXPECT_EQ(zerbtest::boundsOf(quad), c.bounds);
            EXPECT_FLOAT_EQ(quad.corners[0].texCoord.x, c.u0);
            EXPECT_FLOAT_EQ(quad.corners[1].texCoord.x, c.u1);
            // The percentage cuts u only; v spans the full picture height, rows 20 to 30 of 40, in
            // each case that draws.
            EXPECT_FLOAT_EQ(quad.corners[0].texCoord.y, 30.0f / 40);
            EXPECT_FLOAT_EQ(quad.corners[2].texCoord.y, 20.0f / 40);
        }
        // Without this the next case would draw two bars and fail its quad count.
        bar->removeFromParent();
    }
}

TEST_F(LoadingBarTest, TintScaleAndAMissingPicture) {
    LoadingBar* bar = LoadingBar::create("bar.png", TextureSource::Frame, 50);
    bar->setColor({255, 255, 255});
    bar->setScaleX(2);
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    zerbtest::QuadRecorder recorder;
    draw(recorder);
    ASSERT_EQ(recorder.quadCount(), 1u);
    // Half of the 100 wide picture, stretched twice, is 100 × 0.5 × 2 = 100 wide again.
    EXPECT_EQ(zerbtest::boundsOf(recorder.calls[0].quads[0]), Rect(0, 0, 100, 10));

    zerbtest::LogCapture log;
    LoadingBar* missing = LoadingBar::create("no_bar.png");
    // A missing picture still gives a usable bar of size 0 × 0, and its name is logged once.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(log.count("no_bar.png"), 1u);
}

TEST_F(LoadingBarTest, ImageViewIsASpriteThatLoadsFramesAndFiles) {
    ImageView* image = ImageView::create("icon.png");
    // Going through Node makes the cast a run-time check that the object really is a Sprite.
    Sprite* sprite = dynamic_cast<Sprite*>(static_cast<Node*>(image));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setSpriteFrame("bar.png");
    EXPECT_EQ(image->getContentSize(), Size(100, 10));
    image->loadTexture("ui/picture.png", TextureSource::File);
    EXPECT_EQ(image->getContentSize(), Size(6, 4));

    zerbtest::LogCapture log;
    ImageView* missing = ImageView::create("no_such_icon.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getSpriteFrame(), nullptr);
    EXPECT_EQ(log.count("no_such_icon.png"), 1u);
}
