// The cost of one simulated battle frame with many living bugs of mixed kinds at stage 100: every
// per-frame update, the bugs' walking timers, pebbles, rocks and all collisions, without drawing.
//
// Each benchmark iteration is one frame of 1/60 s after a warm-up in which the crowd has formed
// around the robot; the robot cannot die and the bugs cannot be killed, so the crowd stays as
// large as asked. The robot walks and keeps charging and throwing three-way volleys. Besides the
// mean, the counters report the median and the 90th percentile of the frame times in ms.

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/sdl/SdlServices.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameControllerSprite.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/SceneGame.h"
#include "game/store/SaveKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int WARM_UP_FRAMES = 240;
constexpr int STAGE = 100;

/// A stage that places nothing by itself: the benchmark places the bugs.
engine::Value quietStage() {
    engine::ValueMap init;
    engine::ValueMap second{{"number", 0}};
    for (const char* kind : {"normal", "escape", "speed", "power", "mother", "child", "shoot", "boss"}) {
        init[kind] = 0;
    }
    return engine::ValueMap{{"init", init}, {"second", second}};
}

class Battle {
public:
    explicit Battle(int enemies) {
        engine::log::setMinimumLevel(engine::log::Level::Warning);
        engine::installSdlServices();
        engine::installDesktopServices();
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setDesignResolutionSize(1136, 852, engine::ResolutionPolicy::NoBorder);
        director.setFrameSize({1136, 639});
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        m_store = "/tmp/zerb-battle-bench-" + std::to_string(getpid()) + ".db";
        std::remove(m_store.c_str());
        engine::KeyValueStore::instance().open(m_store);
        SaveKeys::helpFinished.write(1);
        SaveKeys::multiWayLevel.write(2);
        DataManagerGame::deleteInstance();
        engine::Random::seed(100);

        engine::Scene* scene = engine::Scene::create();
        director.runWithScene(scene);
        m_game = SceneGame::create();
        scene->addChild(m_game);
        DataManagerGame* data = DataManagerGame::sharedDataManager();
        data->setWaveVec({quietStage()});
        data->setWave(STAGE);
        data->setCharacterMaxHP(1e30f);
        data->setCharacterHP(1e30f);
        m_stickRight =
            dynamic_cast<PartsGameControllerSprite*>(m_game->getChildByTag(SceneGame::TAG_STICK_RIGHT));
        m_stickLeft =
            dynamic_cast<PartsGameControllerSprite*>(m_game->getChildByTag(SceneGame::TAG_STICK_LEFT));

        engine::Node* batch = nullptr;
        for (engine::Node* child : m_game->getChildren()) {
            batch = batch != nullptr ? batch : child->getChildByTag(ArenaTags::TAG_ENEMY_BATCH);
        }
        engine::Size arena = batch->getParent()->getContentSize();
        for (int i = 0; i < enemies; ++i) {
            m_game->appearEnemy(i % PartsGameEnemySprite::KIND_COUNT);
        }
        for (engine::Node* child : batch->getChildren()) {
            auto* enemy = dynamic_cast<PartsGameEnemySprite*>(child);
            PartsGameEnemySprite::params p = enemy->getParams();
            p.hp = 1e30f;
            enemy->setParams(p);
            enemy->setPosition(
                static_cast<float>(engine::Random::next() % static_cast<uint32_t>(arena.width)),
                static_cast<float>(engine::Random::next() % static_cast<uint32_t>(arena.height)));
        }
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            frame();
        }
    }

    ~Battle() {
        engine::Director::instance().reset();
        DataManagerGame::deleteInstance();
        engine::KeyValueStore::instance().close();
        std::remove(m_store.c_str());
    }

    /// The player's hands (walk in a circle, charge for 40 frames, throw), then one frame.
    void frame() {
        int phase = m_frame % 50;
        float aim = static_cast<float>((m_frame / 50 * 37) % 360);
        if (phase < 40) {
            m_game->touching(m_stickRight, aim);
        } else if (phase == 40) {
            m_game->touchEnd(m_stickRight, aim);
        }
        m_game->touching(m_stickLeft, static_cast<float>(m_frame % 720) * 0.5f);
        engine::Director::instance().mainLoop(FRAME);
        ++m_frame;
    }

private:
    SceneGame* m_game = nullptr;
    PartsGameControllerSprite* m_stickRight = nullptr;
    PartsGameControllerSprite* m_stickLeft = nullptr;
    int m_frame = 0;
    std::string m_store;
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    std::vector<double> milliseconds;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        battle.frame();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p90_ms"] = milliseconds[milliseconds.size() * 9 / 10];
}

BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
