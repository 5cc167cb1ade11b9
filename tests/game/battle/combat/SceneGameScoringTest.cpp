/*
 * Checks what follows a kill and what follows a hit on the robot. A kill goes through `enemyDead`,
 * which adds score, combo and experience, shows the points and may raise the level; a hit goes
 * through `enemyAttacksPlayer`, which takes hit points and may start the revival or the death
 * sequence. Purchases and saved progress are written to SaveKeys before `startBattle`, and battle
 * values are set in `data` after it. The game state ties both sides together: 1 while the battle
 * runs, 4 during a level-up and 3 after a deadly hit.
 */
#include "CombatSceneFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/scene/Sprite.h"
#include "game/battle/ArenaTags.h"
#include "game/growth/LevelUpLayerAnswers.h"
#include "game/screens/SceneResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using Enemy = PartsGameEnemySprite;

class SceneGameScoringTest : public zerbtest::CombatSceneTest {
protected:
    /// Scores the kill of a fresh normal bug (20 points) at once.
    void scoreKill() {
        Enemy* enemy = placeEnemy(Enemy::KIND_NORMAL, {700, 500});
        // No rock hits this bug, so the test gives it the dying tag itself before reporting the
        // death. Removing it afterwards keeps repeated kills from piling up bugs.
        enemy->setTag(ArenaTags::TAG_ENEMY_DYING);
        game->enemyDead(enemy);
        enemy->removeFromParent();
    }

    /// The experience table: "next" of level 1, 2, … from `needs`.
    static engine::ValueMap experienceTable(const std::vector<int>& needs) {
        engine::ValueMap table;
        for (size_t i = 0; i < needs.size(); ++i) {
            // The keys count from 1 while the vector counts from 0: `needs[0]` becomes "level1".
            table["level" + std::to_string(i + 1)] = engine::ValueMap{{"next", needs[i]}};
        }
        return table;
    }

