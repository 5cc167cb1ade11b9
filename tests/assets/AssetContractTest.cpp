// Every file, frame, layout tag, data key and text that the game's code names must be in
// Resources/ and load through the engine. The list of what the code needs is kept in
// required_assets.json next to this test.

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/data/Json.h"
#include "engine/data/PlistReader.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/Label.h"
#include "engine/label/Utf8.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

using namespace engine;

namespace {

// Parsed on first use and kept for the whole run, so the loops below can hold references into it.
// When parsing gives no value, a null Json takes its place.
const Json& requirements() {
    static const Json json = [] {
        std::ifstream in(std::string(ZERB_SOURCE_TESTS) + "/assets/required_assets.json");
        std::stringstream text;
        text << in.rdbuf();
        return parseJson(text.str(), "required_assets.json").value_or(Json());
    }();
    return json;
}

class AssetContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        for (const auto& [sheet, _] : requirements()["sheets"].items()) {
            SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        }
    }

    // Releases what a test left in the autorelease pool, so that nodes do not pile up from one
    // test to the next.
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// Compares a node with a kind name from the list. A null node matches no kind, because a
// dynamic_cast of null is null, and an unknown kind name gives false, so a misspelt entry fails
// its test.
bool isKind(Node* node, const std::string& kind) {
    if (kind == "any") {
        return node != nullptr;
    }
    if (kind == "sprite") {
        return dynamic_cast<ImageView*>(node) != nullptr;
    }
    if (kind == "button") {
        return dynamic_cast<Button*>(node) != nullptr;
    }
    if (kind == "text") {
        return dynamic_cast<Text*>(node) != nullptr;
    }
    if (kind == "loadingbar") {
        return dynamic_cast<LoadingBar*>(node) != nullptr;
    }
    return false;
}

/// The texts a font must show, with printf placeholders replaced by what they stand for.
std::u32string charactersOf(const std::string& text) {
    // "%d", "%f" and forms such as "%.2f" become every character a plain number can need: "x%d"
    // turns into "x0123456789.-". Other forms, such as "%02d", are not matched and stay as literal
    // characters.
    std::string filled = std::regex_replace(text, std::regex("%(\\.\\d)?[df]"), "0123456789.-");
    // The text put in for "%s" is not known here, so it adds no characters to check.
    filled = std::regex_replace(filled, std::regex("%s"), "");
    return Utf8::decode(filled);
}

/// Every text found under `field` in the entries of a data table ("data/mission.plist:title").
std::vector<std::string> dataTexts(const std::string& reference) {
    // For "data/mission.plist:title" the file is "data/mission.plist" and the field is "title".
    size_t colon = reference.find(':');
    std::string file = reference.substr(0, colon);
    std::string field = reference.substr(colon + 1);
    std::vector<std::string> texts;
    for (const Value& entry : PlistReader::readVector(file)) {
        const Value& value = valueAt(entry.asValueMap(), field);
        // Entries without the field are passed over, so a missing text is not reported here.
        if (!value.isNull()) {
            texts.push_back(value.asString());
        }
    }
    return texts;
}

// Looks up a glyph for each character that the filled-in text needs. It uses EXPECT, so one run
// reports every missing character and not just the first.
void expectFontShows(BitmapFont& font, const std::string& text, const std::string& where) {
    for (char32_t c : charactersOf(text)) {
        // A line break is layout and needs no glyph.
        if (c == U'\n') {
            continue;
        }
        EXPECT_NE(font.findGlyph(c), nullptr)
            << font.getFile() << " lacks U+" << std::hex << static_cast<uint32_t>(c) << " of \"" << text
            << "\" (" << where << ")";
    }
}

/// All nodes of a tree, the root included.
void collect(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    // Parents come before their children, and the recursion goes as deep as the tree.
    for (Node* child : node->getChildren()) {
        collect(child, out);
    }
}

} // namespace

TEST_F(AssetContractTest, EveryNamedFileExists) {
    for (const auto& file : requirements()["files"]) {
        EXPECT_TRUE(FileUtils::instance().isFileExist(file.get<std::string>())) << file;
    }
}

TEST_F(AssetContractTest, EverySheetLoadsWithItsFrames) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    for (const auto& [sheet, need] : requirements()["sheets"].items()) {
        EXPECT_TRUE(cache.isSheetLoaded(sheet)) << sheet;
        for (const auto& frame : need["frames"]) {
            SpriteFrame* found = cache.findSpriteFrame(frame.get<std::string>());
            // The next check dereferences the frame, so a missing one must end the test here.
            ASSERT_NE(found, nullptr) << frame << " of " << sheet;
            // The cache is searched by frame name alone, so a frame of the same name from another
            // sheet would be found too. Comparing the texture paths catches that.
            EXPECT_EQ(found->getTexture()->getPath(),
                      FileUtils::instance().fullPathForFilename(need["texture"].get<std::string>()))
                << frame << " must be on the texture of " << sheet;
        }
    }
    // For these frames it does not matter which sheet supplies them.
    for (const auto& frame : requirements()["frames_in_any_sheet"]) {
        EXPECT_NE(cache.findSpriteFrame(frame.get<std::string>()), nullptr) << frame;
    }
}

