/*
 * Checks bitmap-font labels from the font file to the quads they draw: metrics, line layout,
 * texture coordinates, tint and the handling of bad fonts. A label gets its font through a cache
 * keyed by file, lays out its text, and is drawn into a recorder that keeps the calls and their
 * quads for comparison. Log captures check that a bad font or a missing character is reported
 * once, even when a second label meets it again.
 */
#include "engine/label/Label.h"

#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using zerbtest::boundsOf;
using zerbtest::QuadRecorder;

namespace {

class LabelTest : public zerbtest::FixtureTest {
protected:
    /// Adds the label at the origin with its lower-left corner there, draws, and returns the calls.
    std::vector<QuadRecorder::Call> drawAtOrigin(Label* label) {
        // Labels are anchored at their centre by default, which would put the left edge of an
        // 18-point line at -9.
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        // The label stays in the scene, so a caller that draws another one has to remove it first
        // or both will be recorded.
        scene->addChild(label);
        QuadRecorder recorder;
        draw(recorder);
        return recorder.calls;
    }
};

/// The left edges of every glyph quad, in drawing order.
std::vector<float> leftEdges(const std::vector<QuadRecorder::Call>& calls) {
    std::vector<float> edges;
    for (const auto& call : calls) {
        // Calls are split by font page, so text spread over two pages is not listed in reading
        // order: "ACA" gives both As before the C.
        for (const Quad& quad : call.quads) {
            edges.push_back(boundsOf(quad).getMinX());
        }
    }
    return edges;
}

} // namespace

TEST_F(LabelTest, ReadsMetricsPagesGlyphsAndKerning) {
    BitmapFont* font = BitmapFont::get("label/font.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, BitmapFont::get("label/font.fnt")) << "fonts are cached by file";
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getBase(), 16);
    ASSERT_EQ(font->getPageCount(), 2u);
    EXPECT_EQ(font->getPage(1)->getPixelsWide(), 32);
    const BitmapFont::Glyph* a = font->findGlyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(0, 0, 8, 10));
    EXPECT_EQ(a->offset, Vec2(1, 2));
    EXPECT_EQ(a->advance, 10);
    EXPECT_EQ(font->findGlyph(U'C')->page, 1);
    EXPECT_EQ(font->getKerning(U'A', U'B'), -2);
    // Kerning depends on the order of the pair: A before B has an entry, B before A has none and
    // gives 0.
    EXPECT_EQ(font->getKerning(U'B', U'A'), 0);
}

TEST_F(LabelTest, LaysOutLinesByAlignmentAndMaximumWidth) {
    // Holds a text with its layout settings, followed by the expected content size, line count and
    // left edge of each glyph.
    struct Case {
        const char* text;
        TextHAlignment alignment;
        float maxWidth;
        Size size;
        size_t lines;
        std::vector<float> glyphLeftEdges;
    };
    // A: xoffset 1, advance 10; B: xoffset 0, advance 10; "AB" kerns by −2; space: advance 5.
    const Case cases[] = {
        {"AB", TextHAlignment::Left, 0, {18, 20}, 1, {1, 8}},
        {"A\nAB", TextHAlignment::Left, 0, {18, 40}, 2, {1, 1, 8}},
        {"A\nAB", TextHAlignment::Center, 0, {18, 40}, 2, {5, 1, 8}},
        {"A\nAB", TextHAlignment::Right, 0, {18, 40}, 2, {9, 1, 8}},
        {"AB AB", TextHAlignment::Left, 20, {20, 40}, 2, {1, 8, 1, 8}},
        {"AB AB", TextHAlignment::Right, 30, {30, 40}, 2, {13, 20, 13, 20}},
        {"AAAAA", TextHAlignment::Left, 25, {25, 60}, 3, {1, 11, 1, 11, 1}},
        {"あいう。", TextHAlignment::Left, 40, {40, 40}, 2, {0, 16, 0, 16}},
        {"", TextHAlignment::Left, 0, {0, 0}, 0, {}},
    };
    // In "AB" the A starts at its offset 1 and the B at 10 - 2 = 8, so the line is 18 wide.
    // Centring the 10-wide "A" in 18 shifts it by 4 to 5, and aligning it right shifts it by 8 to
    // 9. "AB AB" would need 18 + 5 + 18 = 41, so it breaks at the space for both 20 and 30.
    // "AAAAA" has no space and breaks after two letters, as a third would reach 30 and pass 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithBMFont("label/font.fnt", c.text, c.alignment, c.maxWidth);
        EXPECT_EQ(label->getContentSize(), c.size);
        EXPECT_EQ(label->getLineCount(), c.lines);
        EXPECT_EQ(leftEdges(drawAtOrigin(label)), c.glyphLeftEdges);
        // Takes the label out so that the next case does not record its quads as well.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, GlyphsSitUnderTheLineTopWithTheirPageCoordinates) {
    Label* label = Label::createWithBMFont("label/font.fnt", "A");
    std::vector<QuadRecorder::Call> calls = drawAtOrigin(label);
    ASSERT_EQ(calls.size(), 1u);
    const Quad& quad = calls[0].quads[0];
    // Line top 20, yoffset 2, height 10.
    EXPECT_EQ(boundsOf(quad), Rect(1, 8, 8, 10));
    // Bottom-left corner shows the glyph's bottom-left on the page (v grows downwards).
    EXPECT_FLOAT_EQ(quad.corners[0].texCoord.x, 0);
    EXPECT_FLOAT_EQ(quad.corners[0].texCoord.y, 10.0f / 32);
    // Corner 3 is the opposite one, top right: 8 pixels across the 32-pixel page and at the
    // glyph's top, where v is 0.
    EXPECT_FLOAT_EQ(quad.corners[3].texCoord.x, 8.0f / 32);
    EXPECT_FLOAT_EQ(quad.corners[3].texCoord.y, 0);
}

