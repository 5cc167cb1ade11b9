/*
 * Checks labels drawn with TrueType fonts: finding a font file by name, measuring, wrapping,
 * shortening, rendering to a texture and reacting to changed fonts. Sizes are read through
 * getContentSize() and pictures through getTexture(), whose pixels the helpers scan for edges and
 * colours. Expected sizes are mostly relative to another label or given as ranges, since exact
 * glyph shapes depend on the font. Two tests build a temporary resource root with links to real
 * fonts and point the file lookup at it before they create labels or ask for a file.
 */
#include "engine/label/SystemLabel.h"

#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"
#include "support/TempPath.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class SystemLabelTest : public zerbtest::FixtureTest {};

/// The smallest rectangle (pixels, y down) holding every pixel whose alpha is above 0.
struct PixelBounds {
    // Starts inside out, so the first pixel found sets all four sides. A fully transparent picture
    // leaves right and bottom at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

PixelBounds opaqueBounds(Texture& texture) {
    PixelBounds bounds;
    const std::vector<uint8_t>& pixels = texture.getPixels();
    for (int y = 0; y < texture.getPixelsHigh(); ++y) {
        for (int x = 0; x < texture.getPixelsWide(); ++x) {
            // Pixels are stored row by row with four bytes each, alpha last. Faint edge pixels
            // count too, since anything above 0 is enough.
            if (pixels[(static_cast<size_t>(y) * texture.getPixelsWide() + x) * 4 + 3] > 0) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y);
            }
        }
    }
    return bounds;
}

/// How many pixels are fully opaque and of this colour.
int countPixels(Texture& texture, uint8_t r, uint8_t g, uint8_t b) {
    int count = 0;
    const std::vector<uint8_t>& pixels = texture.getPixels();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // The match is exact, so blended pixels along the letter edges are left out; the callers
        // ask for more than 10 hits and not for a precise number.
        count += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b && pixels[i + 3] == 255 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST_F(SystemLabelTest, FontNamesMapToShippedThenInstalledFonts) {
    std::string japanese = SystemLabel::findFontFile("HiraKakuProN-W6");
    // Stops the test here when nothing is found, because this path becomes the target of the link
    // below.
    ASSERT_FALSE(japanese.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(japanese));
    // An unknown name still gets some font file, so a label does not end up without one.
    EXPECT_FALSE(SystemLabel::findFontFile("SomeFontNobodyHas").empty());

    // A font the game ships under fonts/ wins over the installed ones.
    std::filesystem::path root = std::filesystem::path(zerbtest::tempPath("system_label_fonts"));
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::path shipped = root / "fonts" / "ShippedFontForTest.ttf";
    // A link left behind by an interrupted run would make create_symlink() throw.
    std::filesystem::remove(shipped);
    std::filesystem::create_symlink(japanese, shipped);
    // The lookup goes through the resource root, so it has to be set after the link exists and
    // before the name is asked for.
    FileUtils::instance().setResourceRoot(root.string());
    EXPECT_EQ(SystemLabel::findFontFile("ShippedFontForTest"), shipped.string());
    // Deletes the link itself and not the font it points to.
    std::filesystem::remove_all(root);
}

TEST_F(SystemLabelTest, MeasuresTextWithoutRenderingAndGrowsWithOutlineAndLines) {
    SystemLabel* label = SystemLabel::create("名無しさん", "HiraKakuProN-W6", 20);
    Size plain = label->getContentSize();
    // Five characters at size 20 take roughly 100 points; the loose bounds leave room for
    // differences between fonts.
    EXPECT_GT(plain.width, 80);
    EXPECT_GE(plain.height, 20);
    EXPECT_EQ(label->getString(), "名無しさん");

    label->enableOutline({255, 255, 255, 255}, 1);
    // An outline of 1 adds a point on each side, so 2 in both directions.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 2, plain.height + 2));

    // The outline has to go first, as plain was measured without one and the height below must be
    // exactly twice that.
    label->disableOutline();
    label->setString("名無し\nさん");
    EXPECT_EQ(label->getContentSize().height, plain.height * 2);
    EXPECT_LT(label->getContentSize().width, plain.width);

    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    // Empty text has no picture at all, so a caller has to expect null here.
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(SystemLabelTest, RendersTextColourOverItsOutline) {
    SystemLabel* label = SystemLabel::create("AB", "HiraKakuProN-W6", 24);
    label->setTextColor({255, 0, 0, 255});
    Texture* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), label->getContentSize());
    EXPECT_GT(countPixels(*texture, 255, 0, 0), 10);
    // No white before the outline is switched on, so the white counted further down must come from
    // it.
    EXPECT_EQ(countPixels(*texture, 255, 255, 255), 0);

    // Noted before the change, since the comparison below needs the version of the old picture.
    // The texture is fetched again afterwards, because asking for it gives the new one.
    uint64_t version = texture->getVersion();
    label->enableOutline({255, 255, 255, 255}, 2);
    texture = label->getTexture();
    EXPECT_GT(texture->getVersion(), version) << "a change renders the picture again";
    EXPECT_GT(countPixels(*texture, 255, 0, 0), 10);
    EXPECT_GT(countPixels(*texture, 255, 255, 255), 10);
}

