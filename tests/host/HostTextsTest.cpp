// The host's own texts in each language the game offers: translated, drawn in the question panel
// and shown by a font that holds all of their characters.
#include "host/desktop/HostTexts.h"

#include "engine/label/SystemLabel.h"
#include "engine/label/TrueTypeFont.h"
#include "engine/label/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translations.h"
#include "game/store/GameTexts.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SdlDialogs.h"
#include "support/EngineTest.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The font the host's panels ask for.
constexpr const char* PANEL_FONT = "HiraKakuProN-W6";

// Gives the tests the engine set-up of the base fixture plus the real resources, and helpers that
// look for missing glyphs, count placeholders and collect the labels of open questions.
class HostTextsTest : public zerbtest::EngineTest {
protected:
    // The base set-up runs first; the resource root is then pointed at the real resources, which
    // hold the translation tables.
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
    }

    /// The characters of `text` that the font of `fontName` has no glyph for.
    static std::u32string missingGlyphs(const std::string& text, const std::string& fontName) {
        std::shared_ptr<engine::TrueTypeFont> font =
            engine::TrueTypeFont::open(engine::SystemLabel::findFontFile(fontName), 30);
        // When the font can't be opened, the whole text counts as missing, so a lost font file
        // fails the test instead of passing unnoticed.
        if (!font) {
            return engine::Utf8::decode(text);
        }
        std::u32string missing;
        for (char32_t c : engine::Utf8::decode(text)) {
            // A line break is never drawn as a glyph, so its absence from the font is no gap.
            if (c != U'\n' && !font->hasGlyph(c)) {
                missing += c;
            }
        }
        return missing;
    }

    static size_t placeholders(const std::string& text) {
        size_t count = 0;
        // Continues two characters past each match, the length of "{}", so "{} of {}" gives 2.
        for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2)) {
            ++count;
        }
        return count;
    }

    /// The labels of the questions on screen, in drawing order.
    static std::vector<engine::SystemLabel*> openQuestionLabels() {
        std::vector<engine::SystemLabel*> labels;
        engine::Node* overlay = engine::Director::instance().getOverlay();
        if (overlay == nullptr) {
            return labels;
        }
        // Looks exactly two levels down: the overlay's children are taken as panels and their
        // direct children as parts. Parts that aren't a SystemLabel are passed over, and without
        // an overlay the list is empty.
        for (engine::Node* panel : overlay->getChildren()) {
            for (engine::Node* part : panel->getChildren()) {
                if (auto* label = dynamic_cast<engine::SystemLabel*>(part)) {
                    labels.push_back(label);
                }
            }
        }
        return labels;
    }
};

TEST_F(HostTextsTest, EveryTextHasItsEnglishWithTheSamePlaceholders) {
    // Asserted, because without the English table the comparisons below would say nothing about
    // the translations.
    ASSERT_TRUE(engine::Translations::instance().use("en"));
    for (const std::string written : HostTexts::ALL) {
        const std::string english = engine::tr(written);
        // A text equal to its source counts as untranslated, so a host text that should read the
        // same in both languages would fail here.
        EXPECT_NE(english, written) << "no English for \"" << written << "\"";
        // A differing number of placeholders would leave a value without a place or a "{}" without
        // a value.
        EXPECT_EQ(placeholders(english), placeholders(written)) << written;
    }
}

TEST_F(HostTextsTest, ThePanelFontHoldsEveryCharacterInEveryLanguage) {
    for (const std::string& language : GameTexts::LANGUAGES) {
        engine::Translations::instance().use(language);
        for (const char* written : HostTexts::ALL) {
            const std::string shown = engine::tr(written);
            // Compares with an empty string rather than a flag, so a failure prints the characters
            // that are missing.
            EXPECT_EQ(missingGlyphs(shown, PANEL_FONT), U"") << language << ": \"" << shown << "\"";
        }
    }
}

TEST_F(HostTextsTest, EveryTextFitsTheWindowInEveryLanguage) {
    // The question panel's text, in its font size, with the panel's margins on both sides.
    const float widest = engine::Director::instance().getVisibleSize().width - 2 * 40;
    for (const std::string& language : GameTexts::LANGUAGES) {
        engine::Translations::instance().use(language);
        for (const char* written : HostTexts::ALL) {
            const std::string shown = engine::tr(written);
            // Measures the translated text as it stands in the table, with any "{}" still in it,
            // at the size 30 that the panel uses.
            EXPECT_LE(engine::SystemLabel::create(shown, PANEL_FONT, 30)->getContentSize().width, widest)
                << language << ": \"" << shown << "\"";
        }
    }
}

TEST_F(HostTextsTest, TheQuitQuestionIsDrawnInThePlayersLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"ja", {"Zerbをおわりますか?", "はい", "いいえ"}},
        {"en", {"Quit Zerb?", "Yes", "No"}},
    };
    for (const Case& c : cases) {
        engine::Translations::instance().use(c.language);
        // The dialogs get null for both arguments; the question is then looked for among the
        // labels in the Director's overlay.
        SdlDialogs dialogs(nullptr, nullptr);
        DesktopHost host(dialogs, zerbtest::tempPath(std::string("notifications-") + c.language + ".json"),
                         "", [] {});
        // The language must be in use by now, as the labels are read right after this call.
        host.askToQuit();
        std::vector<std::string> drawn;
        // Expected are the question, then the yes and no captions. The whole list is compared, so
        // a panel left over from the previous case would show up as extra labels.
        for (engine::SystemLabel* label : openQuestionLabels()) {
            drawn.push_back(label->getString());
            EXPECT_EQ(missingGlyphs(label->getString(), label->getFontName()), U"") << label->getString();
            EXPECT_GT(label->getContentSize().width, 0) << label->getString();
        }
        EXPECT_EQ(drawn, c.texts) << c.language;
    }
}

} // namespace
