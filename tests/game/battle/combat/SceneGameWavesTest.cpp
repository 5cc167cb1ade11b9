/*
 * Drives a whole battle scene through its stages: opening title, first group of bugs, timed
 * spawners, clearing, skipping and broken wave tables. Each test builds a wave table with
 * waveStage, hands it to start() and moves time on with step(), which counts frames; the expected
 * times work out at 60 frames a second. State is read back through the battle data, the scene's
 * children and the bugs still alive. Most tests first step TITLE_FRAMES, because bugs of the table
 * are placed after the title has run. Random draws are 1 unless a test scripts others, which fixes
 * where bugs appear.
 */
#include "CombatSceneFixture.h"
#include "engine/core/Director.h"
#include "engine/data/PlistReader.h"
#include "engine/label/Label.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameEnemyLongAttack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zerbtest::waveStage;
using Enemy = PartsGameEnemySprite;

class SceneGameWavesTest : public zerbtest::CombatSceneTest {
protected:
    /// Starts the battle with an unbreakable robot, so that long stages do not end in its death.
    void start(const engine::ValueVector& waves) {
        startBattle(waves);
        data->setCharacterMaxHP(1e9f);
        data->setCharacterHP(1e9f);
    }

    // Looks through the scene's direct children for a label whose text begins with "STAGE"; rfind
    // with position 0 matches at the start of the text and nowhere else. Gives nullptr once the
    // title has gone, so a test that reads the text should assert the pointer first.
    engine::Label* title() {
        for (engine::Node* child : game->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                if (label->getString().rfind("STAGE", 0) == 0) {
                    return label;
                }
            }
        }
        return nullptr;
    }

    // Kills the bugs alive at the time of the call, then runs 40 frames so that the deaths and a
    // possible stage change are done before the caller reads the wave. Those 40 frames count
    // towards running spawners as well.
    void killAll() {
        for (Enemy* enemy : livingEnemies()) {
            kill(enemy);
        }
        step(40);
    }
};

TEST_F(SceneGameWavesTest, AStageOpensWithItsTitleAndPlacesItsFirstGroup2_5SecondsLater) {
    start({waveStage({{"normal", 2}, {"escape", 1}})});
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->getString(), "STAGE 1");
    EXPECT_FLOAT_EQ(title()->getScale(), 1.5f);
    // 2.5 s are 150 frames: at frame 140 nothing has been placed and the title is still visible,
    // at frame 151 the group is there and the title is gone.
    step(140);
    EXPECT_EQ(data->getEnemyCount(), 0);
    EXPECT_GT(title()->getOpacity(), 0);
    step(11);
    EXPECT_EQ(data->getEnemyCount(), 3);
    EXPECT_EQ(title(), nullptr);
    std::vector<Enemy*> enemies = livingEnemies();
    ASSERT_EQ(enemies.size(), 3u);
    // Escape bugs come first; every draw 1 puts a bug on the right edge, 1 % up.
    EXPECT_EQ(enemies[0]->getParams().kind, Enemy::KIND_ESCAPE);
    EXPECT_EQ(enemies[1]->getParams().kind, Enemy::KIND_NORMAL);
    EXPECT_NEAR(enemies[0]->getPositionX(), map->getContentSize().width, 1e-2);
    EXPECT_NEAR(enemies[0]->getPositionY(), map->getContentSize().height / 100, 1e-2);
    EXPECT_EQ(enemies[0]->delegate, game);
}

struct SideCase {
    uint32_t side;
    uint32_t percent;
    float x;
    float y;
};