    // Finds the header by its child tagged 2317. Callers use the result unchecked, so the battle
    // must have been started.
    engine::Node* header() {
        for (engine::Node* child : game->getChildren()) {
            if (child->getChildByTag(2317) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }

    std::string comboText(int tag) {
        // Under the header's child 3, tag 1 is the combo count and tag 2 the multiplier. A child
        // that is not a Label gives an empty string.
        auto* label = dynamic_cast<engine::Label*>(header()->getChildByTag(3)->getChildByTag(tag));
        return label != nullptr ? label->getString() : "";
    }

    // Stays null until the death sequence has added the result to the scene.
    engine::Node* resultLayer() {
        for (engine::Node* child : game->getChildren()) {
            if (dynamic_cast<SceneResult*>(child) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }
};

// `killFrames` are counted from the start of the battle, not from the previous kill. `gains` holds
// the points of each kill, and `combo` the count after the last one.
struct ComboCase {
    const char* name;
    std::vector<int> killFrames;
    std::vector<int> gains;
    int combo;
};

class ComboTest : public SceneGameScoringTest, public testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, QuickKillsRaiseTheMultiplier) {
    const ComboCase& c = GetParam();
    startBattle();
    int frame = 0;
    for (size_t i = 0; i < c.killFrames.size(); ++i) {
        // Steps only the distance to the next kill: 0, 114 and 114 frames for the first case. The
        // gaps of 1.9 seconds keep the combo alive, so 20 points grow by a tenth per kill to 22
        // and 24. A gap of 126 frames, 2.1 seconds, starts again at 20.
        step(c.killFrames[i] - frame);
        frame = c.killFrames[i];
        int before = data->getScoreCount();
        scoreKill();
        EXPECT_EQ(data->getScoreCount() - before, c.gains[i]) << "kill " << i;
    }
    EXPECT_EQ(data->getComboCount(), c.combo);
    EXPECT_EQ(comboText(1), std::to_string(c.combo));
    char multiplier[32];
    // A combo of 3 reads (3 - 1) / 10 + 1 = 1.2, and the first kill shows 1.0.
    std::snprintf(multiplier, sizeof(multiplier), "Score x%.1f", (c.combo - 1) / 10.0 + 1);
    EXPECT_EQ(comboText(2), multiplier);
    EXPECT_EQ(header()->getChildByTag(3)->getOpacity(), 255);
    EXPECT_EQ(data->getKillCount(), static_cast<int>(c.killFrames.size()));
    // A fade that no kill interrupts ends the combo.
    step(130);
    EXPECT_EQ(data->getComboCount(), 0);
    EXPECT_EQ(header()->getChildByTag(3)->getOpacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kills, ComboTest,
                         testing::Values(ComboCase{"within2Seconds", {0, 114, 228}, {20, 22, 24}, 3},
                                         ComboCase{"after2_1Seconds", {0, 126}, {20, 20}, 1}),
                         [](const testing::TestParamInfo<ComboCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

/// The box `node` covers on the screen.
engine::Rect screenBox(const engine::Node& node) {
    // The transform includes the scale of the node and of its parents, so the box grows while the
    // count pops.
    const engine::Size size = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

TEST_F(SceneGameScoringTest, TheComboCountStaysOnScreenAndOffItsBadgeAtAnyLengthAndThroughItsPop) {
    startBattle();
    engine::Node* display = header()->getChildByTag(3);
    engine::Node* count = display->getChildByTag(1);
    // The badge is taken by its place among the children, and the check below catches a label that
    // has moved there.
    engine::Node* badge = *display->getChildren().begin();
    ASSERT_EQ(dynamic_cast<engine::Label*>(badge), nullptr) << "the badge is the display's first child";
    const engine::Director& director = engine::Director::instance();
    const float left = director.getVisibleOrigin().x;
    const float right = left + director.getVisibleSize().width;
    for (int combo : {1, 12, 123, 1234, 12345}) {
        // The kill itself adds one, so the display ends at exactly `combo`. The values run from
        // one digit to five.
        data->setComboCount(combo - 1);
        scoreKill();
        float widest = 0;
        // Through the pop and back to the resting size.
        for (int frame = 0; frame < 15; ++frame) {
            step(1);
            const engine::Rect box = screenBox(*count);
            widest = std::max(widest, box.size.width);
            EXPECT_GE(box.getMinX(), left) << combo << " at frame " << frame;
            EXPECT_LE(box.getMaxX(), right) << combo << " at frame " << frame;
            // The count hangs below the badge, so its top edge must not pass the badge's bottom
            // edge by more than half a unit.
            EXPECT_LE(box.getMaxY(), screenBox(*badge).getMinY() + 0.5f) << combo << " at frame " << frame;
        }
        // After 15 frames the count is back at its resting size. Without this check a count that
        // no longer grows would pass the limits above.
        EXPECT_GT(widest, screenBox(*count).size.width * 1.4f) << combo << ": the count still pops";
    }
}

TEST_F(SceneGameScoringTest, AKillShowsItsPointsRisingFromTheCorpse) {
    startBattle();
    Enemy* enemy = placeEnemy(Enemy::KIND_BOSS, {900, 600});
    // A fixed depth makes the text findable: for a bug at 1 it is looked for at 3.
    enemy->setLocalZOrder(1);
    game->enemyDead(enemy);
    engine::Node* text = nullptr;
    for (engine::Node* child : map->getChildren()) {
        if (child->getLocalZOrder() == 3 && child->getClassName() == "SystemLabel") {
            text = child;
        }
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), (engine::Vec2{900, 655}));
    // Lettered like the HUD, so that it reads on the grass and over other points.
    auto* label = dynamic_cast<engine::SystemLabel*>(text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getOutlineWidth(), 3);
    EXPECT_EQ(label->getOutlineColor(), (engine::Color4B{42, 31, 51, 255}));
    EXPECT_EQ(data->getScoreCount(), 100);
    EXPECT_EQ(data->getEnemyCount(), 0);
    // The text is gone after a second. From here its pointer is only compared, never followed,
    // because the node may have been destroyed.
    step(61);
    for (engine::Node* child : map->getChildren()) {
        EXPECT_NE(child, text);
    }
}

// Each kill brings 20 experience. From 80 the first reaches exactly 100, which is not enough; the
// second makes 120, so the level rises and 20 carry over.
TEST_F(SceneGameScoringTest, ExperienceExactlyAtTheNeedDoesNotLevelUpOneMorePointDoes) {
    SaveKeys::experience.write(80);
    startBattle();
    data->setExpVec(experienceTable({100, 200, 300}));
    scoreKill();
    EXPECT_EQ(SaveKeys::experience.read(), 100);
    EXPECT_EQ(SaveKeys::playerLevel.read(), 1);
    EXPECT_EQ(data->getGameState(), 1);

    scoreKill();
    EXPECT_EQ(SaveKeys::playerLevel.read(), 2);
    EXPECT_EQ(SaveKeys::experience.read(), 20);
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 5);
    EXPECT_EQ(data->getGameState(), 4);
    EXPECT_EQ(audio->playedEffects().back(), "sound/lvup.mp3");
    // The banner comes at once and the layer only after it. The battle is already in state 4
    // meanwhile, but the director is not yet paused.
    ASSERT_NE(game->getChildByTag(SceneGame::TAG_LEVEL_UP_BANNER), nullptr);
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_LEVEL_UP_LAYER), nullptr);

    step(61);
    EXPECT_TRUE(engine::Director::instance().isPaused());
    auto* layer = dynamic_cast<PartsGameLevelUpLayer*>(game->getChildByTag(SceneGame::TAG_LEVEL_UP_LAYER));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), SceneGame::Z_LEVEL_UP_LAYER);
    EXPECT_EQ(host.calls.back().name, "showAdView");

    // Answering the layer must undo both stops, the paused director and state 4, or the battle
    // would stay frozen. The banner goes later, on its own.
    zerbtest::confirmLevelUp(layer);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(data->getGameState(), 1);
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_LEVEL_UP_LAYER), nullptr);
    step(90);
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_LEVEL_UP_BANNER), nullptr);

    // Level 2 is the table's last but one: no more experience.
    scoreKill();
    EXPECT_EQ(SaveKeys::experience.read(), 20);
}