TEST_F(LabelTest, DrawsOneCallPerPageWithTheNodeTintAndAnchor) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    scene->addChild(parent);
    // A lies on page 0 and C on page 1, so three letters make two calls, the first with both As.
    Label* label = Label::createWithBMFont("label/font.fnt", "ACA");
    label->setColor({255, 0, 0});
    label->setPosition(100, 100);
    parent->addChild(label);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    QuadRecorder recorder;
    draw(recorder);
    ASSERT_EQ(recorder.calls.size(), 2u);
    BitmapFont* font = label->getFont();
    EXPECT_EQ(recorder.calls[0].texture, font->getPage(0));
    EXPECT_EQ(recorder.calls[0].quads.size(), 2u);
    EXPECT_EQ(recorder.calls[1].texture, font->getPage(1));
    // Red comes from the label and the alpha from its parent: full opacity under a parent at 128
    // gives 128.
    EXPECT_EQ(recorder.calls[0].quads[0].corners[0].color, Color4B(255, 0, 0, 128));
    // Content 30 × 20 centred on (100, 100): the first A starts 1 point in from the left edge.
    EXPECT_FLOAT_EQ(boundsOf(recorder.calls[0].quads[0]).getMinX(), 86);

    label->setString("A");
    // Measured again at once, without a draw in between: one A is 10 wide where "ACA" was 30.
    EXPECT_EQ(label->getContentSize(), Size(10, 20));
    EXPECT_EQ(static_cast<TextSource*>(label)->getString(), "A");
}

TEST_F(LabelTest, SkipsMissingGlyphsWithOneLogLinePerCharacter) {
    zerbtest::LogCapture log;
    // Z appears three times and x once, yet each is logged once; the A is the one glyph left, with
    // its advance of 10 as the width.
    Label* label = Label::createWithBMFont("label/font.fnt", "AZZxZ");
    EXPECT_EQ(label->getGlyphCount(), 1u);
    EXPECT_EQ(label->getContentSize().width, 10);
    EXPECT_EQ(log.count("U+005A"), 1u);
    EXPECT_EQ(log.count("U+0078"), 1u);
    // A second label with the same cached font must not report Z again, so what was reported is
    // remembered beyond a single label.
    Label::createWithBMFont("label/font.fnt", "Z");
    EXPECT_EQ(log.count("U+005A"), 1u);
}

TEST_F(LabelTest, UnreadableFontsGiveAnEmptyLabelAndOneLogLine) {
    for (const char* file : {"label/garbage.fnt", "label/truncated.fnt", "label/missing_page.fnt",
                             "label/absurd_line.fnt", "label/none.fnt"}) {
        SCOPED_TRACE(file);
        zerbtest::LogCapture log;
        Label* label = Label::createWithBMFont(file, "AB", TextHAlignment::Center, 0);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFont(), nullptr);
        // The text is kept even though there is no font to lay it out with.
        EXPECT_EQ(label->getString(), "AB");
        EXPECT_EQ(label->getContentSize(), Size(0, 0));
        EXPECT_EQ(drawAtOrigin(label).size(), 0u);
        // The first attempt may log more than one line, so the total is noted here and the second
        // attempt must leave it unchanged.
        EXPECT_GE(log.lines.size(), 1u);
        size_t lines = log.lines.size();
        Label::createWithBMFont(file, "AB");
        EXPECT_EQ(log.lines.size(), lines) << "a bad font file is reported once";
    }
}

TEST_F(LabelTest, GlyphsWithAbsurdSizesAreLeftOutWithOneLogLine) {
    zerbtest::LogCapture log;
    BitmapFont* font = BitmapFont::get("label/absurd_glyphs.fnt");
    ASSERT_NE(font, nullptr);
    // One good glyph stays usable: the oversized ones are dropped singly and do not spoil the
    // whole font.
    EXPECT_NE(font->findGlyph(U'A'), nullptr);
    EXPECT_EQ(font->findGlyph(U'B'), nullptr) << "2,000,000,000 pixels wide";
    EXPECT_EQ(font->findGlyph(U'C'), nullptr) << "advances 99,999,999 pixels back";
    EXPECT_EQ(log.count("2 glyphs with sizes or offsets beyond 16384 pixels are left out"), 1u);
}
