/*
 * Checks that a battle begins with the numbers the player's saved statuses and upgrades call for.
 * Each table row pairs a function that writes save keys with the complete set of values expected
 * afterwards. The one parameterized test runs that function, creates the scene and compares the
 * shared data manager field by field. Saving has to come first, because the values are read
 * straight after creation, without a frame being stepped.
 */
#include "game/battle/SceneGame.h"

#include "BattleTestFixture.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/DataManagerGame.h"
#include "game/store/SaveKeys.h"
#include "game/store/UserDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/// The battle values that the saved statuses and upgrades decide.
struct StartValues {
    // These defaults are the battle of a player with nothing saved. The FreshInstall row expects
    // them untouched, so changing one changes the expectation of every row that does not override
    // it.
    float maxHP = 50;
    float maxMP = 50;
    int bombs = 1;
    float recoveryHP = 0.01f;
    float recoveryMP = 0.1f;
    float consumeMP = 0.2f;
    float speed = 3.5f;
    float chargeSeconds = 1.0f;
    float rockBase = 1.0f;
    float recast = 1.0f;
    int maxCharge = 5;
    int multiWay = 0;
    bool revive = false;
};

struct StartCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // Runs inside the test body, after the fixture's set-up, not while the table is being built.
    std::function<void()> save;
    StartValues expected;
};

// Changes only the fields a row names; the rest stay at the defaults and are still compared, so an
// upgrade that also moves another value fails its row.
StartValues with(const std::function<void(StartValues&)>& change) {
    StartValues values;
    change(values);
    return values;
}

std::function<void()> saveInt(const IntKey& key, int value) {
    // The key is held by reference and must outlive the returned function; the value is copied.
    return [&key, value] { key.write(value); };
}

// Rapid fire takes 0.1 off the recast time per level, so level 3 gives 0.7. Level 7 falls back to
// the default 1.0 and is not clamped to level 5's 0.5.
const StartCase START_CASES[] = {
    {"FreshInstall", [] {}, {}},
    {"RapidFire0", saveInt(SaveKeys::rapidFireLevel, 0), {}},
    {"RapidFire1", saveInt(SaveKeys::rapidFireLevel, 1), with([](StartValues& v) { v.recast = 0.9f; })},
    {"RapidFire2", saveInt(SaveKeys::rapidFireLevel, 2), with([](StartValues& v) { v.recast = 0.8f; })},
    {"RapidFire3", saveInt(SaveKeys::rapidFireLevel, 3), with([](StartValues& v) { v.recast = 0.7f; })},
    {"RapidFire4", saveInt(SaveKeys::rapidFireLevel, 4), with([](StartValues& v) { v.recast = 0.6f; })},
    {"RapidFire5", saveInt(SaveKeys::rapidFireLevel, 5), with([](StartValues& v) { v.recast = 0.5f; })},
    {"RapidFireOutOfRange", saveInt(SaveKeys::rapidFireLevel, 7), {}},
    {"BombCapacity", saveInt(SaveKeys::bombCapacityLevel, 4), with([](StartValues& v) { v.bombs = 5; })},
    {"ChargeUpgrade", saveInt(SaveKeys::chargeUpgradeLevel, 2),
     with([](StartValues& v) { v.maxCharge = 7; })},
    {"HalfManaCost", saveInt(SaveKeys::halfManaCostBought, 1),
     with([](StartValues& v) { v.consumeMP = 0.1f; })},
    {"TwoWay", saveInt(SaveKeys::multiWayLevel, 1), with([](StartValues& v) { v.multiWay = 1; })},
    {"ThreeWay", saveInt(SaveKeys::multiWayLevel, 2), with([](StartValues& v) { v.multiWay = 2; })},
    {"MultiWayOutOfRange", saveInt(SaveKeys::multiWayLevel, 3), {}},
    {"Revival", saveInt(SaveKeys::revivalBought, 1), with([](StartValues& v) { v.revive = true; })},
    {"LimiterRelease1", saveInt(SaveKeys::limiterRelease1Bought, 1),
     with([](StartValues& v) { v.rockBase = 1.5f; })},
    {"LimiterRelease2", saveInt(SaveKeys::limiterRelease2Bought, 1),
     with([](StartValues& v) { v.speed = 5.25f; })},
    {"Statuses",
     [] {
         SaveKeys::hpValue.write(300);
         SaveKeys::mpValue.write(120);
         SaveKeys::powerValue.write(2.5f);
         SaveKeys::speedValue.write(4.0f);
         SaveKeys::recoverValue.write(0.3f);
         SaveKeys::chargeValue.write(0.6f);
     },
     with([](StartValues& v) {
         v.maxHP = 300;
         v.maxMP = 120;
         // No key is written for this value. It fits the saved health, 300 / 5000 = 0.06, just as
         // the default does with 50 / 5000 = 0.01.
         v.recoveryHP = 0.06f;
         v.rockBase = 2.5f;
         v.speed = 4.0f;
         v.recoveryMP = 0.3f;
         v.chargeSeconds = 0.6f;
     })},
};

class SceneGameStartTest : public zerbtest::BattleTestFixture,
                           public ::testing::WithParamInterface<StartCase> {};

TEST_P(SceneGameStartTest, BattleStartsFromTheSavedUpgrades) {
    GetParam().save();
    SceneGame* game = SceneGame::create();
    ASSERT_NE(game, nullptr);
    scene->addChild(game);

    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    const StartValues& expected = GetParam().expected;
    EXPECT_EQ(data->getGameState(), 1);
    EXPECT_EQ(data->getWave(), 1);
    // Exact comparison works for these whole numbers; the fractions further down get a tolerance
    // for rounding.
    EXPECT_EQ(data->getCharacterMaxHP(), expected.maxHP);
    EXPECT_EQ(data->getCharacterHP(), expected.maxHP);
    EXPECT_EQ(data->getCharacterMaxMP(), expected.maxMP);
    EXPECT_EQ(data->getCharacterMP(), expected.maxMP);
    EXPECT_EQ(data->getBomb(), expected.bombs);
    EXPECT_EQ(data->getBombMax(), expected.bombs);
    EXPECT_FLOAT_EQ(data->getRecoveryHP(), expected.recoveryHP);
    EXPECT_FLOAT_EQ(data->getRecoveryMP(), expected.recoveryMP);
    EXPECT_FLOAT_EQ(data->getConsumeMP(), expected.consumeMP);
    EXPECT_FLOAT_EQ(data->getCharacterMoveSpeed(), expected.speed);
    EXPECT_FLOAT_EQ(data->getRockChargeSecNeed(), expected.chargeSeconds);
    EXPECT_FLOAT_EQ(data->getRockHPBase(), expected.rockBase);
    EXPECT_FLOAT_EQ(data->getRockRecastTime(), expected.recast);
    EXPECT_EQ(data->getRockMaxCharge(), expected.maxCharge);
    EXPECT_EQ(data->getMultiWayBullet(), expected.multiWay);
    EXPECT_EQ(data->getReviveFlug(), expected.revive);
    for (int counter : {data->getCoinCount(), data->getKillCount(), data->getScoreCount(),
                        data->getEnemyCount(), data->getComboCount(), data->getWaveClearCount()}) {
        EXPECT_EQ(counter, 0);
    }
}

// The row's name replaces the index in the test name, which then ends in "/TwoWay", for example,
// and can be filtered by it.
INSTANTIATE_TEST_SUITE_P(SavedState, SceneGameStartTest, ::testing::ValuesIn(START_CASES),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

} // namespace
