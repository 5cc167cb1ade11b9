/*
 * Loads the same sheets, fonts and pictures for a plain screen and for a dense one and checks that
 * sizes and drawn quads agree in points while the textures differ in pixels. The screen size set
 * through Director decides the picture density, and FileUtils turns a file name and that density
 * into the file to load. Sprites and labels are drawn into a QuadRecorder, and the calls recorded
 * at one density are compared corner by corner with those at the other. The caches are singletons
 * shared by the tests, so they are emptied at each change of screen.
 */
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using zerbtest::QuadRecorder;

namespace {

/// The fixtures hold a copy of some pictures at twice the density under "2x/", laid out exactly
/// twice as large, so the same sprite or text must come out in the same points either way.
class PictureDensityTest : public zerbtest::FixtureTest {
protected:
    /// A screen of this many pixels; 2560 × 1440 shows 2.25 pixels per point.
    static void useScreen(float width, float height) {
        // The caches go after the new size is set: a texture, frame or font left from the previous
        // screen would be handed out again under the same name, at the old density. Frames and
        // textures fetched earlier should not be used after this call, so callers copy out what
        // they want to compare.
        Director::instance().setFrameSize({width, height});
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        BitmapFont::clearCache();
    }

    // Draws the scene with `node` in it and gives back what was recorded. The position is the same
    // for each node, so recordings made at two densities can be compared directly, and the node
    // leaves the scene again so that the next recording does not contain it.
    std::vector<QuadRecorder::Call> drawAlone(Node* node) {
        node->setPosition(300, 400);
        scene->addChild(node);
        QuadRecorder recorder;
        draw(recorder);
        node->removeFromParent();
        return recorder.calls;
    }
};

// Textures are left out of the comparison, since they differ between densities. Texture
// coordinates are fractions of the texture, so a dense copy laid out twice as large gives the same
// ones. The size checks are fatal because the loops index both lists by the length of the first;
// they end this function but not the test that called it.
void expectSameQuads(const std::vector<QuadRecorder::Call>& a, const std::vector<QuadRecorder::Call>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t call = 0; call < a.size(); ++call) {
        ASSERT_EQ(a[call].quads.size(), b[call].quads.size());
        for (size_t q = 0; q < a[call].quads.size(); ++q) {
            for (int corner = 0; corner < 4; ++corner) {
                const Vertex& va = a[call].quads[q].corners[corner];
                const Vertex& vb = b[call].quads[q].corners[corner];
                EXPECT_FLOAT_EQ(va.position.x, vb.position.x);
                EXPECT_FLOAT_EQ(va.position.y, vb.position.y);
                EXPECT_FLOAT_EQ(va.texCoord.x, vb.texCoord.x);
                EXPECT_FLOAT_EQ(va.texCoord.y, vb.texCoord.y);
            }
        }
    }
}

} // namespace

TEST_F(PictureDensityTest, ScreensAboveOneAndAHalfPixelsPerPointTakeTheDenseCopies) {
    struct Case {
        Size screen;
        int density;
    };
    // The limit itself still takes the plain pictures: 1704 is exactly 1.5 times 1136 and gives 1,
    // while 1706 is about 1.502 times 1136 and gives 2.
    const Case cases[] = {
        {{1136, 639}, 1}, {{1704, 1278}, 1}, {{1706, 960}, 2}, {{2560, 1440}, 2}, {{1280, 720}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width);
        useScreen(c.screen.width, c.screen.height);
        EXPECT_EQ(FileUtils::instance().getPictureDensity(), c.density);
    }
}

TEST_F(PictureDensityTest, FindsTheCopyForTheDensity) {
    struct Case {
        int density;
        std::string file;
        std::string found;
        float foundDensity;
    };
    const std::string absolute = ZERB_TEST_FIXTURES "/engine/ui/sheet.png";
    // The density found belongs to the file, not to the screen. At density 2 "ui/sheet.plist"
    // becomes "2x/ui/sheet.plist" with density 2, but "ui/layout.json" keeps its name and density
    // 1. A name that already starts with "2x/" is not prefixed again and counts as density 2 even
    // on a plain screen, and an absolute path is taken as it is.
    const Case cases[] = {
        {1, "ui/sheet.plist", "ui/sheet.plist", 1},   {2, "ui/sheet.plist", "2x/ui/sheet.plist", 2},
        {2, "ui/layout.json", "ui/layout.json", 1},   // no dense copy
        {1, "2x/ui/sheet.png", "2x/ui/sheet.png", 2}, // already chosen
        {2, "2x/ui/sheet.png", "2x/ui/sheet.png", 2}, {2, absolute, absolute, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " at " + std::to_string(c.density));
        // The density is set directly here, so no screen size or cache plays a part in the lookup.
        FileUtils::instance().setPictureDensity(c.density);
        PictureFile picture = FileUtils::instance().findPicture(c.file);
        EXPECT_EQ(picture.name, c.found);
        EXPECT_EQ(picture.density, c.foundDensity);
    }
}

