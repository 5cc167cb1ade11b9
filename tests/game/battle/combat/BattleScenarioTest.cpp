#include "CombatSceneFixture.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/data/PlistReader.h"
#include "engine/input/Touch.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameItemSprite.h"
#include "game/growth/LevelUpLayerAnswers.h"
#include "game/screens/SceneResult.h"
#include "game/store/Utility.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using Enemy = PartsGameEnemySprite;

constexpr int LEFT_FINGER = 1;
constexpr int RIGHT_FINGER = 2;
/// The hash of the scripted battle below (seed 77, 40 seconds). Any change to how the battle
/// plays (speeds, damage, spawning, the order of random draws, the engine's timers or actions)
/// changes it, even when the battle stays repeatable. When such a change is meant, put the value
/// the failing test prints here.
constexpr uint64_t EXPECTED_BATTLE_HASH = 0x9c7efeac9bfc6f2e;

/// Plays a battle with the real stage table through the two sticks and the buttons, as a simple
/// player would: aim the attack stick at the nearest bug, charge a little, let go; walk in slow
/// circles; fire a bomb when the bugs crowd in; confirm notices and level-ups; skip stages it has
/// cleared before; and, once tired, stop fighting.
class BattleScenarioTest : public zerbtest::CombatSceneTest {
protected:
    void startRealBattle() {
        startBattle(engine::PlistReader::readVector("data/wave.plist"));
        engine::Director& director = engine::Director::instance();
        engine::Vec2 origin = director.getVisibleOrigin();
        engine::Size visible = director.getVisibleSize();
        leftStick = {origin.x + 150, origin.y + 150};
        rightStick = {origin.x + visible.width - 150, origin.y + 150};
        for (engine::Node* child : game->getChildren()) {
            if (engine::Node* button = child->getChildByTag(TAG_SKIP_BUTTON)) {
                skipButton = button;
            }
        }
    }

