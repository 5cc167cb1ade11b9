/*
 * Draws small scenes into an offscreen SDL target and compares single pixels of the result with
 * colours worked out by hand. The fixture gives the Director a design size equal to the target
 * size, so one design point is one pixel, and each fixture test runs once for each of the two draw
 * paths, which must agree. Most tests build textures from code, place sprites in the running
 * scene, render a frame and read it back; a few drive the renderer directly with quads and clips.
 * The Director and the autorelease pool are shared, so every fixture test empties them at its end.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B GREEN{0, 255, 0, 255};
constexpr Color4B BLUE{0, 0, 255, 255};
constexpr Color4B WHITE{255, 255, 255, 255};
constexpr Color4B BLACK{0, 0, 0, 255};

/// A texture of `width × height` pixels whose colour is given per pixel (x from the left, y from the top).
template <class ColorAt>
Texture* makeTexture(int width, int height, ColorAt colorAt) {
    // Four bytes per pixel, row after row from the top, so the finished buffer holds width ×
    // height × 4 bytes.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = colorAt(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return Texture::createFromPixels(width, height, std::move(rgba));
}

/// Left half red, right half blue: shows mirroring.
Texture* makeRedBlueTexture() {
    return makeTexture(8, 8, [](int x, int) { return x < 4 ? RED : BLUE; });
}

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 2) {
    // The tolerance absorbs rounding in blends: half of 255 may come out as 127 or 128. The
    // parameters are int, so a difference can go below zero before abs.
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

/// Renders scenes at 1136 × 852 pixels (one pixel per design point, nothing cropped) with each draw path.
class SdlRendererTest : public ::testing::TestWithParam<SdlRenderer::DrawPath> {
protected:
    void SetUp() override {
        Director& director = Director::instance();
        director.setDesignResolutionSize(1136, 852, ResolutionPolicy::NoBorder);
        director.setFrameSize({1136, 852});
        director.setClearColor({0, 0, 0, 255});
        m_target = SdlOffscreenRenderer::create(1136, 852);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null target.
        ASSERT_NE(m_target, nullptr);
        m_target->getRenderer().setDrawPath(GetParam());
        m_scene = Scene::create();
        director.runWithScene(m_scene);
    }

    void TearDown() override {
        // The reset comes first so that the Director lets go of the running scene before the pool
        // is drained. The target is still alive at this point, because fixture members are
        // destroyed only after TearDown.
        Director::instance().reset();
        AutoreleasePool::instance().drain();
    }

    /// The picture's pixel at a design point (y up).
    Color4B at(const RgbaImage& image, float x, float y) const {
        // Image rows count from the top, so y is turned round: design y 0 is row 851 and y 851 is
        // row 0.
        return image.pixelAt(static_cast<int>(x), static_cast<int>(852 - 1 - y));
    }

    Sprite* addSprite(Texture* texture, Vec2 position, float scale) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        sprite->setScale(scale);
        m_scene->addChild(sprite);
        return sprite;
    }

    std::unique_ptr<SdlOffscreenRenderer> m_target;
    // A plain pointer to the scene the Director runs; it must not be used after the reset in
    // TearDown.
    Scene* m_scene = nullptr;
};

TEST_P(SdlRendererTest, ColourLayerFillsTheFrame) {
    m_scene->addChild(LayerColor::create(RED));
    RgbaImage image = m_target->renderFrame();
    ASSERT_EQ(image.width, 1136);
    ASSERT_EQ(image.height, 852);
    // 1135 and 851 are the last points inside the frame, so a layer one pixel short at an edge
    // would show up.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1135, 851}, Vec2{568, 426}, Vec2{0, 851}}) {
        EXPECT_TRUE(colorNear(at(image, p.x, p.y), RED)) << p.x << ", " << p.y;
    }
}

TEST_P(SdlRendererTest, SpriteTintOpacityAndMirroring) {
    Texture* picture = makeRedBlueTexture();
    Texture* white = makeTexture(8, 8, [](int, int) { return WHITE; });
    // Each sprite is 80 × 80 points; its left quarter is sampled at x − 20.
    Sprite* plain = addSprite(picture, {100, 100}, 10);
    Sprite* mirrored = addSprite(picture, {300, 100}, 10);
    mirrored->setFlippedX(true);
    Sprite* tinted = addSprite(white, {500, 100}, 10);
    tinted->setColor({0, 255, 0});
    Sprite* faded = addSprite(white, {700, 100}, 10);
    faded->setOpacity(128);
    Sprite* upsideDown =
        addSprite(makeTexture(8, 8, [](int, int y) { return y < 4 ? RED : BLUE; }), {900, 100}, 10);
    upsideDown->setFlippedY(true);
    // Its columns have one colour from top to bottom, so only the left-right mirroring can be
    // seen. It must survive being combined with the upside-down flip.
    Sprite* mirroredBoth = addSprite(picture, {1000, 300}, 10);
    mirroredBoth->setFlippedX(true);
    mirroredBoth->setFlippedY(true);
    (void)plain;

    RgbaImage image = m_target->renderFrame();
    EXPECT_TRUE(colorNear(at(image, 80, 100), RED));
    EXPECT_TRUE(colorNear(at(image, 120, 100), BLUE));
    EXPECT_TRUE(colorNear(at(image, 280, 100), BLUE));
    EXPECT_TRUE(colorNear(at(image, 320, 100), RED));
    EXPECT_TRUE(colorNear(at(image, 500, 100), GREEN));
    // White at opacity 128 over black gives 255 × 128 / 255 = 128 in each colour, while the
    // picture itself stays opaque.
    EXPECT_TRUE(colorNear(at(image, 700, 100), {128, 128, 128, 255}));
    // Not flipped, the top (first rows) would be red; flipped, the top is blue.
    EXPECT_TRUE(colorNear(at(image, 900, 120), BLUE));
    EXPECT_TRUE(colorNear(at(image, 900, 80), RED));
    EXPECT_TRUE(colorNear(at(image, 980, 300), BLUE));
    EXPECT_TRUE(colorNear(at(image, 1020, 300), RED));
    // Around the sprites the clear colour stays.
    EXPECT_TRUE(colorNear(at(image, 100, 200), BLACK));
}

TEST_P(SdlRendererTest, TurnedSheetFramesShowUpright) {
    // The picture is 4 × 2 pixels: red, green on top, blue, white below. The sheet stores it
    // turned clockwise as 2 × 4 pixels: the picture's left column is the stored top row.
    auto pictureAt = [](int x, int y) {
        if (y == 0) {
            return x < 2 ? RED : GREEN;
        }
        return x < 2 ? BLUE : WHITE;
    };
    // Stored pixel (1, 0) takes picture (0, 0), red, and stored (0, 0) takes picture (0, 1), blue.
    // The stored top row thus reads blue, red, which is the picture's left column from bottom to
    // top.
    Texture* sheet = makeTexture(2, 4, [&](int x, int y) { return pictureAt(y, 1 - x); });
    // Sharp pixels: this checks where each quarter lands, not how edges blend.
    sheet->setAliasTexParameters();
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flips apply to the upright picture: a horizontal one swaps left and right although these lie
    // along the sheet's vertical axis. Mixing up the axes would exchange the second and third rows
    // of this table.
    const Case cases[] = {
        {false, false, RED, GREEN, BLUE, WHITE},
        {true, false, GREEN, RED, WHITE, BLUE},
        {false, true, BLUE, WHITE, RED, GREEN},
        {true, true, WHITE, BLUE, GREEN, RED},
    };
    for (int i = 0; i < 4; ++i) {
        // The rectangle gives the upright size, 4 × 2, although the stored area is 2 pixels wide
        // and 4 high; the flag true marks the frame as turned.
        SpriteFrame* frame = SpriteFrame::create(sheet, {0, 0, 4, 2}, true, {}, {4, 2}, "turned.png");
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(200 + 200 * i, 400);
        sprite->setScale(20);
        sprite->setFlippedX(cases[i].flipX);
        sprite->setFlippedY(cases[i].flipY);
        m_scene->addChild(sprite);
    }

    RgbaImage image = m_target->renderFrame();
    for (int i = 0; i < 4; ++i) {
        // Each sprite is 80 × 40 points.
        float x = 200 + 200 * i;
        SCOPED_TRACE(i);
        // A sprite reaches 40 points sideways and 20 up and down from its centre, so offsets of 20
        // and 10 hit the middle of each quarter. With y up, 410 is the upper half.
        EXPECT_TRUE(colorNear(at(image, x - 20, 410), cases[i].topLeft));
        EXPECT_TRUE(colorNear(at(image, x + 20, 410), cases[i].topRight));
        EXPECT_TRUE(colorNear(at(image, x - 20, 390), cases[i].bottomLeft));
        EXPECT_TRUE(colorNear(at(image, x + 20, 390), cases[i].bottomRight));
        // The upright picture ends at y 420. One left turned would be 80 points high, reach 440
        // and cover this point.
        EXPECT_TRUE(colorNear(at(image, x, 430), BLACK)) << "the picture is 40 points high";
    }
}

TEST_P(SdlRendererTest, AdditiveBlendAddsColours) {
    m_scene->addChild(LayerColor::create({100, 0, 0, 255}));
    Sprite* glow = addSprite(makeTexture(4, 4, [](int, int) { return WHITE; }), {568, 426}, 20);
    glow->setColor({0, 100, 50});
    glow->setBlendMode(BlendMode::Additive);
    Sprite* halfGlow = addSprite(makeTexture(4, 4, [](int, int) { return WHITE; }), {200, 426}, 20);
    halfGlow->setBlendMode(BlendMode::Additive);
    halfGlow->setOpacity(128);

    RgbaImage image = m_target->renderFrame();
    // The white picture tinted to (0, 100, 50) is added to the layer's (100, 0, 0), and nothing of
    // the layer is lost.
    EXPECT_TRUE(colorNear(at(image, 568, 426), {100, 100, 50, 255}));
    // Opacity scales what is added: 255 × 128 / 255 = 128, so red becomes 100 + 128 = 228.
    // Ordinary blending would also have dimmed the layer's red.
    EXPECT_TRUE(colorNear(at(image, 200, 426), {228, 128, 128, 255}));
    EXPECT_TRUE(colorNear(at(image, 800, 426), {100, 0, 0, 255}));
}

TEST_P(SdlRendererTest, OpaquePicturesBlendOnlyWhenSeeThrough) {
    // Opaque pictures at full opacity replace what is under them; faded, or once their picture
    // has clear pixels, they blend again.
    m_scene->addChild(LayerColor::create(RED));
    Texture* opaque = makeTexture(4, 4, [](int, int) { return BLUE; });
    Sprite* plain = addSprite(opaque, {200, 426}, 20);
    Sprite* faded = addSprite(makeTexture(4, 4, [](int, int) { return BLUE; }), {600, 426}, 20);
    faded->setOpacity(128);
    (void)plain;
    RgbaImage image = m_target->renderFrame();
    EXPECT_TRUE(colorNear(at(image, 200, 426), BLUE));
    // Blue at opacity 128 covers 128 of 255 parts, leaving 127 parts of the red below.
    EXPECT_TRUE(colorNear(at(image, 600, 426), {127, 0, 128, 255}));

    std::vector<uint8_t> halfClear;
    for (int i = 0; i < 16; ++i) {
        halfClear.insert(halfClear.end(), {0, 0, 255, 128});
    }
    // The texture has already been drawn as opaque, so whatever was decided then must be worked
    // out again from the new pixels. With alpha 128 the sprite, itself still at full opacity, must
    // give the same mix as the faded one.
    opaque->updatePixels(4, 4, std::move(halfClear));
    EXPECT_TRUE(colorNear(at(m_target->renderFrame(), 200, 426), {127, 0, 128, 255}));
}

TEST_P(SdlRendererTest, NestedClipRectanglesIntersect) {
    SdlRenderer& renderer = m_target->getRenderer();
    Director::instance().drawScene(renderer);
    // The scene is empty, so drawing it added no shapes. This starts another frame, cleared to
    // black, that the test fills by hand.
    renderer.beginFrame({0, 0, 0, 255});
    auto fill = [&](Color4B color) {
        Quad quad;
        // Corners go bottom left, bottom right, top left, top right with y up. Each fill covers
        // the whole frame, so only the clip decides where its colour lands.
        Vec2 corners[4] = {{0, 0}, {1136, 0}, {0, 852}, {1136, 852}};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i] = {corners[i], {}, color};
        }
        renderer.drawQuad(nullptr, quad);
    };
    renderer.pushClipRect({100, 100, 400, 400});
    fill(RED);
    // This asks for 300 to 700 on both axes, but the outer clip ends at 500, so green may fill
    // only 300 to 500.
    renderer.pushClipRect({300, 300, 400, 400});
    fill(GREEN);
    // This one shares no point with the clips around it. The empty overlap must hide the fill
    // completely; taken as no clip at all, it would paint the whole frame blue.
    renderer.pushClipRect({1000, 0, 100, 100});
    fill(BLUE);
    // One pop for each push, so the clip stack is empty again before the frame ends.
    renderer.popClipRect();
    renderer.popClipRect();
    renderer.popClipRect();
    renderer.endFrame();

    RgbaImage image = renderer.readPixels();
    EXPECT_TRUE(colorNear(at(image, 150, 150), RED));
    EXPECT_TRUE(colorNear(at(image, 450, 450), GREEN));
    EXPECT_TRUE(colorNear(at(image, 650, 650), BLACK)) << "outside the outer clip";
    EXPECT_TRUE(colorNear(at(image, 50, 50), BLACK));
    EXPECT_TRUE(colorNear(at(image, 1050, 50), BLACK)) << "the innermost clip does not meet the others";
    // Clips include their first pixel and exclude their end: starting at 100 with size 400, the
    // range is 100 to 499, so 99 and 500 stay black.
    EXPECT_TRUE(colorNear(at(image, 100, 100), RED)) << "the clip's first pixel";
    EXPECT_TRUE(colorNear(at(image, 99, 99), BLACK));
    EXPECT_TRUE(colorNear(at(image, 499, 150), RED)) << "the clip's last column";
    EXPECT_TRUE(colorNear(at(image, 500, 150), BLACK));
}

TEST_P(SdlRendererTest, GlobalOpacityFadesEverything) {
    SdlRenderer& renderer = m_target->getRenderer();
    Director::instance().drawScene(renderer);
    renderer.beginFrame({0, 0, 0, 255});
    // Set after beginFrame and before the quad it has to fade. White at 0.5 over black gives about
    // 127.5, which the tolerance lets pass as 128.
    renderer.setGlobalOpacity(0.5f);
    Quad quad;
    Vec2 corners[4] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = {corners[i], {}, WHITE};
    }
    renderer.drawQuad(nullptr, quad);
    renderer.endFrame();
    EXPECT_TRUE(colorNear(at(renderer.readPixels(), 50, 50), {128, 128, 128, 255}));
}

TEST_P(SdlRendererTest, QuadsOutsideTheOutputAreSkipped) {
    Texture* white = makeTexture(4, 4, [](int, int) { return WHITE; });
    // Each sprite is 40 points wide. This one spans x -120 to -80 and the next lies far above the
    // top edge, so both are skipped.
    addSprite(white, {-100, 426}, 10);
    addSprite(white, {568, 2000}, 10);
    addSprite(white, {568, 426}, 10);
    // Spanning 1130 to 1170, it still has 6 columns inside the frame and has to count as drawn.
    addSprite(white, {1150, 426}, 10); // partly inside
    m_target->renderFrame();
    EXPECT_EQ(m_target->getRenderer().getQuadsDrawnThisFrame(), 2u);
    EXPECT_EQ(m_target->getRenderer().getQuadsSkippedThisFrame(), 2u);
}

TEST_P(SdlRendererTest, HugeQuadsCrossingTheEdgeShowTheirVisiblePart) {
    // Four upright stripes of 16 pixels: red, green, blue, white.
    const Color4B stripes[] = {RED, GREEN, BLUE, WHITE};
    Texture* texture = makeTexture(64, 64, [&](int x, int) { return stripes[x / 16]; });
    // At 20 the sprite is 1280 points wide and each stripe 320: blue fills 0 to 320, white 320 to
    // 640, and black follows. At 120 a stripe is 1920 points, so blue alone fills the frame and
    // the two guarded checks are left out.
    for (float scale : {20.0f, 120.0f}) {
        // Centred on the left edge: the right half shows, blue then white.
        Sprite* sprite = addSprite(texture, {0, 426}, scale);
        RgbaImage image = m_target->renderFrame();
        float stripe = 16 * scale;
        EXPECT_TRUE(colorNear(at(image, std::min(stripe * 0.5f, 1100.0f), 426), BLUE)) << scale;
        // Repeated near the bottom edge, since the sprite also runs past the frame above and
        // below.
        EXPECT_TRUE(colorNear(at(image, std::min(stripe * 0.5f, 1100.0f), 5), BLUE)) << scale;
        if (stripe * 1.5f < 1136) {
            EXPECT_TRUE(colorNear(at(image, stripe * 1.5f, 846), WHITE)) << scale;
        }
        if (stripe * 2.5f < 1136) {
            EXPECT_TRUE(colorNear(at(image, stripe * 2.5f, 426), BLACK)) << scale;
        }
        // The next scale must start from an empty scene, or the earlier sprite would still be
        // drawn.
        sprite->removeFromParent();
    }
}

TEST_P(SdlRendererTest, QuadsAtFractionalPositionsKeepTheirSize) {
    Texture* white = makeTexture(8, 8, [](int, int) { return WHITE; });
    for (int i = 0; i < 8; ++i) {
        // 64 points wide at x − 32 … x + 32, with fractions that float arithmetic cannot hold exactly.
        addSprite(white, {100.3f + 130.1f * i, 200.7f + 60.37f * i}, 8);
    }
    RgbaImage image = m_target->renderFrame();
    for (int i = 0; i < 8; ++i) {
        // The row through this sprite's centre. Neighbours are 60.37 points apart in height and
        // reach only 32 from their centres, so the row crosses no other sprite.
        int row = static_cast<int>(852 - (200.7f + 60.37f * i));
        int width = 0;
        for (int x = 0; x < image.width; ++x) {
            // Compared exactly, without tolerance: a blended edge pixel would not count. Rounding
            // the two edges separately could make a sprite 63 or 65 pixels wide.
            width += image.pixelAt(x, row) == WHITE;
        }
        EXPECT_EQ(width, 64) << i;
    }
}

TEST_P(SdlRendererTest, ChangedPicturesAreUploadedAgain) {
    Texture* texture = makeTexture(4, 4, [](int, int) { return RED; });
    addSprite(texture, {568, 426}, 10);
    // This first frame is needed: it makes the renderer use the red pixels, so the later green can
    // appear only if the changed texture is taken up again.
    EXPECT_TRUE(colorNear(at(m_target->renderFrame(), 568, 426), RED));

    std::vector<uint8_t> green;
    for (int i = 0; i < 16; ++i) {
        green.insert(green.end(), {0, 255, 0, 255});
    }
    texture->updatePixels(4, 4, std::move(green));
    EXPECT_TRUE(colorNear(at(m_target->renderFrame(), 568, 426), GREEN));
}

TEST_P(SdlRendererTest, AliasedTexturesScaleWithoutSmoothing) {
    // Two pixels, black and white, stretched 100 times: smoothing blends them in the middle.
    auto makeStripe = [] { return makeTexture(2, 1, [](int x, int) { return x == 0 ? BLACK : WHITE; }); };
    Texture* sharp = makeStripe();
    sharp->setAliasTexParameters();
    Texture* smooth = makeStripe();
    addSprite(sharp, {300, 300}, 100);
    addSprite(smooth, {300, 600}, 100);

    RgbaImage image = m_target->renderFrame();
    auto grey = [&](float x, float y) { return static_cast<int>(at(image, x, y).r); };
    // Points on both sides of the step, two of them only 10 points away, where smoothing would
    // already give greys.
    for (float x : {260.0f, 290.0f, 310.0f, 340.0f}) {
        EXPECT_TRUE(grey(x, 300) == 0 || grey(x, 300) == 255) << x;
    }
    // Smoothing runs between the pixel centres at x 250 and 350, so x 295 comes out near 45
    // percent of white, about 115. The wide limits ask only for a clear grey.
    EXPECT_GT(grey(295, 600), 20);
    EXPECT_LT(grey(295, 600), 235);
}

TEST_P(SdlRendererTest, PictureFilesAreDrawnAndSavedAsPng) {
    Texture* texture = Texture::createFromFile(ZERB_TEST_FIXTURES "/engine/render/quadrants.png");
    ASSERT_NE(texture, nullptr);
    addSprite(texture, {568, 426}, 10);
    RgbaImage image = m_target->renderFrame();
    // The fixture is 4 × 4: red, green on top; blue, white below.
    EXPECT_TRUE(colorNear(at(image, 555, 440), RED));
    EXPECT_TRUE(colorNear(at(image, 580, 440), GREEN));
    EXPECT_TRUE(colorNear(at(image, 555, 410), BLUE));
    EXPECT_TRUE(colorNear(at(image, 580, 410), WHITE));

    std::string path = zerbtest::tempPath("render_test.png");
    ASSERT_TRUE(image.savePng(path));
    Texture* saved = Texture::createFromFile(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getPixelsWide(), 1136);
    EXPECT_EQ(saved->getPixelsHigh(), 852);
    const std::vector<uint8_t>& pixels = saved->getPixels();
    ASSERT_EQ(pixels.size(), image.pixels.size());
    // PNG keeps pixels without loss, so the file read back must match byte for byte, with no
    // tolerance.
    EXPECT_EQ(pixels, image.pixels);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(DrawPaths, SdlRendererTest,
                         ::testing::Values(SdlRenderer::DrawPath::Copies, SdlRenderer::DrawPath::Geometry),
                         [](const auto& paramInfo) {
                             // GoogleTest builds the test names from this, so each must be unique
                             // and made of letters, digits or underscores.
                             return paramInfo.param == SdlRenderer::DrawPath::Copies ? "Copies" : "Geometry";
                         });

TEST(OffscreenRendererTest, ChoosesCopiesOnTheSoftwareRenderer) {
    auto target = SdlOffscreenRenderer::create(16, 16);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->getRenderer().isSoftware());
    // No draw path is set here, so this is the renderer's own choice. The fixture above sets one
    // and would hide it.
    EXPECT_EQ(target->getRenderer().getActiveDrawPath(), SdlRenderer::DrawPath::Copies);
}

TEST(OffscreenRendererTest, RefusesUnusableSizes) {
    // A zero or negative side gives a null pointer, which callers must check before asking for the
    // renderer.
    EXPECT_EQ(SdlOffscreenRenderer::create(0, 10), nullptr);
    EXPECT_EQ(SdlOffscreenRenderer::create(10, -1), nullptr);
}

TEST(RgbaImageTest, EmptyPicturesAreNotWritten) {
    RgbaImage empty;
    EXPECT_FALSE(empty.savePng(zerbtest::tempPath("empty.png")));
    // With no pixels to read, the lookup answers with fully transparent black and does not touch
    // the empty buffer.
    EXPECT_EQ(empty.pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
}

} // namespace
} // namespace engine