TEST_F(AssetContractTest, EveryLayoutHasItsTagsWithTheirKinds) {
    for (const auto& [file, need] : requirements()["layouts"].items()) {
        Node* root = LayoutLoader::load(file);
        ASSERT_NE(root, nullptr) << file;
        for (const auto& [tag, kind] : need["children"].items()) {
            // JSON object keys are strings, so the tags are converted to numbers for the lookup.
            Node* child = root->getChildByTag(std::stoi(tag));
            EXPECT_TRUE(isKind(child, kind.get<std::string>()))
                << file << " tag " << tag << " must be " << kind;
        }
        // Nested tags are looked up from their parent node rather than from the root. In a failure
        // message "5/2" means tag 2 below tag 5.
        if (need.contains("nested")) {
            for (const auto& [parentTag, children] : need["nested"].items()) {
                Node* parent = root->getChildByTag(std::stoi(parentTag));
                ASSERT_NE(parent, nullptr) << file << " tag " << parentTag;
                for (const auto& [tag, kind] : children.items()) {
                    EXPECT_TRUE(isKind(parent->getChildByTag(std::stoi(tag)), kind.get<std::string>()))
                        << file << " tag " << parentTag << "/" << tag << " must be " << kind;
                }
            }
        }
        // Start values are listed just for some layouts. An entry can ask for a percentage, a
        // frame or both, and each needs a node of the matching class.
        if (need.contains("initial")) {
            for (const auto& [tag, initial] : need["initial"].items()) {
                Node* child = root->getChildByTag(std::stoi(tag));
                if (initial.contains("percent")) {
                    auto* bar = dynamic_cast<LoadingBar*>(child);
                    // A missing node and a node of another class both give null here, and the next
                    // check reads through the pointer.
                    ASSERT_NE(bar, nullptr);
                    EXPECT_FLOAT_EQ(bar->getPercent(), initial["percent"].get<float>())
                        << file << " tag " << tag;
                }
                if (initial.contains("frame")) {
                    auto* image = dynamic_cast<ImageView*>(child);
                    ASSERT_NE(image, nullptr);
                    EXPECT_EQ(image->getSpriteFrameName(), initial["frame"].get<std::string>())
                        << file << " tag " << tag;
                }
            }
        }
    }
}

TEST_F(AssetContractTest, EveryLayoutTextCanBeShownByItsFont) {
    for (const auto& [file, need] : requirements()["layouts"].items()) {
        std::vector<Node*> nodes;
        collect(LayoutLoader::load(file), nodes);
        for (Node* node : nodes) {
            // Searches the whole tree, so labels without a listed tag are checked as well; nodes
            // that are not labels are skipped.
            if (auto* label = dynamic_cast<Label*>(node)) {
                ASSERT_NE(label->getFont(), nullptr) << file << ": a text node has no readable font";
                expectFontShows(*label->getFont(), label->getString(), file);
            }
        }
    }
}

// Checks each font against up to three sources: texts written in the list, the printable ASCII
// range, and texts read from the data tables. The last two are optional for a font.
TEST_F(AssetContractTest, EveryGameTextCanBeShownByItsFont) {
    for (const auto& [fontFile, need] : requirements()["fonts"].items()) {
        BitmapFont* font = BitmapFont::get(fontFile);
        ASSERT_NE(font, nullptr) << fontFile;
        for (const auto& text : need["texts"]) {
            expectFontShows(*font, text.get<std::string>(), "game text");
        }
        if (need.value("ascii", false)) {
            // Runs from the space to '~' (126). It stops before 127, which is a control character
            // and also the largest value of a signed char.
            for (char c = 32; c < 127; ++c) {
                EXPECT_NE(font->findGlyph(static_cast<char32_t>(c)), nullptr)
                    << fontFile << " lacks '" << c << "'";
            }
        }
        // Fonts without this key get an empty array, so the loop does nothing for them.
        for (const auto& reference : need.value("data_texts", Json::array())) {
            for (const std::string& text : dataTexts(reference.get<std::string>())) {
                expectFontShows(*font, text, reference.get<std::string>());
            }
        }
    }
}