TEST_F(SceneGameWavesTest, BugsComeInOnARandomPointOfARandomEdge) {
    start({waveStage({})});
    engine::Size arena = map->getContentSize();
    // Sides 0 and 1 are the top and right edges; 6 and 7 act as 2 and 3, the bottom and left ones,
    // so larger draws wrap round at 4. The percentage runs along the chosen edge: {1, 25} gives
    // the full width and a quarter of the height.
    const SideCase cases[] = {
        {0, 50, arena.width * 0.5f, arena.height},
        {1, 25, arena.width, arena.height * 0.25f},
        {6, 99, arena.width * 0.99f, 0},
        {7, 0, 0, 0},
    };
    for (const SideCase& c : cases) {
        // A bug takes two draws, the side first and the percentage second, so the script must keep
        // this order.
        random.script({c.side, c.percent});
        game->appearEnemy(Enemy::KIND_NORMAL);
        Enemy* enemy = livingEnemies().back();
        EXPECT_NEAR(enemy->getPositionX(), c.x, 1e-2) << c.side;
        EXPECT_NEAR(enemy->getPositionY(), c.y, 1e-2) << c.side;
    }
    // Bugs of the earlier cases stay alive, so the four cases add up.
    EXPECT_EQ(data->getEnemyCount(), 4);
}

TEST_F(SceneGameWavesTest, ASpawnerBringsFrequencyPlusOneBugsAtItsInterval) {
    start({waveStage({}, 1, {{"normal", {4.0, 2}}})});
    step(TITLE_FRAMES);
    // An interval of 4.0 s is 240 frames, and frequency 2 gives three bugs, at frames 240, 480 and
    // 720 after the title. Each moment is checked five frames before and after; the sample at 1000
    // shows that no fourth bug comes at 960.
    const std::pair<int, int> counts[] = {{235, 0}, {245, 1}, {475, 1}, {485, 2},
                                          {715, 2}, {725, 3}, {1000, 3}};
    int frame = 0;
    for (auto [at, expected] : counts) {
        // The table holds absolute frames while step() takes a distance, hence the difference.
        step(at - frame);
        frame = at;
        EXPECT_EQ(data->getEnemyCount(), expected) << "at frame " << at;
    }
}

TEST_F(SceneGameWavesTest, AStageWithoutTimedSpawnersEndsWithItsFirstGroup) {
    // The 0 switches the timed spawners of the stage off although one is listed. The 600 frames
    // below would otherwise cover two of its 240-frame intervals and raise the count above 2.
    start({waveStage({{"normal", 2}}, 0, {{"normal", {4.0, 2}}}), waveStage({})});
    step(TITLE_FRAMES + 600);
    EXPECT_EQ(data->getEnemyCount(), 2);
    killAll();
    EXPECT_EQ(data->getWave(), 2);
    EXPECT_EQ(data->getWaveClearCount(), 1);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->getString(), "STAGE 2");
}

struct HoldCase {
    const char* kind;
    const char* spawner;
    // True if the stage must stay at 1 after its first group has died, because bugs of this
    // spawner are still to come.
    bool holdsTheStage;
};

class SpawnerHoldTest : public SceneGameWavesTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(SpawnerHoldTest, OnlyTheNormalEscapeSpeedAndPowerSpawnersHoldAStageOpen) {
    const HoldCase& c = GetParam();
    // The interval of 100 s keeps the spawner waiting for the whole test. It is still scheduled in
    // both outcomes, so the wave number depends on the spawner's kind alone.
    start({waveStage({{"normal", 1}}, 1, {{c.kind, {100.0, 3}}}), waveStage({})});
    step(TITLE_FRAMES);
    killAll();
    EXPECT_TRUE(game->isScheduled(c.spawner));
    EXPECT_EQ(data->getWave(), c.holdsTheStage ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SpawnerHoldTest,
                         testing::Values(HoldCase{"normal", "enemyUpdateNormal", true},
                                         HoldCase{"escape", "enemyUpdateEscape", true},
                                         HoldCase{"speed", "enemyUpdateSpeed", true},
                                         HoldCase{"power", "enemyUpdatePower", true},
                                         HoldCase{"mother", "enemyUpdateMother", false},
                                         HoldCase{"child", "enemyUpdateChild", false},
                                         HoldCase{"shoot", "enemyUpdateShoot", false},
                                         HoldCase{"boss", "enemyUpdateBoss", false}));

TEST_F(SceneGameWavesTest, AStageIsClearedWhenTheLastLaterBugDies) {
    start({waveStage({{"normal", 1}}, 1, {{"speed", {1.0, 1}}}), waveStage({})});
    step(TITLE_FRAMES);
    killAll();
    EXPECT_EQ(data->getWave(), 1);
    // Frequency 1 at 1 s means bugs 60 and 120 frames after the title. killAll() has already used
    // 40 frames, so this reaches frame 165, past both.
    step(125); // both speed bugs are in
    EXPECT_EQ(data->getEnemyCount(), 2);
    // The spawner has to unschedule itself after its last bug, or the stage would stay open when
    // that bug dies.
    EXPECT_FALSE(game->isScheduled("enemyUpdateSpeed"));
    killAll();
    EXPECT_EQ(data->getWave(), 2);
}

TEST_F(SceneGameWavesTest, StagesBeyondTheTableRepeatItsLastElementAtTheirOwnStrength) {
    start({waveStage({{"normal", 1}}), waveStage({{"power", 2}})});
    // Set during the title, before the first group is placed. Stage 5 lies beyond the two
    // elements, so the second one supplies the bugs.
    data->setWave(5);
    step(TITLE_FRAMES);
    std::vector<Enemy*> enemies = livingEnemies();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->getParams().kind, Enemy::KIND_POWER);
    // The strength follows the stage number and not the element used: 5 * 0.02 + 1 = 1.1, times
    // 0.64 gives 0.704. With the element's own number 2 it would be 0.6656.
    EXPECT_FLOAT_EQ(enemies[0]->getParams().speed, static_cast<float>((5 * 0.02 + 1) * 0.64));
}

