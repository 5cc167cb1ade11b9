/*
 * Checks that two enemy hits in a fresh battle cause exactly two motor calls, the first with a
 * strength above zero and lasting at most 0.2 seconds.
 */
#include "game/battle/SceneGame.h"

#include "BattleTestFixture.h"
#include "engine/input/Rumble.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

namespace {

using HitRumbleTest = zerbtest::BattleTestFixture;

TEST_F(HitRumbleTest, EveryHitOnTheRobotShakesTheGamepadBriefly) {
    std::vector<std::pair<float, float>> shakes;
    engine::Rumble::setMotor(
        [&shakes](float strength, float seconds) { shakes.emplace_back(strength, seconds); });
    SaveKeys::helpFinished.write(1);
    SceneGame* game = SceneGame::create();
    ASSERT_NE(game, nullptr);
    scene->addChild(game);
    game->enemyAttacksPlayer(1);
    game->enemyAttacksPlayer(1);
    // The lambda refers to a local vector, so it is unset before the assertion below can leave the
    // test.
    engine::Rumble::setMotor({});
    ASSERT_EQ(shakes.size(), 2u);
    EXPECT_GT(shakes[0].first, 0.0f);
    EXPECT_LE(shakes[0].second, 0.2f) << "a short jolt";
}

} // namespace
