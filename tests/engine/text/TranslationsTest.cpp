/*
 * The tests write tables and pictures into a folder of their own, point the FileUtils singleton at
 * it and switch languages through the Translations singleton. A table has to be written before
 * use() reads it; after that tr() and trFormat() answer from it, or with the source text where an
 * entry is absent or unusable. Picture lookup joins both singletons: the language picks the
 * folder, the density picks between plain and 2x copies.
 */
#include "engine/text/Translations.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::FileUtils;
using engine::Translations;

namespace {

/// A resource root of its own in the temporary folder, with the files a test writes into it.
class TranslationsTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The counter keeps repeated runs within one process apart. An earlier process can still
        // have left a folder of the same name, hence the removal before use.
        root = zerbtest::tempPath(std::string("translations-") + test->name() + "-" + std::to_string(++runs));
        std::filesystem::remove_all(root);
        FileUtils::instance().setResourceRoot(root);
    }
    void TearDown() override {
        // Both singletons outlive the fixture, so their state is put back here and does not reach
        // the next test.
        Translations::instance().reset();
        FileUtils::instance().restoreDefaults();
        std::filesystem::remove_all(root);
    }

    void write(const std::string& file, const std::string& content) {
        std::filesystem::path path = std::filesystem::path(root) / file;
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the content is written out
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << content;
    }

    static inline int runs = 0;
    std::string root;
};

} // namespace

TEST_F(TranslationsTest, ShowsTheTranslationOrTheTextAsWritten) {
    write("text/en.json", R"({"はい": "Yes", "残り {}": "Left {}", "数 {}": "Bugs {:>3}"})");
    ASSERT_TRUE(Translations::instance().use("en"));
    EXPECT_EQ(Translations::instance().getLanguage(), "en");
    EXPECT_EQ(engine::tr("はい"), "Yes");
    EXPECT_EQ(engine::tr("いいえ"), "いいえ");
    EXPECT_EQ(engine::tr(""), "");
    EXPECT_EQ(engine::trFormat("残り {}", 4), "Left 4");
    // The translation brings its own format: {:>3} pads 7 to three places, which with the space
    // after "Bugs" makes three spaces.
    EXPECT_EQ(engine::trFormat("数 {}", 7), "Bugs   7");
    EXPECT_EQ(engine::trFormat("ない {}", 7), "ない 7");

    // The game's own language has no table: everything as written.
    EXPECT_FALSE(Translations::instance().use("ja"));
    EXPECT_EQ(engine::tr("はい"), "はい");
    EXPECT_EQ(engine::trFormat("残り {}", 4), "残り 4");
}

TEST_F(TranslationsTest, ABrokenTableLeavesTheTextsAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "{\"はい\": "},
        {"not an object", "[\"Yes\"]"},
        {"not a text", "{\"はい\": 1, \"いいえ\": \"No\"}"},
    };
    // The table with one good entry has to come last, because the check after the loop reads what
    // it left loaded.
    for (const auto& [what, table] : cases) {
        SCOPED_TRACE(what);
        write("text/en.json", table);
        zerbtest::LogCapture log;
        Translations::instance().use("en");
        EXPECT_EQ(engine::tr("はい"), "はい");
        EXPECT_FALSE(log.lines.empty());
    }
    EXPECT_EQ(engine::tr("いいえ"), "No") << "good entries beside a bad one still count";
}

TEST_F(TranslationsTest, APatternThatDoesNotFitItsValuesIsShownAsWritten) {
    // Three ways to misfit: two placeholders for one value, a number format given a text, and a
    // brace that is not closed. Each falls back to the source text with the value filled in, and
    // logs once.
    write("text/en.json", R"({"残り {}": "Left {} of {}", "段 {}": "Stage {:d}", "点 {}": "{"})");
    Translations::instance().use("en");
    zerbtest::LogCapture log;
    EXPECT_EQ(engine::trFormat("残り {}", 3), "残り 3");
    EXPECT_EQ(engine::trFormat("段 {}", "x"), "段 x");
    EXPECT_EQ(engine::trFormat("点 {}", 5), "点 5");
    EXPECT_EQ(log.count("does not fit"), 3u);
}

TEST_F(TranslationsTest, PicturesComeFromTheLanguageFolderFirst) {
    for (const char* file :
         {"image/words.png", "2x/image/words.png", "en/image/words.png", "2x/en/image/words.png",
          "image/plain.png", "2x/image/plain.png", "image/onlyOne.png", "en/image/onlyOne.png",
          // A root that holds only the dense copies, as a page that downloaded only those does.
          "2x/image/denseOnly.png", "2x/en/image/denseWords.png", "2x/image/denseWords.png"}) {
        write(file, "");
    }
    struct Case {
        const char* language;
        int density;
        const char* file;
        const char* found;
        float foundDensity;
    };
    // With en at density 2, onlyOne.png has no 2x copy, so the plain English one is found with
    // density 1. denseWords.png has just 2x copies, so even a request at density 1 gets density 2.
    // Names that already carry their folders come back unchanged.
    const Case cases[] = {
        {"en", 1, "image/words.png", "en/image/words.png", 1},
        {"en", 2, "image/words.png", "2x/en/image/words.png", 2},
        {"en", 2, "image/plain.png", "2x/image/plain.png", 2},
        {"en", 1, "image/plain.png", "image/plain.png", 1},
        {"en", 2, "image/onlyOne.png", "en/image/onlyOne.png", 1},
        {"en", 2, "2x/en/image/words.png", "2x/en/image/words.png", 2},
        {"en", 1, "en/image/words.png", "en/image/words.png", 1},
        {"ja", 1, "image/words.png", "image/words.png", 1},
        {"ja", 2, "image/words.png", "2x/image/words.png", 2},
        {"ja", 2, "image/onlyOne.png", "image/onlyOne.png", 1},
        {"ja", 1, "image/denseOnly.png", "2x/image/denseOnly.png", 2},
        {"en", 1, "image/denseWords.png", "2x/en/image/denseWords.png", 2},
        {"ja", 1, "image/denseWords.png", "2x/image/denseWords.png", 2},
        {"en", 1, "image/nowhere.png", "image/nowhere.png", 1},
        {"en", 2, "image/nowhere.png", "image/nowhere.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.file + " at " + std::to_string(c.density));
        // No table exists in this test, so the result of use() is not checked; the language still
        // steers the picture folder.
        Translations::instance().use(c.language);
        FileUtils::instance().setPictureDensity(c.density);
        engine::PictureFile found = FileUtils::instance().findPicture(c.file);
        EXPECT_EQ(found.name, c.found);
        EXPECT_EQ(found.density, c.foundDensity);
    }
}
