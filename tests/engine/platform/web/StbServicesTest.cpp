// The web build's pictures and TrueType labels come from stb; they must match what the desktop
// gets from SDL_image and SDL2_ttf, so that both builds lay out and show the game alike.

#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/platform/sdl/SdlTrueTypeFont.h"
#include "engine/platform/web/StbImageCodec.h"
#include "engine/platform/web/StbTrueTypeFont.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Both font loaders open this same file, so differences in the measurements come from the
// libraries and not from the font.
const std::string FONT = std::string(ZERB_RESOURCE_ROOT) + "/fonts/HiraKakuProN-W6.ttf";

TEST(StbServicesTest, PicturesDecodeToTheSamePixelsAsWithSdlImageAndWriteBack) {
    engine::StbImageCodec stb;
    engine::SdlImageCodec sdl;
    for (const char* file : {"/image/common-hd.png", "/image/zerb_white.png"}) {
        SCOPED_TRACE(file);
        std::string path = std::string(ZERB_RESOURCE_ROOT) + file;
        engine::RgbaImage ours = stb.decode(path);
        engine::RgbaImage theirs = sdl.decode(path);
        // Without this, two failed decodes would compare as equal empty pictures and the test
        // would pass.
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours.width, theirs.width);
        EXPECT_EQ(ours.height, theirs.height);
        EXPECT_TRUE(ours.pixels == theirs.pixels);
    }
    // Two pixels, an opaque red and a half-transparent blue. The blue shows whether colours
    // survive unchanged beside their alpha: if they were multiplied by it, 255 would come back as
    // about 128.
    engine::RgbaImage square{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    std::string written = (std::filesystem::temp_directory_path() / "zerb-stb-write.png").string();
    std::string error;
    ASSERT_TRUE(stb.writePng(square, written, error)) << error;
    EXPECT_EQ(stb.decode(written).pixels, square.pixels);
    std::filesystem::remove(written);
    EXPECT_TRUE(stb.decode("/no/such/picture.png").isEmpty());
}

TEST(StbServicesTest, FontSizesFollowSdlTtfAndOutlinesGrowThePicture) {
    for (int size : {24, 32}) {
        SCOPED_TRACE(size);
        auto ours = engine::StbTrueTypeFont::load(FONT, size);
        auto theirs = engine::SdlTrueTypeFont::load(FONT, size);
        ASSERT_TRUE(ours && theirs);
        EXPECT_NEAR(ours->getLineSkip(0), theirs->getLineSkip(0), 1);
        // An outline of 2 pixels is added above and below, so the line grows by 2 * 2 = 4. The
        // edged picture further down grows by the same 4 in width and height.
        EXPECT_EQ(ours->getLineSkip(2), ours->getLineSkip(0) + 4);
        // The texts cover Latin capitals, digits with commas, and Japanese, whose characters take
        // several bytes each in UTF-8. Widths may differ by 2 pixels between the libraries, but a
        // rendered picture must be exactly as wide as its own font measured.
        for (const char* text : {"TAP TO START", "1,234,567", "くじょ大作戦"}) {
            SCOPED_TRACE(text);
            EXPECT_NEAR(ours->measureWidth(text, 0), theirs->measureWidth(text, 0), 2);
            engine::TrueTypeFont::Picture plain = ours->render(text, {255, 255, 255, 255}, 0, {});
            engine::TrueTypeFont::Picture edged = ours->render(text, {255, 255, 255, 255}, 2, {0, 0, 0, 255});
            EXPECT_EQ(plain.width, ours->measureWidth(text, 0));
            EXPECT_EQ(edged.width, plain.width + 4);
            EXPECT_EQ(edged.height, plain.height + 4);
            EXPECT_NEAR(plain.height, theirs->render(text, {255, 255, 255, 255}, 0, {}).height, 1);
        }
    }
    EXPECT_EQ(engine::StbTrueTypeFont::load("/no/such/font.ttf", 20), nullptr);
}

TEST(StbServicesTest, TextIsDrawnInItsColourOverItsOutline) {
    auto font = engine::StbTrueTypeFont::load(FONT, 40);
    ASSERT_TRUE(font);
    // "I" is a single upright stroke, so the middle row crosses the outline and the text without
    // gaps between letters.
    engine::TrueTypeFont::Picture picture = font->render("I", {255, 0, 0, 255}, 3, {0, 0, 255, 255});
    ASSERT_GT(picture.width, 0);
    int row = picture.height / 2;
    // Rows follow each other without padding, four bytes to a pixel: in a picture 20 wide, x = 3
    // in row 10 starts at byte (10 * 20 + 3) * 4 = 812.
    auto at = [&](int x) { return &picture.rgba[(static_cast<size_t>(row) * picture.width + x) * 4]; };
    // Across the middle row: clear, then outline, then the red stroke, then outline, then clear.
    EXPECT_EQ(at(0)[3], 0);
    bool sawOutline = false;
    bool sawText = false;
    for (int x = 0; x < picture.width; ++x) {
        const uint8_t* pixel = at(x);
        // Only fully opaque, pure colours count. Pixels on soft edges mix red, blue and
        // transparency and match neither test, so one pure pixel of each colour is enough.
        sawOutline |= pixel[3] == 255 && pixel[2] == 255 && pixel[0] == 0;
        sawText |= pixel[3] == 255 && pixel[0] == 255 && pixel[2] == 0;
    }
    EXPECT_TRUE(sawOutline);
    EXPECT_TRUE(sawText);
    EXPECT_TRUE(font->render("", {255, 255, 255, 255}, 0, {}).rgba.empty());
}

} // namespace

TEST(StbServicesTest, AFontFileReplacedUnderItsNameIsReadAgain) {
    const std::string hangul = std::string(ZERB_RESOURCE_ROOT) + "/fonts/NotoSansKR-Hangul.otf";
    std::filesystem::path path = zerbtest::tempPath("stb-replaced-font.ttf");
    // Overwriting is allowed so that a copy left by an earlier run does not make this throw.
    std::filesystem::copy_file(FONT, path, std::filesystem::copy_options::overwrite_existing);
    auto first = engine::StbTrueTypeFont::load(path.string(), 20);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hasGlyph(U'한'));

    std::filesystem::copy_file(hangul, path, std::filesystem::copy_options::overwrite_existing);
    // Path and size are the same as in the first load, so a cache that went by these alone would
    // hand back the old font. The Hangul character tells the two apart, as only the second file
    // has it.
    auto second = engine::StbTrueTypeFont::load(path.string(), 20);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->hasGlyph(U'한'));
    // `first` is still held while its file is replaced, so it must not depend on the path's
    // present content.
    EXPECT_FALSE(first->hasGlyph(U'한')) << "a font already open keeps its file";
    std::filesystem::remove(path);
}
