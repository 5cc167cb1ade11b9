/*
 * Renders a scene at several window sizes and checks which part of the design area the NoBorder
 * policy leaves visible. The Director's visible origin and size are compared with the expected
 * rectangle first. Coloured squares at that rectangle's corners and centre then have to appear at
 * the matching pixels of the rendered image. Magenta squares just outside it must leave no pixel.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B GREEN{0, 255, 0, 255};
constexpr Color4B BLUE{0, 0, 255, 255};
constexpr Color4B YELLOW{255, 255, 0, 255};
constexpr Color4B MAGENTA{255, 0, 255, 255};

struct CropCase {
    int width, height;
    /// The part of the 1136 × 852 design area the window shows.
    Rect visible;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failing case shows its window size.
void PrintTo(const CropCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height;
}

class NoBorderCropTest : public ::testing::TestWithParam<CropCase> {
protected:
    // The Director and the pool are shared by the cases, so both are cleared before the next size
    // runs.
    void TearDown() override {
        Director::instance().reset();
        AutoreleasePool::instance().drain();
    }
};

LayerColor* square(Color4B color, Vec2 lowerLeft, float side) {
    LayerColor* layer = LayerColor::create(color, side, side);
    layer->setPosition(lowerLeft);
    return layer;
}

TEST_P(NoBorderCropTest, ShowsTheMiddleOfTheDesignArea) {
    const CropCase& c = GetParam();
    Director& director = Director::instance();
    director.setDesignResolutionSize(1136, 852, ResolutionPolicy::NoBorder);
    // NoBorder scales by the larger of the two ratios, so the window is filled. For 1280 × 1024
    // that is 1024 / 852, about 1.202: 1280 / 1.202 gives 1065 visible points, and (1136 - 1065) /
    // 2 = 35.5 are cut off on each side.
    director.setFrameSize({static_cast<float>(c.width), static_cast<float>(c.height)});
    EXPECT_NEAR(director.getVisibleOrigin().x, c.visible.origin.x, 0.5f);
    EXPECT_NEAR(director.getVisibleOrigin().y, c.visible.origin.y, 0.5f);
    EXPECT_NEAR(director.getVisibleSize().width, c.visible.size.width, 0.5f);
    EXPECT_NEAR(director.getVisibleSize().height, c.visible.size.height, 0.5f);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(RED));
    const float side = 24;
    Vec2 origin = c.visible.origin;
    Vec2 far{c.visible.getMaxX(), c.visible.getMaxY()};
    scene->addChild(square(BLUE, origin, side));
    // A layer's position is its lower-left corner, so the square is moved in by its side to end
    // exactly at the far corner.
    scene->addChild(square(YELLOW, far - Vec2{side, side}, side));
    scene->addChild(square(GREEN, {568 - side / 2, 426 - side / 2}, side));
    // Just outside the visible part, left of and below it: never shown.
    scene->addChild(square(MAGENTA, origin - Vec2{side + 2, 0}, side));
    // Its top edge lies 2 points below the visible origin, so rounding at the border cannot bring
    // it into view.
    scene->addChild(square(MAGENTA, origin - Vec2{0, side + 2}, side));
    director.runWithScene(scene);

    auto target = OffscreenRenderer::create(c.width, c.height);
    ASSERT_NE(target, nullptr);
    RgbaImage image = target->renderFrame();
    ASSERT_EQ(image.width, c.width);
    // Image rows count from the top, so height - 3 is near the bottom. Sampling 2 pixels in from
    // the edges stays inside the square even at 800 × 600, where 24 points shrink to about 17
    // pixels.
    EXPECT_EQ(image.pixelAt(2, c.height - 3), BLUE) << "the visible origin is the lower-left corner";
    EXPECT_EQ(image.pixelAt(c.width - 3, 2), YELLOW)
        << "the visible area's far corner is the upper-right corner";
    EXPECT_EQ(image.pixelAt(c.width / 2, c.height / 2), GREEN) << "the design centre is the window centre";
    int magenta = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            magenta += image.pixelAt(x, y) == MAGENTA;
        }
    }
    EXPECT_EQ(magenta, 0);
}

// 1136 × 639: a phone's 16:9 screen, the design's top and bottom are cut off. 1136 × 852: the
// design's own shape. 1280 × 1024: taller than the design, its sides are cut off. 800 × 600: the
// design's shape, scaled down.
INSTANTIATE_TEST_SUITE_P(FrameSizes, NoBorderCropTest,
                         ::testing::Values(CropCase{1136, 639, {0, 106.5f, 1136, 639}},
                                           CropCase{1136, 852, {0, 0, 1136, 852}},
                                           CropCase{1280, 1024, {35.5f, 0, 1065, 852}},
                                           CropCase{800, 600, {0, 0, 1136, 852}}));

} // namespace
} // namespace engine
