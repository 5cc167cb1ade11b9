#pragma once

#include "ScriptedRandom.h"
#include "engine/base/Log.h"
#include "engine/data/Value.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/BattleTestFixture.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/PartsGameRockSprite.h"
#include "game/battle/SceneGame.h"
#include "game/store/SaveKeys.h"
#include "support/LogCapture.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zerbtest {

/// One stage of a wave table: first-group counts and timed spawners (interval, further firings)
/// by kind name; every key the game reads is present, 0 unless given.
inline engine::Value waveStage(const std::map<std::string, int>& firstGroup, int number = 0,
                               const std::map<std::string, std::pair<double, int>>& spawners = {}) {
    static const std::array<const char*, 8> kinds{"normal", "escape", "speed", "power",
                                                  "mother", "child",  "shoot", "boss"};
    engine::ValueMap init;
    engine::ValueMap second;
    second["number"] = number;
    for (const char* kind : kinds) {
        auto count = firstGroup.find(kind);
        init[kind] = count != firstGroup.end() ? count->second : 0;
        auto spawner = spawners.find(kind);
        second[std::string(kind) + "Per"] = spawner != spawners.end() ? spawner->second.first : 0.0;
        second[std::string(kind) + "Frequency"] = spawner != spawners.end() ? spawner->second.second : 0;
    }
    return engine::ValueMap{{"init", init}, {"second", second}};
}

/// A battle scene with the help already finished, so that its first stage title starts at once;
/// the stage's spawning begins 2.5 s (150 frames) later from the wave table given to
/// startBattle. Random draws are scripted (1 unless told otherwise).
class CombatSceneTest : public BattleTestFixture {
protected:
    static constexpr int TITLE_FRAMES = 151;

    void SetUp() override {
        BattleTestFixture::SetUp();
        SaveKeys::helpFinished.write(1);
    }

    void TearDown() override {
        logCapture.reset();
        BattleTestFixture::TearDown();
    }

    /// Starts the battle; by default its stages place no bug at all.
    SceneGame* startBattle(const engine::ValueVector& waves = {waveStage({})}) {
        game = SceneGame::create();
        scene->addChild(game);
        data = DataManagerGame::sharedDataManager();
        data->setWaveVec(waves);
        for (engine::Node* child : game->getChildren()) {
            if (child->getChildByTag(ArenaTags::TAG_ENEMY_BATCH) != nullptr) {
                map = child;
            }
        }
        enemyBatch = map->getChildByTag(ArenaTags::TAG_ENEMY_BATCH);
        robot = map->getChildByTag(ArenaTags::TAG_CHARACTER);
        return game;
    }

    /// A living bug placed like the spawner does, at `at` on the arena map.
    PartsGameEnemySprite* placeEnemy(int kind, engine::Vec2 at) {
        PartsGameEnemySprite* enemy = PartsGameEnemySprite::create(kind);
        enemy->delegate = game;
        enemy->setTag(ArenaTags::TAG_ENEMY);
        enemy->setPosition(at);
        enemyBatch->addChild(enemy);
        data->setEnemyCount(data->getEnemyCount() + 1);
        return enemy;
    }

    /// Kills the bug the way a rock does; it is scored 0.6 s later.
    static void kill(PartsGameEnemySprite* enemy) {
        enemy->setTag(ArenaTags::TAG_ENEMY_DYING);
        enemy->deadEnemy();
    }

    std::vector<PartsGameRockSprite*> rocks(int tag) {
        std::vector<PartsGameRockSprite*> found;
        for (engine::Node* child : map->getChildren()) {
            if (child->getTag() == tag) {
                found.push_back(dynamic_cast<PartsGameRockSprite*>(child));
            }
        }
        return found;
    }

    std::vector<PartsGameEnemySprite*> livingEnemies() {
        std::vector<PartsGameEnemySprite*> found;
        for (engine::Node* child : enemyBatch->getChildren()) {
            if (child->getTag() == ArenaTags::TAG_ENEMY) {
                found.push_back(dynamic_cast<PartsGameEnemySprite*>(child));
            }
        }
        return found;
    }

    /// Collects the log lines written from now on, debug lines included.
    void captureLog() { logCapture = std::make_unique<LogCapture>(engine::log::Level::Debug); }

    bool logged(const std::string& part) const { return logCapture && logCapture->count(part) > 0; }

    ScriptedRandom random;
    SceneGame* game = nullptr;
    DataManagerGame* data = nullptr;
    engine::Node* map = nullptr;
    engine::Node* enemyBatch = nullptr;
    engine::Node* robot = nullptr;
    std::unique_ptr<LogCapture> logCapture;
};

} // namespace zerbtest
