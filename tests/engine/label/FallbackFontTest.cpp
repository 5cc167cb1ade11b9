#include "engine/label/FallbackFont.h"

#include "engine/label/Utf8.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

/// A font of fixed-width glyphs: every glyph is a block of its own colour, 10 pixels wide, on a
/// line `height` high with the baseline `baseline` rows down; an outline widens the picture by 2n.
class BlockFont : public TrueTypeFont {
public:
    BlockFont(std::u32string glyphs, uint8_t red, int height, int baseline)
        : m_glyphs(glyphs.begin(), glyphs.end()), m_red(red), m_height(height), m_baseline(baseline) {}

    int getLineSkip(int outline) const override { return m_height + 2 * outline; }
    bool hasGlyph(char32_t codePoint) const override { return m_glyphs.count(codePoint) > 0; }
    int measureWidth(const std::string& line, int outline) const override {
        return 10 * static_cast<int>(Utf8::decode(line).size()) + 2 * outline;
    }
    Picture render(const std::string& line, Color4B, int outline, Color4B) const override {
        ++renders;
        Picture picture;
        picture.width = measureWidth(line, outline);
        picture.height = m_height + 2 * outline;
        picture.baseline = m_baseline + outline;
        picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4, 0);
        for (size_t i = 0; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = m_red;
            picture.rgba[i + 3] = 255;
        }
        return picture;
    }

    mutable int renders = 0;

private:
    std::set<char32_t> m_glyphs;
    uint8_t m_red;
    int m_height;
    int m_baseline;
};

uint8_t redAt(const TrueTypeFont::Picture& picture, int x, int y) {
    return picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
}

uint8_t alphaAt(const TrueTypeFont::Picture& picture, int x, int y) {
    return picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3];
}

struct Fonts {
    std::shared_ptr<BlockFont> latin = std::make_shared<BlockFont>(U"Zoe ", 100, 20, 16);
    std::shared_ptr<BlockFont> hangul = std::make_shared<BlockFont>(U"한국어Z", 150, 24, 20);
    std::shared_ptr<BlockFont> symbols = std::make_shared<BlockFont>(U"🐞\uFE0F", 200, 20, 16);
    FallbackFont font{latin, {hangul, nullptr, symbols}};
};

} // namespace

TEST(FallbackFontTest, ALineTheMainFontHoldsIsItsOwnPicture) {
    Fonts fonts;
    TrueTypeFont::Picture picture = fonts.font.render("Zoe", {}, 1, {});
    EXPECT_EQ(fonts.latin->renders, 1);
    EXPECT_EQ(fonts.hangul->renders, 0);
    EXPECT_EQ(picture.width, 32);
    EXPECT_EQ(fonts.font.measureWidth("Zoe", 1), 32);
    EXPECT_EQ(fonts.font.getLineSkip(1), 22);
}

TEST(FallbackFontTest, EachCharacterComesFromTheFirstFontThatHasIt) {
    Fonts fonts;
    // "Z" is in both: the main font draws it. "ë" is in none: the main font draws its box.
    std::string line = "Zë한국🐞\uFE0F";
    EXPECT_TRUE(fonts.font.hasGlyph(U'한'));
    EXPECT_FALSE(fonts.font.hasGlyph(U'ë'));
    // Runs: "Zë" main, "한국" Hangul, "🐞" with its variation selector from the symbols.
    EXPECT_EQ(fonts.font.measureWidth(line, 0), 20 + 20 + 20);
    TrueTypeFont::Picture picture = fonts.font.render(line, {}, 0, {});
    ASSERT_EQ(picture.width, 60);
    // The baselines line up: the taller Hangul run sets the line's top.
    EXPECT_EQ(picture.baseline, 20);
    EXPECT_EQ(picture.height, 24);
    int row = picture.baseline - 1;
    EXPECT_EQ(redAt(picture, 5, row), 100);
    EXPECT_EQ(redAt(picture, 15, row), 100);
    EXPECT_EQ(redAt(picture, 25, row), 150);
    EXPECT_EQ(redAt(picture, 45, row), 200);
    EXPECT_EQ(alphaAt(picture, 5, 0), 0) << "the main run starts four rows below the Hangul run";
    EXPECT_EQ(alphaAt(picture, 25, 0), 255);
}

TEST(FallbackFontTest, RunsShareTheirOutlineWhereTheyMeet) {
    Fonts fonts;
    // Two runs of 10 pixels with a 2-pixel outline: 10 + 10 + the outline on either side once.
    EXPECT_EQ(fonts.font.measureWidth("Z한", 2), 24);
    TrueTypeFont::Picture picture = fonts.font.render("Z한", {}, 2, {});
    EXPECT_EQ(picture.width, 24);
    EXPECT_EQ(picture.baseline, 22);
}
