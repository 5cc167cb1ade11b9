/*
 * Checks the two halves of the debug dump: the saved keys as JSON, and the battle state supplied
 * by a registered writer.
 */
#include "game/app/DebugDump.h"

#include "game/store/FreshSaveState.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

namespace {

class DebugDumpTest : public ::testing::Test {
protected:
    // The writer outlives a test, so it is emptied here; otherwise the null check could meet one
    // left by another test.
    void TearDown() override { DebugDump::setBattleStateWriter({}); }
    FreshSaveState saveState;
};

TEST_F(DebugDumpTest, SavedStateShowsEveryKeyReadThroughItsKind) {
    SaveKeys::userId.write("123456");
    SaveKeys::coinBalance.write(75);
    SaveKeys::clearedMissions.write({"0", "3"});
    engine::Json saved = DebugDump::savedState();
    // Counts all dumped keys, so adding or removing a save key means changing this number.
    EXPECT_EQ(saved.size(), 46u);
    EXPECT_EQ(saved["userId"], "123456");
    EXPECT_EQ(saved["coinBalance"], 75);
    // This and the next two values were not written above, so they show the keys' defaults.
    EXPECT_EQ(saved["playerLevel"], 1);
    EXPECT_EQ(saved["hpRank"], "g");
    EXPECT_FLOAT_EQ(saved["speedValue"].get<float>(), 3.5f);
    EXPECT_EQ(saved["clearedMissions"], engine::Json::array({"0", "3"}));
}

TEST_F(DebugDumpTest, BattleStateIsNullUntilTheBattleRegistersAWriter) {
    EXPECT_TRUE(DebugDump::battleState().is_null());
    DebugDump::setBattleStateWriter([] { return engine::Json{{"GameState", 1}}; });
    EXPECT_EQ(DebugDump::battleState(), (engine::Json{{"GameState", 1}}));
}

} // namespace
