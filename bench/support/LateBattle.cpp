/*
 * Builds a repeatable battle scene and steps it frame by frame. The constructor fills a throwaway
 * save store, drops the old game data, seeds the random generator, starts the scene, places the
 * crowd and then runs the warm-up through the same `frame()` that callers use. Each `frame()` sets
 * the sticks, refills the crowd if bugs can die, restores health and mana, and lets the director
 * advance one fixed step. The director, the store and the game data are shared singletons, so one
 * battle at a time can exist in a process.
 */
#include "bench/support/LateBattle.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameControllerSprite.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/SceneGame.h"
#include "game/store/SaveKeys.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr float FRAME_SECONDS = 1.0f / 60;
/// The health of bugs that cannot be hurt.
constexpr float ENDLESS = 1e30f;

/// A stage that places and spawns nothing by itself: the benchmark keeps the crowd.
engine::Value quietStage() {
    engine::ValueMap init;
    for (const char* kind : {"normal", "escape", "speed", "power", "mother", "child", "shoot", "boss"}) {
        init[kind] = 0;
    }
    return engine::ValueMap{{"init", init}, {"second", engine::ValueMap{{"number", 0}}}};
}

// The tag check comes first, so the dynamic cast runs only for nodes marked as enemies. Any other
// node gives null, which callers use to skip it.
PartsGameEnemySprite* enemyOf(engine::Node* node) {
    return node->getTag() == ArenaTags::TAG_ENEMY ? dynamic_cast<PartsGameEnemySprite*>(node) : nullptr;
}

} // namespace

LateBattle::LateBattle(const Options& options) : m_options(options) {
    engine::log::setMinimumLevel(engine::log::Level::Warning);
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.setDesignResolutionSize(1136, 852, engine::ResolutionPolicy::NoBorder);
    engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
    // The process id keeps benchmarks running side by side out of each other's store. A file left
    // under the same name is removed before opening, so old values cannot leak in.
    m_store = "/tmp/zerb-late-battle-" + std::to_string(getpid()) + ".db";
    std::remove(m_store.c_str());
    engine::KeyValueStore::instance().open(m_store);
    SaveKeys::helpFinished.write(1);
    SaveKeys::multiWayLevel.write(2);
    // The last level of the experience table: kills never open the level-up layer.
    SaveKeys::playerLevel.write(100);
    // A late-game robot: every status at rank s, the limiters released, rapid fire bought.
    SaveKeys::hpValue.write(260);
    SaveKeys::mpValue.write(165);
    SaveKeys::powerValue.write(5.5f);
    SaveKeys::speedValue.write(5.8f);
    SaveKeys::recoverValue.write(0.33f);
    SaveKeys::chargeValue.write(0.35f);
    SaveKeys::limiterRelease1Bought.write(1);
    SaveKeys::limiterRelease2Bought.write(1);
    SaveKeys::rapidFireLevel.write(5);
    DataManagerGame::deleteInstance();
    engine::Random::seed(options.seed);

    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    m_game = SceneGame::create();
    scene->addChild(m_game);
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    data->setWaveVec({quietStage()});
    data->setWave(options.stage);
    m_stickRight =
        dynamic_cast<PartsGameControllerSprite*>(m_game->getChildByTag(SceneGame::TAG_STICK_RIGHT));
    m_stickLeft = dynamic_cast<PartsGameControllerSprite*>(m_game->getChildByTag(SceneGame::TAG_STICK_LEFT));
    // The enemy batch is a grandchild of the game node, so each child is asked for it.
    // `placeBugs()` and `livingBugs()` use the pointer unchecked, so it must be found before them.
    for (engine::Node* child : m_game->getChildren()) {
        if (engine::Node* batch = child->getChildByTag(ArenaTags::TAG_ENEMY_BATCH)) {
            m_enemyBatch = dynamic_cast<engine::SpriteBatchNode*>(batch);
        }
    }
    placeBugs();
    // Warm-up frames count in `m_frame`: with the default 240, the caller's first frame has phase
    // 240 % 50 = 40, a throw.
    for (int i = 0; i < options.warmUpFrames; ++i) {
        frame();
    }
}

// The director is reset before the game data and the store go away, and the file is deleted only
// once the store is closed.
LateBattle::~LateBattle() {
    engine::Director::instance().reset();
    DataManagerGame::deleteInstance();
    engine::KeyValueStore::instance().close();
    std::remove(m_store.c_str());
}

void LateBattle::placeBugs() {
    for (int i = 0; i < m_options.bugs; ++i) {
        m_game->appearEnemy(m_nextKind);
        m_nextKind = (m_nextKind + 1) % PartsGameEnemySprite::KIND_COUNT;
    }
    // Spread over the whole arena, as a crowd that has been coming in for a while.
    engine::Size arena = m_enemyBatch->getParent()->getContentSize();
    for (engine::Node* child : m_enemyBatch->getChildren()) {
        PartsGameEnemySprite* enemy = enemyOf(child);
        if (enemy == nullptr) {
            continue;
        }
        // Set only here, which is enough: without `bugsDie`, `keepCrowd()` never runs and no later
        // bugs are added by it.
        if (!m_options.bugsDie) {
            PartsGameEnemySprite::params p = enemy->getParams();
            p.hp = ENDLESS;
            enemy->setParams(p);
        }
        // The remainder keeps positions inside the arena; both sides must be at least 1, or the
        // division is by zero.
        enemy->setPosition(static_cast<float>(engine::Random::next() % static_cast<uint32_t>(arena.width)),
                           static_cast<float>(engine::Random::next() % static_cast<uint32_t>(arena.height)));
    }
}

// Counts once, then adds the difference: 997 living of 1000 gives three new bugs. `m_nextKind`
// carries on from the last bug placed, so the kinds keep rotating across frames.
void LateBattle::keepCrowd() {
    for (int living = livingBugs(); living < m_options.bugs; ++living) {
        m_game->appearEnemy(m_nextKind);
        m_nextKind = (m_nextKind + 1) % PartsGameEnemySprite::KIND_COUNT;
    }
}

int LateBattle::livingBugs() const {
    int living = 0;
    for (engine::Node* child : m_enemyBatch->getChildren()) {
        living += enemyOf(child) != nullptr ? 1 : 0;
    }
    return living;
}

int LateBattle::kills() const {
    return DataManagerGame::sharedDataManager()->getKillCount();
}

void LateBattle::frame() {
    // Charge for 40 frames, throw, and again in another direction; walk in a slow circle.
    int phase = m_frame % 50;
    // Frame 130 is in round 2, so it aims at 2 * 37 = 74; round 10 wraps from 370 to 10. The aim
    // stays fixed within a round, so charge and throw share a direction.
    float aim = static_cast<float>((m_frame / 50 * 37) % 360);
    if (phase < 40) {
        m_game->touching(m_stickRight, aim);
    } else if (phase == 40) {
        m_game->touchEnd(m_stickRight, aim);
    }
    m_game->touching(m_stickLeft, static_cast<float>(m_frame % 720) * 0.5f);
    if (m_options.bugsDie) {
        keepCrowd();
    }
    // Health and mana stay full: the crowd never ends the battle, and every volley is charged.
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    data->setCharacterHP(data->getCharacterMaxHP());
    data->setCharacterMP(data->getCharacterMaxMP());
    engine::Director::instance().mainLoop(FRAME_SECONDS);
    ++m_frame;
}
