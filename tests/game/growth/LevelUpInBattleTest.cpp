/*
 * Checks how a running battle and the level-up layer work together. One test goes the whole way
 * with real taps: a kill brings the layer up and pauses the game, points are spent and confirmed,
 * and closing the last pop-up refills the robot and resumes. The other calls completePowerUp()
 * directly, with saved values written beforehand, to see how the limiter releases scale them. Both
 * rely on game state 4, which the battle holds while the level-up is pending.
 */
#include "game/growth/PartsGameLevelUpLayer.h"

#include "engine/core/Director.h"
#include "game/battle/combat/CombatSceneFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr int TAG_CONFIRM = 4;
constexpr int TAG_PLUS = 35;
constexpr int TAG_POPUP_POSITIVE = 2;
// Offsets of a status within a group of tags: the plus button of mana is TAG_PLUS + MP = 36.
constexpr int HP = 0;
constexpr int MP = 1;

class LevelUpInBattleTest : public zerbtest::CombatSceneTest {
protected:
    /// The layout node of `overlay` that holds the child with `tag`.
    static engine::Node* layoutHolding(engine::Node* overlay, int tag) {
        // Searches one level down from each direct child and returns the first match. tapButtonOf
        // uses the result unchecked, so the tag it is given must exist.
        for (engine::Node* child : overlay->getChildren()) {
            if (child->getChildByTag(tag) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }

    void tapButtonOf(engine::Node* overlay, int tag) {
        tap(worldPositionOf(layoutHolding(overlay, tag)->getChildByTag(tag)));
    }

    void tapPopUpOk(PartsGameLevelUpLayer* layer, int popUpTag) {
        tapButtonOf(layer->getChildByTag(popUpTag), TAG_POPUP_POSITIVE);
    }
};

TEST_F(LevelUpInBattleTest, ConfirmingRefillsHealthAndManaToTheNewMaximaAndResumes) {
    // With 15 points already saved, killing a single normal bug is enough to bring the level-up.
    SaveKeys::experience.write(15);
    startBattle();
    data->setExpVec(engine::ValueMap{{"level1", engine::ValueMap{{"next", 30}}},
                                     {"level2", engine::ValueMap{{"next", 60}}},
                                     {"level3", engine::ValueMap{{"next", 90}}}});
    step(TITLE_FRAMES);
    kill(placeEnemy(PartsGameEnemySprite::KIND_NORMAL, {700, 500}));
    step(40);
    ASSERT_EQ(data->getGameState(), 4);
    step(61);
    auto* layer = dynamic_cast<PartsGameLevelUpLayer*>(game->getChildByTag(SceneGame::TAG_LEVEL_UP_LAYER));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(engine::Director::instance().isPaused());
    // Low values, so that the full bars at the end can only come from the refill.
    data->setCharacterHP(12);
    data->setCharacterMP(3);

    // A first-time player reads the explanation, spends four points on health and one on mana.
    tapPopUpOk(layer, PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION);
    // Four points lift health from rank "g" to "f", which is worth 65; the single mana point
    // leaves that status in "g" at 50. Together they use up the unspent points.
    for (int i = 0; i < 4; ++i) {
        tapButtonOf(layer, TAG_PLUS + HP);
    }
    tapButtonOf(layer, TAG_PLUS + MP);
    tapButtonOf(layer, TAG_CONFIRM);
    tapPopUpOk(layer, PartsGameLevelUpLayer::TAG_POPUP_CONFIRM);
    // The choice is confirmed by now, but the game stays paused until the last pop-up is
    // acknowledged.
    EXPECT_TRUE(engine::Director::instance().isPaused());
    tapPopUpOk(layer, PartsGameLevelUpLayer::TAG_POPUP_CONFIRMED);

    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_LEVEL_UP_LAYER), nullptr);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(data->getGameState(), 1);
    EXPECT_FLOAT_EQ(data->getCharacterMaxHP(), 65);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), 65);
    EXPECT_FLOAT_EQ(data->getCharacterMaxMP(), 50);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), 50);
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 0);
    EXPECT_EQ(SaveKeys::hpRank.read(), "f");
    EXPECT_EQ(SaveKeys::mpLevel.read(), 1);
}

struct LimiterCase {
    const char* name;
    bool limiterRelease1;
    bool limiterRelease2;
    // Each release multiplies its own value by 1.5: strength 2.0 becomes 3.0 and speed 4.0 becomes
    // 6.0, while the other value stays as saved.
    float rockStrength;
    float moveSpeed;
};

// GoogleTest finds this overload by the type's namespace and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const LimiterCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelUpLimiterTest : public LevelUpInBattleTest, public testing::WithParamInterface<LimiterCase> {};

TEST_P(LevelUpLimiterTest, TheLimiterReleasesMultiplyTheConfirmedStrengthAndSpeed) {
    const LimiterCase& c = GetParam();
    SaveKeys::limiterRelease1Bought.write(c.limiterRelease1 ? 1 : 0);
    SaveKeys::limiterRelease2Bought.write(c.limiterRelease2 ? 1 : 0);
    startBattle();
    data->setGameState(4);
    // What the confirmation has just saved.
    SaveKeys::powerValue.write(2.0f);
    // Written after startBattle(), so the battle has to read the saved values again in
    // completePowerUp() to reach the expected numbers.
    SaveKeys::speedValue.write(4.0f);
    game->completePowerUp();
    EXPECT_FLOAT_EQ(data->getRockHPBase(), c.rockStrength);
    EXPECT_FLOAT_EQ(data->getCharacterMoveSpeed(), c.moveSpeed);
}

INSTANTIATE_TEST_SUITE_P(Limiters, LevelUpLimiterTest,
                         testing::Values(LimiterCase{"strength", true, false, 3.0f, 4.0f},
                                         LimiterCase{"speed", false, true, 2.0f, 6.0f}),
                         [](const testing::TestParamInfo<LimiterCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

} // namespace