struct BrokenTableCase {
    const char* name;
    // A function instead of a finished table, so that the table is built inside the test, after
    // log capture has begun.
    engine::ValueVector (*table)();
    const char* logLine;
};

engine::ValueVector emptyTable() {
    return {};
}

engine::ValueVector unreadableFile() {
    return engine::PlistReader::readVector(std::string(ZERB_TEST_FIXTURES) +
                                           "/game/combat/broken_wave.plist");
}

engine::ValueVector stageWithoutAKey() {
    engine::ValueMap stage = waveStage({{"normal", 3}}).asValueMap();
    // This is a copy, so erasing the key changes nothing in the stage until the map is stored
    // back.
    engine::ValueMap init = engine::valueAt(stage, "init").asValueMap();
    init.erase("escape");
    stage["init"] = init;
    return {engine::Value(stage)};
}

engine::ValueVector stageThatIsNoDictionary() {
    return {engine::Value(42)};
}

class BrokenTableTest : public SceneGameWavesTest, public testing::WithParamInterface<BrokenTableCase> {};

TEST_P(BrokenTableTest, ABrokenWaveTableIsLoggedAndPlacesNothing) {
    captureLog();
    start(GetParam().table());
    // Runs 60 frames past the title, so an empty arena means that placing was refused and not that
    // it is still to come.
    step(TITLE_FRAMES + 60);
    EXPECT_EQ(data->getEnemyCount(), 0);
    EXPECT_TRUE(logged(GetParam().logLine));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTableTest,
    testing::Values(BrokenTableCase{"empty", emptyTable, "is empty or unreadable"},
                    BrokenTableCase{"unreadable", unreadableFile, "is empty or unreadable"},
                    BrokenTableCase{"missingKey", stageWithoutAKey, "lacks the number \"escape\""},
                    BrokenTableCase{"notADictionary", stageThatIsNoDictionary, "needs the dictionaries"}),
    [](const testing::TestParamInfo<BrokenTableCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

TEST_F(SceneGameWavesTest, TheSkipButtonWorksOnceSpawningRunsWithAtMost100BugsAlive) {
    SaveKeys::bestStagesCleared.write(3);
    // Marks the notice as read, so that its pop-up does not come and pause the battle during this
    // test.
    SaveKeys::stageSkipNoticeSeen.write(1);
    start({waveStage({})});
    game->skipWave(); // during the title
    EXPECT_EQ(data->getWave(), 1);
    step(TITLE_FRAMES);
    // Changes the counter without placing bugs; 101 is refused and 100 accepted, which pins the
    // limit on both sides.
    data->setEnemyCount(101);
    game->skipWave();
    EXPECT_EQ(data->getWave(), 1);
    data->setEnemyCount(100);
    game->skipWave();
    EXPECT_EQ(data->getWave(), 2);
    // A skipped stage moves the wave on without counting as cleared.
    EXPECT_EQ(data->getWaveClearCount(), 0);
    EXPECT_EQ(title()->getString(), "STAGE 2");
}

TEST_F(SceneGameWavesTest, TheSkipButtonShowsOnlyOnStagesClearedBeforeAndItsNoticeOnce) {
    // One cleared stage makes the button visible on stage 1 and leaves it hidden on stage 2, which
    // the end of the test checks.
    SaveKeys::bestStagesCleared.write(1);
    start({waveStage({})});
    engine::Node* header = nullptr;
    for (engine::Node* child : game->getChildren()) {
        if (child->getChildByTag(2541) != nullptr) {
            header = child;
        }
    }
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->getChildByTag(2541)->isVisible());
    step(60);
    game->startWave(); // a second stage start within the notice's 3 s
    // 60 + 115 = 175 frames are just short of 3 s, and ten more pass it. The time therefore runs
    // from the first stage start; the second start at frame 60 does not begin it anew.
    step(115);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    step(10);
    EXPECT_TRUE(engine::Director::instance().isPaused());
    ASSERT_NE(game->getChildByTag(SceneGame::TAG_POPUP_SKIP_NOTICE), nullptr);
    game->tapPositiveButton(
        dynamic_cast<engine::Layer*>(game->getChildByTag(SceneGame::TAG_POPUP_SKIP_NOTICE)));
    EXPECT_EQ(SaveKeys::stageSkipNoticeSeen.read(), 1);
    // Long enough for a second notice, timed from the start at frame 60, to appear if one had been
    // scheduled.
    step(120);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_POPUP_SKIP_NOTICE), nullptr);

    data->setWave(2);
    game->startWave();
    EXPECT_FALSE(header->getChildByTag(2541)->isVisible());
}

