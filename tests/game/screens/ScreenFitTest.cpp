#include "game/screens/ScreenFit.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
    const char* name;
    engine::Size frame;
    float lift;
    float scale;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenFitTest : public zerbtest::EngineTest, public testing::WithParamInterface<FitCase> {
protected:
    /// A layout like the overlays': a 900 × 530 panel at (568, 476), lower edge 211, top 741, a
    /// place marker above it that draws nothing, and a button inside the panel.
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::Node::create();
        root->setContentSize({1136, 852});
        panel = engine::Sprite::create();
        panel->setContentSize({900, 530});
        panel->setPosition(568, 476);
        root->addChild(panel);
        engine::Node* marker = engine::Node::create();
        marker->setContentSize({100, 100});
        marker->setPosition(0, 800);
        root->addChild(marker);
        scene->addChild(root);
    }

    engine::Node* root = nullptr;
    engine::Sprite* panel = nullptr;
};

TEST_P(ScreenFitTest, TheLayoutRisesAboveTheBannerRoomAndShrinksToTheVisibleTop) {
    engine::Director& director = engine::Director::instance();
    director.setFrameSize(GetParam().frame);
    const ScreenFit fit = ScreenFit::forLayout(*root, *panel);
    EXPECT_NEAR(fit.getLift(), GetParam().lift, 1e-3);
    EXPECT_NEAR(fit.getScale(), GetParam().scale, 1e-4);

    // The panel's lower edge, in the middle, stays 100 points above the visible bottom, or higher.
    const float visibleBottom = director.getVisibleOrigin().y;
    const float visibleTop = visibleBottom + director.getVisibleSize().height;
    const engine::Vec2 bottom = fit.toScreen({568, 211});
    EXPECT_FLOAT_EQ(bottom.x, 568);
    EXPECT_FLOAT_EQ(bottom.y, 211 + GetParam().lift);
    EXPECT_GE(bottom.y, visibleBottom + 100 - 1e-3);
    EXPECT_LE(fit.toScreen({568, 741}).y, visibleTop - 2 + 1e-3);

    // The nodes it is applied to carry the layout's points there.
    fit.applyTo(*root);
    for (engine::Vec2 point : {engine::Vec2{0, 0}, engine::Vec2{100, 650}, engine::Vec2{1136, 852}}) {
        const engine::Vec2 placed = root->convertToWorldSpace(point);
        EXPECT_NEAR(placed.x, fit.toScreen(point).x, 1e-3) << point.x << ", " << point.y;
        EXPECT_NEAR(placed.y, fit.toScreen(point).y, 1e-3) << point.x << ", " << point.y;
    }
}

// Visible bottoms: 16:9 106.5, 4:3 0, 1136 × 540 156, 21:9 182.571. The 16:9 layout needs nothing;
// on taller screens the panel rises to the limit, and where its top (741 + lift) would then pass
// the visible top it shrinks: 1136 × 540 leaves 694 − 256 = 438 of its 530 points, 21:9 leaves
// 667.429 − 282.571 = 384.857.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitTest,
    testing::Values(FitCase{"sixteenByNine", {1136, 639}, 0, 1}, FitCase{"fourByThree", {1024, 768}, 0, 1},
                    FitCase{"short", {1136, 540}, 45, 438.0f / 530},
                    FitCase{"twentyOneByNine", {2520, 1080}, 282.5714f - 211, 384.8571f / 530}),
    [](const testing::TestParamInfo<FitCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(ScreenFitTest, WithoutAFitALayoutStaysWhereItIs) {
    ScreenFit().applyTo(*root);
    EXPECT_EQ(root->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(root->getScale(), 1);
}

} // namespace
