#include "engine/data/Json.h"
#include "game/store/FreshSaveState.h"
#include "game/store/SaveKeys.h"
#include "host/desktop/GameSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr int COINS_BEFORE = 1000;
/// The cheapest upgrade: a second bomb.
constexpr int BOMB_PRICE = 300;

bool holdsClass(const engine::Json& tree, const std::string& className) {
    if (!tree.is_object()) {
        return false;
    }
    if (tree.value("class", "") == className) {
        return true;
    }
    if (auto children = tree.find("children"); children != tree.end()) {
        for (const engine::Json& child : *children) {
            if (holdsClass(child, className)) {
                return true;
            }
        }
    }
    return false;
}

/// The example round of the README, played headless: a returning player with coins and a pad
/// only goes from the title through the help and a battle to the result, home and the shop, buys
/// a second bomb and starts the next battle.
TEST(PadRound, TheExampleScriptPlaysAWholeRoundWithAPadOnly) {
    FreshSaveState folder;
    SaveKeys::coinBalance.write(COINS_BEFORE);
    CommandLine options;
    options.headless = true;
    options.frames = 3900;
    options.dataDir = folder.getFolder();
    options.inputFile = std::string(ZERB_SOURCE_TESTS) + "/host/scripts/pad-round.jsonl";
    options.dumpFile = folder.getFolder() + "/dump.json";
    options.name = "pad player";
    options.seed = 7;
    options.resources = ZERB_RESOURCE_ROOT;
    options.server = "http://127.0.0.1:1";
    ASSERT_EQ(GameSession(options).run(), 0);

    std::ifstream dumpFile(options.dumpFile);
    std::stringstream text;
    text << dumpFile.rdbuf();
    std::optional<engine::Json> dump = engine::parseJson(text.str(), "dump");
    ASSERT_TRUE(dump && dump->is_object()) << text.str();
    const engine::Json& saved = (*dump)["saved"];
    EXPECT_EQ(saved["helpFinished"], 1) << "B closed the help";
    EXPECT_EQ(saved["battlesFinished"], 1) << "the first battle ran to its result";
    EXPECT_EQ(saved["bombCapacityLevel"], 1) << "the shop sold a second bomb";
    EXPECT_EQ(saved["coinBalance"], COINS_BEFORE + saved["bestCoinsInBattle"].get<int>() - BOMB_PRICE);
    EXPECT_TRUE(holdsClass((*dump)["scene"], "SceneGame")) << "the second battle";
    ASSERT_TRUE((*dump)["battle"].is_object());
    EXPECT_EQ((*dump)["battle"]["BombMax"], 2) << "with the bomb bought";
}

} // namespace