TEST_F(SystemLabelTest, PlacesTextInItsDimensionsByAlignment) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool left, right, top, bottom;
    };
    // Which edges of the box the text touches (within a few pixels).
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        SystemLabel* label = SystemLabel::create("AB", "HiraKakuProN-W6", 20, {200, 120}, c.h, c.v);
        // The content size is the requested box and not the size of the text inside it.
        EXPECT_EQ(label->getContentSize(), Size(200, 120));
        PixelBounds bounds = opaqueBounds(*label->getTexture());
        // The box covers columns 0 to 199 and rows 0 to 119, so these four checks ask whether the
        // text reaches into the outer 8 pixels of each side.
        EXPECT_EQ(bounds.left < 8, c.left);
        EXPECT_EQ(bounds.right > 191, c.right);
        EXPECT_EQ(bounds.top < 8, c.top);
        EXPECT_EQ(bounds.bottom > 111, c.bottom);
        if (c.h == TextHAlignment::Center) {
            // The gap on the left is bounds.left and the one on the right 199 - bounds.right; 3
            // pixels allow for rounding and uneven space around the letters.
            EXPECT_NEAR(bounds.left, 199 - bounds.right, 3);
        }
    }
}

TEST_F(SystemLabelTest, WrapsToTheWidthOfItsDimensions) {
    SystemLabel* oneLine = SystemLabel::create("ほんとうによろしいですか", "HiraKakuProN-W6", 20);
    // A height of 0 leaves the box open downwards. Twelve characters of about 20 points fit five
    // to a line of 100, which makes three lines.
    SystemLabel* wrapped = SystemLabel::create("ほんとうによろしいですか", "HiraKakuProN-W6", 20, {100, 0});
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    EXPECT_GE(wrapped->getContentSize().height, oneLine->getContentSize().height * 3);
}

TEST_F(SystemLabelTest, LinesWiderThanTheLimitAreCutShortWithAnEllipsis) {
    const std::string name = "むしむしハンターむしむしハンターむしむしハンターむしむし";
    SystemLabel* label = SystemLabel::create(name, "HiraKakuProN-W6", 20);
    float whole = label->getContentSize().width;
    // Measured on its own because the lower bound below needs the width of the added ellipsis.
    SystemLabel* ellipsis = SystemLabel::create("…", "HiraKakuProN-W6", 20);

    label->setMaxLineWidth(150);
    EXPECT_LE(label->getContentSize().width, 150);
    // If a further character of 20 points still fitted beside the ellipsis, it should have been
    // kept, so the unused rest must be smaller than that.
    EXPECT_GT(label->getContentSize().width, 150 - 20 - ellipsis->getContentSize().width)
        << "as many characters as fit are kept";
    EXPECT_EQ(label->getString(), name) << "the text itself is kept whole";
    EXPECT_NE(label->getTexture(), nullptr);

    // A limit equal to the full width must not shorten the line, so the comparison has to include
    // equality.
    label->setMaxLineWidth(whole);
    EXPECT_EQ(label->getContentSize().width, whole) << "a line that fits is not touched";
    // Zero means no limit and not a width of nothing.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize().width, whole);
}