// Reads each data table and compares it with the part of the list stored under the same path. Some
// lengths are minimums and others must match exactly, depending on whether later checks pair
// entries by position.
TEST_F(AssetContractTest, DataTablesHoldTheirKeysAndLengths) {
    const Json& data = requirements()["data"];

    ValueVector waves = PlistReader::readVector("data/wave.plist");
    EXPECT_GE(waves.size(), data["data/wave.plist"]["min_length"].get<size_t>());
    for (const Value& wave : waves) {
        const ValueMap& stage = wave.asValueMap();
        // Each wave holds two inner tables, "init" and "second", with separate lists of required
        // keys.
        for (const auto& key : data["data/wave.plist"]["element"]["init"]) {
            EXPECT_FALSE(valueAt(valueAt(stage, "init").asValueMap(), key.get<std::string>()).isNull())
                << key;
        }
        for (const auto& key : data["data/wave.plist"]["element"]["second"]) {
            EXPECT_FALSE(valueAt(valueAt(stage, "second").asValueMap(), key.get<std::string>()).isNull())
                << key;
        }
    }

    ValueMap experience = PlistReader::readMap("data/experience.plist");
    size_t levels = data["data/experience.plist"]["min_entries"].get<size_t>();
    EXPECT_GE(experience.size(), levels);
    // Counting up to the table's size also demands names without gaps: with three entries,
    // "level1", "level2" and "level3" are looked up, so a wrongly named entry leaves one of them
    // missing.
    for (size_t level = 1; level <= experience.size(); ++level) {
        const Value& entry = valueAt(experience, "level" + std::to_string(level));
        EXPECT_GT(valueAt(entry.asValueMap(), "next").asInt(), 0) << "level" << level;
    }

    ValueMap need = PlistReader::readMap("data/needPoint.plist");
    // Starting at 0 makes the first threshold positive. Each later one must be strictly greater,
    // so 100 followed by 100 fails. The order is that of the keys in the list.
    int previous = 0;
    for (const auto& rank : data["data/needPoint.plist"]["keys"]) {
        int threshold = valueAt(need, rank.get<std::string>()).asInt();
        EXPECT_GT(threshold, previous) << "rank thresholds rise from g to a: " << rank;
        previous = threshold;
    }

    ValueMap status = PlistReader::readMap("data/status.plist");
    for (const auto& name : data["data/status.plist"]["keys"]) {
        const ValueMap& ranks = valueAt(status, name.get<std::string>()).asValueMap();
        // Every status must have a value for each entry key, so the check covers all pairs of the
        // two lists.
        for (const auto& rank : data["data/status.plist"]["entry_keys"]) {
            EXPECT_FALSE(valueAt(ranks, rank.get<std::string>()).isNull()) << name << " " << rank;
        }
    }

    ValueVector shop = PlistReader::readVector("data/shop.plist");
    const Json& shopNeed = data["data/shop.plist"];
    // The length must match before going on, because the checks below use positions from the list
    // to index the shop and the other way round.
    ASSERT_EQ(shop.size(), shopNeed["length"].get<size_t>());
    for (size_t item = 0; item < shop.size(); ++item) {
        const ValueMap& entry = shop[item].asValueMap();
        EXPECT_EQ(valueAt(entry, "price").asValueVector().size(),
                  shopNeed["price_lengths"][item].get<size_t>())
            << "item " << item + 1;
    }
    for (const auto& item : shopNeed["desc_required"]) {
        // The list counts items from 1 and the vector from 0, so item 1 is shop[0].
        EXPECT_FALSE(valueAt(shop[item.get<size_t>() - 1].asValueMap(), "desc").asString().empty()) << item;
    }

    ValueVector missions = PlistReader::readVector("data/mission.plist");
    ASSERT_EQ(missions.size(), data["data/mission.plist"]["length"].get<size_t>());
    for (const Value& mission : missions) {
        const ValueMap& entry = mission.asValueMap();
        // The types are compared as well as the presence: an award written as text in the table
        // would fail.
        EXPECT_EQ(valueAt(entry, "title").getType(), Value::Type::String);
        EXPECT_EQ(valueAt(entry, "award").getType(), Value::Type::Integer);
    }
}

TEST_F(AssetContractTest, ParticleEffectsAndTheArenaMapLoad) {
    for (const auto& [file, need] : requirements()["particles"].items()) {
        RefPtr<ParticleSystem> effect = ParticleSystem::create(file);
        ASSERT_TRUE(effect) << file;
        // The duration is checked just for effects that the list marks as finite; the others
        // merely have to load.
        if (need.value("finite_duration", false)) {
            EXPECT_GT(effect->getDuration(), 0) << file << " must end by itself";
        }
    }
    for (const auto& [file, need] : requirements()["tiled_map"].items()) {
        RefPtr<TMXTiledMap> map = TMXTiledMap::create(file);
        ASSERT_TRUE(map) << file;
        Size size = map->getContentSize();
        // The comparison is strict, so a map exactly 1136 wide or 852 high fails.
        EXPECT_GT(size.width, 1136) << "the arena is larger than one screen";
        EXPECT_GT(size.height, 852);
        // Catches a map that is created with a size but without any content below it.
        EXPECT_GT(map->getChildrenCount(), 0u);
    }
}
