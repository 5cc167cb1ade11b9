#pragma once

#include "ScriptedRandom.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/BattleTestFixture.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameEnemyLongAttackDelegate.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/PartsGameEnemySpriteDelegate.h"
#include "game/battle/PartsGameObstacleSprite.h"
#include "game/battle/SceneGame.h"
#include "support/LogCapture.h"

#include <memory>
#include <string>
#include <vector>

namespace zerbtest {

/// Records every report of the bugs and pebbles, like a battle scene that only listens.
struct RecordingCombatDelegate : PartsGameEnemySpriteDelegate, PartsGameEnemyLongAttackDelegate {
    struct Shot {
        engine::Vec2 position;
        engine::Vec2 velocity;
        int power;
    };

    void enemyAttacksPlayer(float damage) override { damages.push_back(damage); }
    void enemyDead(engine::Node* enemy) override {
        dead.push_back(enemy);
        // Like the scene: a scored kill leaves one bug fewer alive.
        auto* data = DataManagerGame::sharedDataManager();
        data->setEnemyCount(data->getEnemyCount() - 1);
    }
    void enemyEliminated() override { ++eliminated; }
    void enemyLongRangeAttack(engine::Vec2 position, engine::Vec2 velocity, int power) override {
        shots.push_back({position, velocity, power});
    }
    void birthChild(engine::Vec2 position) override { births.push_back(position); }
    void checkItemDrop(engine::Vec2 position) override { drops.push_back(position); }

    std::vector<float> damages;
    std::vector<engine::Node*> dead;
    int eliminated = 0;
    std::vector<Shot> shots;
    std::vector<engine::Vec2> births;
    std::vector<engine::Vec2> drops;
};

/// A bare arena for the combat components, built the way the battle scene builds it: an arena
/// map of 2560 × 1920 with the battle, enemy and ball batches and the robot in its middle, the
/// battle's sheets loaded, and a battle state at stage 1. Random draws are scripted with
/// `scriptRandom`; by default every draw is 1 (no dash, no crowding stop, no item drop).
class CombatTest : public BattleTestFixture {
protected:
    static constexpr engine::Size ARENA{2560, 1920};
    static constexpr engine::Vec2 ROBOT_AT{1280, 960};

    void SetUp() override {
        BattleTestFixture::SetUp();
        for (const char* sheet : {"image/battle-hd.plist", "image/robo-hd.plist", "image/zerb-hd.plist",
                                  "image/ball-hd.plist", "image/common-hd.plist"}) {
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        }
        data = DataManagerGame::sharedDataManager();
        data->setWave(1);
        data->setGameState(1);
        data->setRockHPBase(1);
        data->setRockChargeSecNeed(1);
        data->setRockMaxCharge(5);
        data->setCharacterMaxMP(50);
        data->setCharacterMP(50);
        data->setCharacterPoint(ROBOT_AT);

        map = engine::Node::create();
        map->setContentSize(ARENA);
        scene->addChild(map);
        battleBatch = engine::SpriteBatchNode::create("image/battle-hd.png");
        battleBatch->setTag(ArenaTags::TAG_BATTLE_BATCH);
        enemyBatch = engine::SpriteBatchNode::create("image/zerb-hd.png");
        enemyBatch->setTag(ArenaTags::TAG_ENEMY_BATCH);
        ballBatch = engine::SpriteBatchNode::create("image/ball-hd.png");
        ballBatch->setTag(ArenaTags::TAG_BALL_BATCH);
        map->addChild(battleBatch);
        map->addChild(enemyBatch);
        map->addChild(ballBatch);
        robot = engine::Sprite::createWithSpriteFrameName("robo_n_0001.png");
        robot->setScale(0.7f);
        robot->setPosition(ROBOT_AT);
        map->addChild(robot, 1000, ArenaTags::TAG_CHARACTER);
    }

    void TearDown() override {
        logCapture.reset();
        BattleTestFixture::TearDown();
    }

    /// Draws come from `draws` first, then `afterwards` for ever.
    void scriptRandom(std::vector<uint32_t> draws, uint32_t afterwards = 1) {
        random.script(std::move(draws), afterwards);
    }

    /// A living bug of `kind` at `at`, reporting to the recording delegate.
    PartsGameEnemySprite* addEnemy(int kind, engine::Vec2 at) {
        PartsGameEnemySprite* enemy = PartsGameEnemySprite::create(kind);
        enemy->delegate = &reports;
        enemy->setTag(ArenaTags::TAG_ENEMY);
        enemy->setPosition(at);
        enemyBatch->addChild(enemy);
        data->setEnemyCount(data->getEnemyCount() + 1);
        return enemy;
    }

    PartsGameObstacleSprite* addBlock(int type, engine::Vec2 at) {
        PartsGameObstacleSprite* block = PartsGameObstacleSprite::create(type);
        block->setPoint(at);
        block->setTag(ArenaTags::TAG_BLOCK);
        map->addChild(block, static_cast<int>(ARENA.height - at.y));
        return block;
    }

    void moveRobot(engine::Vec2 to) {
        robot->setPosition(to);
        data->setCharacterPoint(to);
    }

    /// Collects the log lines written from now on, debug lines included.
    void captureLog() { logCapture = std::make_unique<LogCapture>(engine::log::Level::Debug); }

    bool logged(const std::string& part) const { return logCapture && logCapture->count(part) > 0; }

    DataManagerGame* data = nullptr;
    engine::Node* map = nullptr;
    engine::SpriteBatchNode* battleBatch = nullptr;
    engine::SpriteBatchNode* enemyBatch = nullptr;
    engine::SpriteBatchNode* ballBatch = nullptr;
    engine::Sprite* robot = nullptr;
    RecordingCombatDelegate reports;
    ScriptedRandom random;
    std::unique_ptr<LogCapture> logCapture;
};

} // namespace zerbtest