    Enemy* nearestEnemy() {
        Enemy* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Enemy* enemy : livingEnemies()) {
            float distance = enemy->getPosition().distance(data->getCharacterPoint());
            if (distance < best) {
                best = distance;
                nearest = enemy;
            }
        }
        return nearest;
    }

    /// A finger on a stick, `radius` from its centre towards `angle` (degrees).
    static engine::Vec2 onStick(engine::Vec2 stick, float angle, float radius) {
        float radians = angle * 3.14159265f / 180;
        return stick + engine::Vec2{std::cos(radians), std::sin(radians)} * radius;
    }

    /// The stick angle whose rock passes through `target`: rocks fly (cos, 0.8 sin).
    float aimAt(engine::Vec2 target) const {
        engine::Vec2 d = target - data->getCharacterPoint();
        return Utility::getAngle({d.x, d.y / 0.8f});
    }

    /// One frame of the player's hands, then one frame of the game.
    void playFrame(int frame, bool fighting) {
        if (auto* notice =
                dynamic_cast<engine::Layer*>(game->getChildByTag(SceneGame::TAG_POPUP_SKIP_NOTICE))) {
            game->tapPositiveButton(notice);
        }
        if (auto* levelUp =
                dynamic_cast<PartsGameLevelUpLayer*>(game->getChildByTag(SceneGame::TAG_LEVEL_UP_LAYER))) {
            zerbtest::confirmLevelUp(levelUp);
            ++levelUps;
        }

        // Movement: a slow circle, one turn every 8 s, with pauses; standing still once tired.
        bool walking = fighting && frame % 600 < 420;
        if (walking && !leftHeld) {
            touch(engine::TouchPhase::Began, LEFT_FINGER, onStick(leftStick, 0, 40));
            leftHeld = true;
        } else if (!walking && leftHeld) {
            touch(engine::TouchPhase::Ended, LEFT_FINGER, onStick(leftStick, 0, 40));
            leftHeld = false;
        }
        if (leftHeld) {
            touch(engine::TouchPhase::Moved, LEFT_FINGER,
                  onStick(leftStick, static_cast<float>(frame % 480) * 0.75f, 40));
        }

        // Attack: hold for 40 frames aimed at the nearest bug, then let go for 10.
        Enemy* target = nearestEnemy();
        float aim = target != nullptr ? aimAt(target->getPosition()) : 0.0f;
        int phase = frame % 50;
        if (phase == 0 && target != nullptr && fighting) {
            touch(engine::TouchPhase::Began, RIGHT_FINGER, onStick(rightStick, aim, 30));
            rightHeld = true;
        } else if (rightHeld && phase < 40) {
            touch(engine::TouchPhase::Moved, RIGHT_FINGER, onStick(rightStick, aim, 30));
        } else if (rightHeld) {
            touch(engine::TouchPhase::Ended, RIGHT_FINGER, onStick(rightStick, aim, 30));
            rightHeld = false;
        }

        if (fighting && frame % 60 == 0 && data->getEnemyCount() > 25) {
            game->useBomb();
        }
        step(1);
    }

    bool robotDead() const { return data->getGameState() == 3; }

    /// FNV-1a over the numbers that make up the battle: counters, robot, bugs, rocks and items.
    uint64_t battleHash() {
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](uint64_t value) {
            for (int i = 0; i < 8; ++i) {
                hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211ull;
            }
        };
        auto mixFloat = [&mix](float value) { mix(std::bit_cast<uint32_t>(value)); };
        mix(static_cast<uint64_t>(data->getScoreCount()));
        mix(static_cast<uint64_t>(data->getKillCount()));
        mix(static_cast<uint64_t>(data->getEnemyCount()));
        mix(static_cast<uint64_t>(data->getWave()));
        mix(static_cast<uint64_t>(data->getCoinCount()));
        mixFloat(data->getCharacterHP());
        mixFloat(data->getCharacterMP());
        mixFloat(data->getCharacterPoint().x);
        mixFloat(data->getCharacterPoint().y);
        for (engine::Node* enemy : enemyBatch->getChildren()) {
            mix(static_cast<uint64_t>(enemy->getTag()));
            mixFloat(enemy->getPositionX());
            mixFloat(enemy->getPositionY());
            mixFloat(dynamic_cast<Enemy*>(enemy)->getParams().hp);
        }
        for (engine::Node* child : map->getChildren()) {
            if (auto* rock = dynamic_cast<PartsGameRockSprite*>(child)) {
                mixFloat(rock->getPositionX());
                mixFloat(rock->getPositionY());
                mixFloat(rock->getRockHP());
            }
        }
        for (engine::Node* item : map->getChildByTag(ArenaTags::TAG_BATTLE_BATCH)->getChildren()) {
            mix(static_cast<uint64_t>(dynamic_cast<PartsGameItemSprite*>(item)->getType()));
        }
        return hash;
    }

    static constexpr int TAG_SKIP_BUTTON = 2541;

    engine::Vec2 leftStick;
    engine::Vec2 rightStick;
    engine::Node* skipButton = nullptr;
    bool leftHeld = false;
    bool rightHeld = false;
    int levelUps = 0;
};