TEST_F(SceneGameScoringTest, ReachingLevel100GivesSixStatusPoints) {
    SaveKeys::playerLevel.write(99);
    SaveKeys::experience.write(15);
    startBattle();
    // 15 + 20 = 35 passes the need of 30. The table has 101 levels, so 99 lies before the last but
    // one, where experience stops.
    data->setExpVec(experienceTable(std::vector<int>(101, 30)));
    scoreKill();
    EXPECT_EQ(SaveKeys::playerLevel.read(), 100);
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 6);
}

// `hpAfter` and `stateAfter` are read right after one hit of `damage` on a robot with `hp`: state
// 1 means that it fights on, 3 that it has fallen.
struct DamageCase {
    const char* name;
    bool halfDamage;
    bool revival;
    /// The red robot of limiter release 1 flashes blue instead of red.
    bool limiterRelease1;
    float hp;
    float damage;
    float hpAfter;
    int stateAfter;
};

// GoogleTest finds this function through the namespace of DamageCase and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamageTest : public SceneGameScoringTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, HitsTakeHitPointsAndOnlyHitsBelowZeroKill) {
    const DamageCase& c = GetParam();
    // Each purchase is written as 1 or 0, so no case depends on what was saved before it.
    SaveKeys::halfDamageBought.write(c.halfDamage ? 1 : 0);
    SaveKeys::revivalBought.write(c.revival ? 1 : 0);
    SaveKeys::limiterRelease1Bought.write(c.limiterRelease1 ? 1 : 0);
    startBattle();
    data->setCharacterHP(c.hp);
    game->enemyAttacksPlayer(c.damage);
    // Hit points never show below zero: 1 - 2 gives 0 and state 3, while 2 - 2 gives 0 and state
    // 1. With the revival, the same deadly hit refills them to 50.
    EXPECT_FLOAT_EQ(data->getCharacterHP(), c.hpAfter);
    EXPECT_EQ(data->getGameState(), c.stateAfter);
    EXPECT_FALSE(data->getReviveFlug());
    // The robot flashes for a moment.
    const engine::Color3B flash = c.limiterRelease1 ? engine::Color3B{0, 0, 255} : engine::Color3B{255, 0, 0};
    EXPECT_EQ(robot->getColor(), flash);
    // Two frames are enough for the flash to end, also for a robot that has just fallen.
    step(2);
    EXPECT_EQ(robot->getColor(), engine::Color3B::WHITE);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageTest,
                         testing::Values(DamageCase{"plain", false, false, false, 50, 2, 48, 1},
                                         DamageCase{"halved", true, false, false, 50, 2, 49, 1},
                                         DamageCase{"exactlyZeroLives", false, false, false, 2, 2, 0, 1},
                                         DamageCase{"belowZeroKills", false, false, false, 1, 2, 0, 3},
                                         DamageCase{"revivalRefills", false, true, false, 1, 2, 50, 1},
                                         DamageCase{"limiterFlashesBlue", false, false, true, 50, 2, 48, 1}),
                         [](const testing::TestParamInfo<DamageCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(SceneGameScoringTest, TheRevivalWorksOnceAndNoDamageLandsDuringALevelUp) {
    SaveKeys::revivalBought.write(1);
    startBattle();
    // During the level-up a hit of 100 takes nothing and does not use up the revival. The next hit
    // of 60 uses it, so the one after that is final.
    data->setGameState(4);
    game->enemyAttacksPlayer(100);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), 50);
    data->setGameState(1);
    game->enemyAttacksPlayer(60);
    EXPECT_FLOAT_EQ(data->getCharacterHP(), 50);
    game->enemyAttacksPlayer(60);
    EXPECT_EQ(data->getGameState(), 3);
}

