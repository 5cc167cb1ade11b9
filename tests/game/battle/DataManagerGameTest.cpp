/*
 * Pins down how the shared battle state comes to life, is read, changed and thrown away. The first
 * sharedDataManager() call builds the object and reads its tables, and later calls return that
 * same object until deleteInstance() drops it. What a test sets up for construction must therefore
 * be in place before that first call.
 */
#include "game/battle/DataManagerGame.h"

#include "BattleTestFixture.h"

#include <gtest/gtest.h>

namespace {

using DataManagerGameTest = zerbtest::BattleTestFixture;

TEST_F(DataManagerGameTest, FreshInstanceHoldsTheConstructionValues) {
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    EXPECT_EQ(data->getAngleLeft(), 270);
    EXPECT_EQ(data->getAngleRight(), 270);
    EXPECT_EQ(data->getLastTapped(), 1);
    EXPECT_EQ(data->getGameState(), 0);
    EXPECT_EQ(data->getWave(), 0);
    EXPECT_EQ(data->getCharacterHP(), 0);
    EXPECT_EQ(data->getCharacterPoint(), engine::Vec2{});
    EXPECT_EQ(data->getCharacterVelocity(), engine::Vec2{});
    EXPECT_EQ(data->getBombCenter(), engine::Vec2{});
    EXPECT_FALSE(data->getIsTappedLeft());
    EXPECT_FALSE(data->getIsTappedRight());
    EXPECT_FALSE(data->getReviveFlug());
    EXPECT_EQ(data->getRockMaxCharge(), 0);
}

TEST_F(DataManagerGameTest, ReadsTheFourTablesOnFirstUse) {
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    EXPECT_FALSE(data->getWaveVec().empty());
    EXPECT_FALSE(data->getExpVec().empty());
    EXPECT_FALSE(data->getStatusPointVec().empty());
    EXPECT_FALSE(data->getStatusVec().empty());
}

TEST_F(DataManagerGameTest, DeleteInstanceStartsAFreshObjectWithFreshTables) {
    DataManagerGame* first = DataManagerGame::sharedDataManager();
    first->setGameState(3);
    // Emptying the wave table here makes the later non-empty check prove that the tables were read
    // again, not carried over.
    first->setWaveVec({});
    EXPECT_EQ(DataManagerGame::sharedDataManager(), first);

    DataManagerGame::deleteInstance();
    const DataManagerGame* second = DataManagerGame::sharedDataManager();
    // State is compared rather than addresses, since a new object may land where the old one was.
    EXPECT_EQ(second->getGameState(), 0);
    EXPECT_FALSE(second->getWaveVec().empty());
}

TEST_F(DataManagerGameTest, MissingTablesGiveEmptyContainers) {
    engine::FileUtils::instance().setResourceRoot(ZERB_TEST_FIXTURES "/game/battle/no-tables");
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    // The tables were read during the call above, so the normal root can come back before the
    // checks run.
    engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
    EXPECT_TRUE(data->getWaveVec().empty());
    EXPECT_TRUE(data->getExpVec().empty());
    EXPECT_TRUE(data->getStatusPointVec().empty());
    EXPECT_TRUE(data->getStatusVec().empty());
}

TEST_F(DataManagerGameTest, SettersStoreExactlyWhatTheyAreGiven) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    // A negative HP must come back unchanged: the setter does no clamping at 0.
    data->setCharacterHP(-3.5f);
    data->setCharacterPoint({12, -4});
    data->setLastTapped(2);
    EXPECT_EQ(data->getCharacterHP(), -3.5f);
    EXPECT_EQ(data->getCharacterPoint(), (engine::Vec2{12, -4}));
    EXPECT_EQ(data->getLastTapped(), 2);
}

} // namespace