TEST_F(BattleScenarioTest, ABattlePlaysFromTheFirstStageToTheRobotsDeath) {
    // A seasoned player: stage 30 reached before, health at rank "b" (175 hit points), rocks at
    // rank "a" (strength 4.4), the three-way shot, the double shot and a revival. Ranks and values
    // go together: every level-up confirmation writes the values of the saved ranks again.
    SaveKeys::bestStagesCleared.write(30);
    SaveKeys::hpLevel.write(40);
    SaveKeys::hpRank.write("b");
    SaveKeys::hpValue.write(175);
    SaveKeys::powerLevel.write(56);
    SaveKeys::powerRank.write("a");
    SaveKeys::powerValue.write(4.4f);
    SaveKeys::multiWayLevel.write(2);
    SaveKeys::doubleShotBought.write(1);
    SaveKeys::revivalBought.write(1);
    engine::Random::setSource({});
    engine::Random::seed(20261223);
    startRealBattle();
    ASSERT_NE(skipButton, nullptr);

    int frame = 0;
    int stageStart = 0;
    int stage = data->getWave();
    int tiredFrom = -1;
    int maxEnemies = 0;
    int rocksSeen = 0;
    int bombsUsed = 0;
    int itemsSeen = 0;
    std::set<int> kinds;
    for (; frame < 60 * 60 * 20 && !robotDead(); ++frame) {
        if (data->getWave() != stage) {
            stage = data->getWave();
            stageStart = frame;
        }
        // A stage that drags on is skipped when few bugs are left, up to stage 16. A minute
        // later the player tires: stops fighting and skips stage after stage.
        if (stage >= 16 && tiredFrom < 0) {
            tiredFrom = frame + 60 * 60;
        }
        bool tired = tiredFrom >= 0 && frame >= tiredFrom;
        if ((stage < 16 && frame - stageStart > 2700 && data->getEnemyCount() <= 10) ||
            (tired && frame % 300 == 0)) {
            tap(worldPositionOf(skipButton), 3);
        }
        int bombs = data->getBomb();
        playFrame(frame, !tired);
        bombsUsed += data->getBomb() < bombs ? 1 : 0;
        maxEnemies = std::max(maxEnemies, data->getEnemyCount());
        if (frame % 30 == 0) {
            rocksSeen += static_cast<int>(rocks(ArenaTags::TAG_ROCK_LAUNCHED).size());
            itemsSeen +=
                static_cast<int>(map->getChildByTag(ArenaTags::TAG_BATTLE_BATCH)->getChildrenCount());
            for (Enemy* enemy : livingEnemies()) {
                kinds.insert(enemy->getParams().kind);
            }
        }
    }
    ASSERT_TRUE(robotDead()) << "the robot survived " << frame << " frames";
    // Kills by rocks still rolling may level up during the death sequence; the player confirms.
    for (int wait = 0; wait < 60 * 6; ++wait) {
        playFrame(frame + wait, false);
    }

    SceneResult* result = nullptr;
    for (engine::Node* child : game->getChildren()) {
        result = result != nullptr ? result : dynamic_cast<SceneResult*>(child);
    }
    ASSERT_NE(result, nullptr);
    const SceneResult::records& records = result->getRecords();
    EXPECT_EQ(records.killCount, data->getKillCount());
    EXPECT_EQ(records.scoreCount, data->getScoreCount());
    EXPECT_EQ(records.coinCount, data->getCoinCount());
    EXPECT_EQ(records.waveClearCount, data->getWaveClearCount());
    EXPECT_GT(records.killCount, 50);
    EXPECT_GT(records.scoreCount, records.killCount * 10);
    EXPECT_GE(records.waveClearCount, 1);
    EXPECT_GE(records.maxCombo, 3);
    EXPECT_GT(records.coinCount, 0);
    EXPECT_GE(data->getWave(), 16);
    EXPECT_EQ(kinds.size(), 8u);
    EXPECT_GT(rocksSeen, 0);
    EXPECT_GT(itemsSeen, 0);
    EXPECT_GE(bombsUsed, 1);
    EXPECT_GE(levelUps, 1);
    std::printf(
        "battle: %d frames to stage %d, %d kills, score %d, %d stages cleared, max combo %d, %d coins, "
        "%d bombs, %d level-ups, at most %d bugs\n",
        frame, data->getWave(), records.killCount, records.scoreCount, records.waveClearCount,
        records.maxCombo, records.coinCount, bombsUsed, levelUps, maxEnemies);
}

TEST_F(BattleScenarioTest, TheSameSeedAndInputGiveTheSameBattle) {
    auto play = [this] {
        engine::Random::setSource({});
        engine::Random::seed(77);
        startRealBattle();
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 60 * 40; ++frame) {
            playFrame(frame, true);
            if (frame % 60 == 59) {
                hashes.push_back(battleHash());
            }
        }
        return hashes;
    };
    std::vector<uint64_t> first = play();
    TearDown();
    SetUp();
    leftHeld = false;
    rightHeld = false;
    std::vector<uint64_t> second = play();
    EXPECT_EQ(first, second);
    EXPECT_GT(data->getKillCount(), 0);

    uint64_t whole = 1469598103934665603ull;
    for (uint64_t hash : first) {
        whole = (whole ^ hash) * 1099511628211ull;
    }
    EXPECT_EQ(whole, EXPECTED_BATTLE_HASH) << "the battle plays differently now; if that is meant, set "
                                              "EXPECTED_BATTLE_HASH to 0x"
                                           << std::hex << whole;
}

} // namespace
