/*
 * Covers what bugs drop, what picked-up items pay out and what a bomb does to the bugs around the
 * robot. The tests call the scene's own entry points, `checkItemDrop`, `getItem` and `useBomb`,
 * after `startBattle`, and then read `data`, the header labels and the recorded sounds. Scripted
 * random numbers fix the drops and the coin amounts. The bomb's effect spreads over several
 * frames, so its tests also step the scene.
 */
#include "CombatSceneFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/label/Label.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameItemSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Enemy = PartsGameEnemySprite;
using Item = PartsGameItemSprite;

class SceneGameItemsTest : public zerbtest::CombatSceneTest {
protected:
    // Takes the children of the battle batch in order. A child that is not an item goes in as
    // null, so the batch should hold nothing else when entries are read.
    std::vector<Item*> items() {
        std::vector<Item*> found;
        for (engine::Node* child : map->getChildByTag(ArenaTags::TAG_BATTLE_BATCH)->getChildren()) {
            found.push_back(dynamic_cast<Item*>(child));
        }
        return found;
    }

    // The header is recognised as the scene's child that has a child tagged 2317. Null means that
    // there is no header, or no label under `tag`.
    engine::Label* headerLabel(int tag) {
        for (engine::Node* child : game->getChildren()) {
            if (child->getChildByTag(2317) != nullptr) {
                return dynamic_cast<engine::Label*>(child->getChildByTag(tag));
            }
        }
        return nullptr;
    }

    /// A bug that stands still `distance` to the right of the robot.
    Enemy* standingEnemy(float distance, float hp) {
        Enemy* enemy = placeEnemy(Enemy::KIND_NORMAL, robot->getPosition() + engine::Vec2{distance, 0});
        // With its movement unscheduled the bug keeps its distance, on which the timing of the
        // blast depends.
        enemy->unschedule("updateEnemyMove");
        Enemy::params p = enemy->getParams();
        p.hp = hp;
        enemy->setParams(p);
        return enemy;
    }
};

// `draws` holds one number per test, in the order bomb, big coin, big HP, big MP, small HP, small
// MP, coin. A 1 misses in each place.
struct DropCase {
    const char* name;
    std::vector<uint32_t> draws;
    int type; // -1: nothing
};

class DropTest : public SceneGameItemsTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, SevenDrawsAreTestedInOrderAndTheFirstHitDecides) {
    startBattle();
    // Starting the battle may draw numbers too, so only the difference counts. All seven are drawn
    // even when the first one already hits.
    int before = random.draws();
    random.script(GetParam().draws);
    game->checkItemDrop({400, 300});
    EXPECT_EQ(random.draws() - before, 7);
    std::vector<Item*> dropped = items();
    if (GetParam().type < 0) {
        EXPECT_TRUE(dropped.empty());
        return;
    }
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]->getType(), GetParam().type);
    EXPECT_EQ(dropped[0]->getPosition(), (engine::Vec2{400, 300}));
    EXPECT_EQ(dropped[0]->delegate, game);
}