TEST_F(PictureDensityTest, DenseSheetsGiveFramesOfTheSameSizeInPoints) {
    // Reads the sheet for the current screen, so useScreen must come before each call. The check
    // inside is an EXPECT because a fatal ASSERT cannot be used in a lambda that returns a value.
    auto frames = [] {
        EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        return SpriteFrameCache::instance().findSpriteFrame("btn_pressed.png");
    };
    useScreen(1136, 852);
    SpriteFrame* plain = frames();
    std::vector<QuadRecorder::Call> plainQuads =
        drawAlone(Sprite::createWithSpriteFrameName("btn_pressed.png"));
    // Copied now, since the next useScreen empties the cache that `plain` came from.
    Rect plainRect = plain->getRect();

    useScreen(2560, 1440);
    SpriteFrame* dense = frames();
    ASSERT_NE(dense, nullptr);
    EXPECT_EQ(dense->getRect(), plainRect);
    EXPECT_EQ(dense->getOriginalSize(), Size(40, 20));
    // The sheet is 256 pixels wide, which at density 2 makes 128 points; the frame's rectangle is
    // in points too and so equals the plain one.
    EXPECT_EQ(dense->getTexture()->getPixelsWide(), 256);
    EXPECT_EQ(dense->getTexture()->getContentSize(), Size(128, 40));
    EXPECT_EQ(dense->getTexture()->getDensity(), 2);
    // The sprite is drawn in the same place with the same part of its (sharper) texture.
    std::vector<QuadRecorder::Call> denseQuads =
        drawAlone(Sprite::createWithSpriteFrameName("btn_pressed.png"));
    expectSameQuads(plainQuads, denseQuads);
    // Equal quads alone would also come from the plain texture, so the texture that was drawn is
    // checked by its pointer.
    EXPECT_EQ(denseQuads[0].texture, dense->getTexture());
    // A batch node over the sheet's texture shares the sheet's dense texture.
    EXPECT_EQ(SpriteBatchNode::create("ui/sheet.png")->getTexture(), dense->getTexture());
}

TEST_F(PictureDensityTest, FramesOnAFurtherPageOfASheetUseThatPage) {
    useScreen(2560, 1440);
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
    SpriteFrame* icon = SpriteFrameCache::instance().findSpriteFrame("icon.png");
    ASSERT_NE(icon, nullptr);
    // A sheet may spread its frames over several pictures: icon.png lies on the second page and
    // bar.png on the first. Each frame must hold the very texture the cache has for its page,
    // whether it is asked for by a name with "2x/" or by the plain one.
    EXPECT_EQ(icon->getTexture(), TextureCache::instance().getTextureForKey("2x/ui/sheet-2.png"));
    EXPECT_EQ(icon->getRect(), Rect(0, 0, 10, 10));
    EXPECT_EQ(SpriteFrameCache::instance().findSpriteFrame("bar.png")->getTexture(),
              TextureCache::instance().getTextureForKey("ui/sheet.png"));
}

TEST_F(PictureDensityTest, DenseFontsLayOutTextInTheSamePoints) {
    useScreen(1136, 852);
    // The text has the kerned pair A and B on one line and a second line below, so a kerning or
    // line height left in pixels would move the quads.
    Label* plain = Label::createWithBMFont("label/font.fnt", "AB\nC");
    Size plainSize = plain->getContentSize();
    std::vector<QuadRecorder::Call> plainQuads = drawAlone(plain);

    useScreen(2560, 1440);
    BitmapFont* font = BitmapFont::get("label/font.fnt");
    ASSERT_NE(font, nullptr);
    // Line height and kerning are in points although the page they belong to has density 2.
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getKerning(U'A', U'B'), -2);
    EXPECT_EQ(font->getPage(0)->getDensity(), 2);
    Label* dense = Label::createWithBMFont("label/font.fnt", "AB\nC");
    EXPECT_EQ(dense->getContentSize(), plainSize);
    expectSameQuads(plainQuads, drawAlone(dense));
}

TEST_F(PictureDensityTest, PlainPicturesAndSystemTextAreMeasuredInPoints) {
    useScreen(2560, 1440);
    Texture* picture = TextureCache::instance().addImage("ui/picture.png");
    ASSERT_NE(picture, nullptr);
    // 12 pixels at density 2 are 6 points, and the sprite takes its size from the points, not the
    // pixels.
    EXPECT_EQ(picture->getPixelsWide(), 12);
    EXPECT_EQ(picture->getContentSize(), Size(6, 4));
    EXPECT_EQ(Sprite::create("ui/picture.png")->getContentSize(), Size(6, 4));

    // System text is rendered at the density too, and measured about as at one pixel per point.
    SystemLabel* dense = SystemLabel::create("名無しさん", "HiraKakuProN-W6", 20);
    dense->enableOutline({255, 255, 255, 255}, 1);
    Texture* text = dense->getTexture();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getDensity(), 2);
    // A texture holds whole pixels, and one pixel is half a point at density 2, hence the
    // tolerance of 0.5.
    EXPECT_NEAR(text->getContentSize().width, dense->getContentSize().width, 0.5f);
    useScreen(1136, 852);
    SystemLabel* plain = SystemLabel::create("名無しさん", "HiraKakuProN-W6", 20);
    plain->enableOutline({255, 255, 255, 255}, 1);
    // Text rendered at two densities need not come out at exactly the same size, so up to 2 points
    // of difference are accepted.
    EXPECT_NEAR(dense->getContentSize().width, plain->getContentSize().width, 2);
    EXPECT_NEAR(dense->getContentSize().height, plain->getContentSize().height, 2);
}