TEST_F(SystemLabelTest, DrawsOneQuadOverItsContentTintedByTheNode) {
    SystemLabel* label = SystemLabel::create("あなた", "HiraKakuProN-W6", 20);
    label->setColor({255, 127, 0});
    // Anchored at its top left, the label hangs down from y = 300, so the quad's lower edge is at
    // 300 minus the height.
    label->setAnchorPoint({0, 1});
    label->setPosition(10, 300);
    scene->addChild(label);
    zerbtest::QuadRecorder recorder;
    draw(recorder);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].texture, label->getTexture());
    Size size = label->getContentSize();
    EXPECT_EQ(zerbtest::boundsOf(recorder.calls[0].quads[0]),
              Rect(10, 300 - size.height, size.width, size.height));
    // The node colour travels in the quad corners, whereas setTextColor() changes the pixels of
    // the picture.
    EXPECT_EQ(recorder.calls[0].quads[0].corners[0].color, Color4B(255, 127, 0, 255));
}

TEST_F(SystemLabelTest, AsksForMoreFontsForALetterNoFontHasAndMeasuresAgainWhenTheyChange) {
    int asked = 0;
    // The handler is set on the class and not on one label, so it counts requests from the
    // different labels created below.
    SystemLabel::setMissingLetterHandler([&asked] { ++asked; });
    // A private-use letter that no font draws; the letters of "AB" every font here has.
    SystemLabel* missing = SystemLabel::create("A\U000F0000", "HiraKakuProN-W6", 20);
    // Creating the label is enough to trigger the request; nothing has been drawn yet.
    EXPECT_EQ(asked, 1);
    SystemLabel::create("AB\nAB", "HiraKakuProN-W6", 20);
    EXPECT_EQ(asked, 1);

    // The font file behind a name is replaced by one with other letters, as a download does.
    std::filesystem::path root = std::filesystem::path(zerbtest::tempPath("system_label_changed_fonts"));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::path shipped = root / "fonts" / "ChangingFontForTest.ttf";
    std::filesystem::create_symlink(std::string(ZERB_RESOURCE_ROOT) + "/fonts/Symbola-Symbols.ttf", shipped);
    FileUtils::instance().setResourceRoot(root.string());
    SystemLabel* label = SystemLabel::create("WWW", "ChangingFontForTest", 20);
    Size before = label->getContentSize();

    // The new link has the same path as the old one, so the name alone does not show that the font
    // is a different one; fontFilesChanged() has to announce it.
    std::filesystem::remove(shipped);
    std::filesystem::create_symlink(std::string(ZERB_RESOURCE_ROOT) + "/fonts/HiraKakuProN-W6.ttf", shipped);
    SystemLabel::fontFilesChanged();
    ASSERT_NE(label->getTexture(), nullptr);
    // A label created after the change shows what the older one should measure now.
    Size after = SystemLabel::create("WWW", "ChangingFontForTest", 20)->getContentSize();
    EXPECT_EQ(label->getContentSize(), after);
    // Makes sure that the two fonts differ in size for this text; otherwise the equality above
    // would prove nothing.
    EXPECT_NE(before, after);
    // Uses the older label again after the change, ahead of the count below, which must rise by
    // exactly one from 1 to 2.
    EXPECT_EQ(missing->getTexture() != nullptr, true);
    EXPECT_EQ(asked, 2) << "the label still missing a letter asks again after the change";
    std::filesystem::remove_all(root);
}