// Two cases contain a second hit further along: bomb before big coin, and big HP before big MP.
// The earlier one wins. GoogleTest builds test names from these strings, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Draws, DropTest,
    testing::Values(DropCase{"nothing", {1, 1, 1, 1, 1, 1, 1}, -1},
                    DropCase{"bomb", {0, 1, 1, 1, 1, 1, 1}, Item::TYPE_BOMB},
                    DropCase{"bombBeatsBigCoin", {100, 25, 1, 1, 1, 1, 1}, Item::TYPE_BOMB},
                    DropCase{"bigCoin", {1, 50, 1, 1, 1, 1, 1}, Item::TYPE_BIG_COIN},
                    DropCase{"bigHp", {1, 1, 40, 40, 1, 1, 1}, Item::TYPE_BIG_HP},
                    DropCase{"bigMp", {1, 1, 1, 80, 1, 1, 1}, Item::TYPE_BIG_MP},
                    DropCase{"smallHp", {1, 1, 1, 1, 20, 1, 1}, Item::TYPE_SMALL_HP},
                    DropCase{"smallMp", {1, 1, 1, 1, 1, 60, 1}, Item::TYPE_SMALL_MP},
                    DropCase{"coin", {1, 1, 1, 1, 1, 1, 30}, Item::TYPE_COIN}),
    [](const testing::TestParamInfo<DropCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneGameItemsTest, PickedUpItemsPayOutUpToTheirLimits) {
    startBattle();
    random.script({3});
    game->getItem(Item::TYPE_COIN);
    EXPECT_EQ(data->getCoinCount(), 9);
    // The draw of 13 pays 28 coins, so 9 becomes 37; the draw of 3 before it paid 9.
    random.script({13});
    game->getItem(Item::TYPE_BIG_COIN);
    EXPECT_EQ(data->getCoinCount(), 37);
    EXPECT_EQ(headerLabel(5)->getString(), "37");
    EXPECT_EQ(audio->playedEffects().back(), "sound/coin.mp3");

    // A big item restores 12.5 and a small one 5. From 49 a big one would give 61.5, so the limit
    // of 50 applies.
    data->setCharacterHP(10);
    game->getItem(Item::TYPE_BIG_HP);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), 22.5f);
    game->getItem(Item::TYPE_SMALL_HP);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), 27.5f);
    data->setCharacterHP(49);
    game->getItem(Item::TYPE_BIG_HP);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), 50);
    data->setCharacterMP(0);
    game->getItem(Item::TYPE_SMALL_MP);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), 5);
    game->getItem(Item::TYPE_BIG_MP);
    EXPECT_FLOAT_EQ(data->getCharacterMP(), 17.5f);
    EXPECT_EQ(audio->playedEffects().back(), "sound/itemget.mp3");

    // One bomb of one: a full stock takes no more, silently.
    size_t sounds = audio->playedEffects().size();
    game->getItem(Item::TYPE_BOMB);
    EXPECT_EQ(data->getBomb(), 1);
    EXPECT_EQ(audio->playedEffects().size(), sounds);
    // With room in the stock the same item counts, and the header follows.
    data->setBomb(0);
    game->getItem(Item::TYPE_BOMB);
    EXPECT_EQ(data->getBomb(), 1);
    EXPECT_EQ(headerLabel(7)->getString(), "×1");
}

TEST_F(SceneGameItemsTest, TheBlastRingReachesABug350AwayAfter0_4375Seconds) {
    startBattle();
    Enemy* near = standingEnemy(350, 1000);
    Enemy* far = standingEnemy(450, 1000);
    game->useBomb();
    EXPECT_EQ(data->getBomb(), 0);
    EXPECT_EQ(headerLabel(7)->getString(), "×0");
    EXPECT_EQ(audio->playedEffects().back(), "sound/bomb.mp3");
    // Steps of 1/16 second add up without rounding in a float, so the seventh ends exactly at
    // 0.4375 s. The ring covers 350 units in that time, on average 50 per step.
    step(6, 0.0625f);
    EXPECT_FLOAT_EQ(near->getParams().hp, 1000);
    step(1, 0.0625f); // 0.4375 s: the ring's radius is 350
    EXPECT_FLOAT_EQ(near->getParams().hp, 900);
    // The bug takes a second hit of 100 in the next step and none after that. The ring ends before
    // it reaches the bug at 450.
    step(1, 0.0625f);
    EXPECT_FLOAT_EQ(near->getParams().hp, 800);
    step(5, 0.0625f);
    EXPECT_FLOAT_EQ(near->getParams().hp, 800);
    EXPECT_FALSE(game->isScheduled("updateBomb"));
    EXPECT_FLOAT_EQ(far->getParams().hp, 1000);
}

TEST_F(SceneGameItemsTest, ABombKillScoresLikeAnyOther) {
    startBattle();
    // 150 hit points outlast one hit of 100, so the bug falls to the second. It must still count
    // as a single kill.
    standingEnemy(100, 150);
    game->useBomb();
    step(60);
    EXPECT_EQ(data->getKillCount(), 1);
    EXPECT_EQ(data->getScoreCount(), 20);
}

TEST_F(SceneGameItemsTest, TheBombButtonWorksOnlyWhileTheBattleRunsWithBombsAndNoBlast) {
    startBattle();
    data->setBomb(2);
    data->setBombMax(2);
    // Not yet started, dying, dead, levelling up.
    for (int state : {0, 2, 3, 4}) {
        data->setGameState(state);
        game->useBomb();
        EXPECT_EQ(data->getBomb(), 2) << "GameState " << state;
    }
    // The second call comes while the first blast is running and costs no bomb: 2 becomes 1, not
    // 0.
    data->setGameState(1);
    game->useBomb();
    game->useBomb();
    EXPECT_EQ(data->getBomb(), 1);
    // The first blast has to be over, or its schedule would hide whether the call without a bomb
    // started one.
    step(40);
    data->setBomb(0);
    game->useBomb();
    EXPECT_FALSE(game->isScheduled("updateBomb"));
}

} // namespace