TEST_F(SceneGameScoringTest, TheDeathSequenceEndsInTheResult5_5SecondsLater) {
    startBattle();
    // A rock is left charging on purpose, since the death has to take it off the arena as well.
    data->setIsTappedRight(true);
    game->moveAttack(0);
    ASSERT_NE(map->getChildByTag(ArenaTags::TAG_ROCK_CHARGING), nullptr);
    // The records are set before the deadly hit and are expected unchanged in the result at the
    // end.
    data->setKillCount(7);
    data->setScoreCount(1234);
    data->setCoinCount(56);
    data->setWaveClearCount(3);
    data->setCharacterHP(1);
    game->enemyAttacksPlayer(5);

    EXPECT_EQ(data->getGameState(), 3);
    EXPECT_EQ(map->getChildByTag(ArenaTags::TAG_ROCK_CHARGING), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(robot)->getSpriteFrameName(), "robo_dead.png");
    EXPECT_FALSE(game->isScheduled("updateCharacterMove"));
    EXPECT_FALSE(game->isScheduled("updateRecastCount"));
    EXPECT_EQ(audio->getCurrentMusic(), "");
    EXPECT_EQ(audio->playedEffects().back(), "sound/gemuoba.mp3");

    // The robot vanishes 2.5 seconds after the hit, at frame 150; the steps check just before and
    // just after, at 149 and 151.
    step(149);
    EXPECT_NE(map->getChildByTag(ArenaTags::TAG_CHARACTER), nullptr);
    step(2);
    EXPECT_EQ(map->getChildByTag(ArenaTags::TAG_CHARACTER), nullptr);
    // Kept in one vector, so that both ends of the search belong to the same container. The
    // explosion is searched for because it need not be the latest sound.
    std::vector<std::string> played = audio->playedEffects();
    EXPECT_NE(std::find(played.begin(), played.end(), "sound/baku.mp3"), played.end());
    // Hits after the death change nothing.
    game->enemyAttacksPlayer(5);
    game->useBomb();
    EXPECT_EQ(data->getGameState(), 3);

    // 149 + 2 + 178 = 329 frames, one short of 5.5 seconds. The two steps that follow cross frame
    // 330, where the result appears.
    step(178);
    EXPECT_EQ(resultLayer(), nullptr);
    step(2);
    auto* result = dynamic_cast<SceneResult*>(resultLayer());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getRecords().killCount, 7);
    EXPECT_EQ(result->getRecords().scoreCount, 1234);
    EXPECT_EQ(result->getRecords().coinCount, 56);
    EXPECT_EQ(result->getRecords().waveClearCount, 3);
}

} // namespace
