// The English copies of what carries words: the translation table, and the sheets that stand in for
// the plain ones, which must hold every frame the plain ones hold.
#include "engine/data/PlistReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> frameNames(const std::string& sheet) {
    const engine::ValueMap file = engine::PlistReader::readMap(sheet);
    std::set<std::string> names;
    for (const auto& [name, frame] : engine::valueAt(file, "frames").asValueMap()) {
        names.insert(name);
    }
    return names;
}

/// The game's resources as the root for as long as a test runs.
class LanguageAssets : public testing::Test {
protected:
    void SetUp() override {
        previousRoot = engine::FileUtils::instance().getResourceRoot();
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
    }
    void TearDown() override {
        engine::Translations::instance().reset();
        engine::FileUtils::instance().setResourceRoot(previousRoot);
    }
    std::string previousRoot;
};

TEST_F(LanguageAssets, EveryLanguageSheetHoldsThePlainSheetsFrames) {
    const std::pair<const char*, const char*> sheets[] = {
        {"image/common-hd.plist", "en/image/common-hd.plist"},
        {"2x/image/common-hd.plist", "2x/en/image/common-hd.plist"},
    };
    for (const auto& [plain, translated] : sheets) {
        const std::set<std::string> frames = frameNames(plain);
        EXPECT_FALSE(frames.empty()) << plain;
        EXPECT_EQ(frameNames(translated), frames) << translated << " (regenerate the pictures)";
    }
}

TEST_F(LanguageAssets, TheEnglishTableLoads) {
    EXPECT_TRUE(engine::Translations::instance().use("en"));
    EXPECT_EQ(engine::tr("はい"), "Yes");
}

} // namespace