TEST_F(SceneGameWavesTest, AMotherBurstsIntoMoreChildrenOnLaterStages) {
    // The samples sit on both sides of the first step (19 and 20) and go beyond the last: 80 and
    // 200 both give 7.
    const std::pair<int, int> cases[] = {{1, 2},  {19, 2}, {20, 3}, {30, 3},
                                         {40, 4}, {60, 5}, {80, 7}, {200, 7}};
    start({waveStage({})});
    for (auto [stage, children] : cases) {
        data->setWave(stage);
        data->setEnemyCount(0);
        // Children of earlier rounds stay alive while the counter is reset to 0, so the living
        // ones are compared by difference and the counter directly.
        size_t before = livingEnemies().size();
        game->birthChild({700, 500});
        std::vector<Enemy*> enemies = livingEnemies();
        EXPECT_EQ(enemies.size() - before, static_cast<size_t>(children)) << stage;
        EXPECT_EQ(data->getEnemyCount(), children);
        EXPECT_EQ(enemies.back()->getParams().kind, Enemy::KIND_CHILD);
        EXPECT_EQ(enemies.back()->getPosition(), (engine::Vec2{700, 500}));
    }
}

TEST_F(SceneGameWavesTest, APebbleIsFiredAboveEveryOtherArenaObject) {
    start({waveStage({})});
    game->enemyLongRangeAttack({500, 400}, {5.5f, 0}, 4);
    engine::Node* balls = map->getChildByTag(ArenaTags::TAG_BALL_BATCH);
    ASSERT_EQ(balls->getChildrenCount(), 1u);
    auto* pebble = dynamic_cast<PartsGameEnemyLongAttack*>(*balls->getChildren().begin());
    ASSERT_NE(pebble, nullptr);
    EXPECT_EQ(pebble->getPosition(), (engine::Vec2{500, 400}));
    EXPECT_FLOAT_EQ(pebble->getPower(), 4);
    engine::Director& director = engine::Director::instance();
    // Half the height by which the visible area falls short of the window. Added to the arena's
    // height and cut to an integer, it gives the pebble's z-order.
    float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
    EXPECT_EQ(pebble->getLocalZOrder(), static_cast<int>(map->getContentSize().height + lift));
}

} // namespace
