#include "game/screens/SceneShop.h"

#include "ShopTestFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using zerbtest::ShopTestFixture;

class SceneShopScreenshotTest : public ShopTestFixture {
protected:
    /// The window pixel under a design point, for the 1136 x 639 window of the fixture.
    static engine::Color4B pixelAt(const engine::RgbaImage& image, engine::Vec2 world) {
        engine::Vec2 origin = engine::Director::instance().getVisibleOrigin();
        return image.pixelAt(static_cast<int>(world.x - origin.x),
                             image.height - 1 - static_cast<int>(world.y - origin.y));
    }

    static int brightness(engine::Color4B color) { return color.r + color.g + color.b; }
};

// Renders the shop as a 16:9 phone shows it, with a few upgrades bought, into a PNG to compare
// with the asset author's preview (docs/images/shop.png); the path is printed.
TEST_F(SceneShopScreenshotTest, SoldOutAndLockedButtonsAreDrawnGrey) {
    SaveKeys::coinBalance.write(12480);
    SaveKeys::bombCapacityLevel.write(1);
    SaveKeys::rapidFireLevel.write(2);
    SaveKeys::revivalBought.write(1);
    scene->addChild(engine::LayerColor::create({120, 170, 90, 255}));
    ASSERT_NE(open(), nullptr);
    step();

    auto target = engine::OffscreenRenderer::create(1136, 639);
    ASSERT_NE(target, nullptr);
    engine::RgbaImage image = target->renderFrame();
    ASSERT_FALSE(image.isEmpty());
    const std::string path = zerbtest::tempPath("zerb-shop.png");
    EXPECT_TRUE(image.savePng(path));
    std::printf("shop screenshot: %s\n", path.c_str());

    // Left of the caption, on the button's face.
    const engine::Vec2 besideCaption{-50, 0};
    const int buyable = brightness(pixelAt(image, worldPositionOf(buyButton(2)) + besideCaption));
    const int soldOut = brightness(pixelAt(image, worldPositionOf(buyButton(4)) + besideCaption));
    const int locked = brightness(pixelAt(image, worldPositionOf(buyButton(10)) + besideCaption));
    EXPECT_GT(buyable, 0);
    EXPECT_LT(soldOut, buyable * 3 / 4);
    EXPECT_LT(locked, buyable * 3 / 4);
}

} // namespace
