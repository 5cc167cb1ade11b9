// The battle scene's stages: titles, the first group and the timed spawners of each stage, the
// end of a stage, skipping, and the bugs' pebbles and births.

#include "game/battle/ArenaTags.h"
#include "game/battle/SceneGame.h"

#include "engine/actions/Action.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameEnemyLongAttack.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/screens/PopUpLayer.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Runs the battle's stages one after another. startWave() shows a title, and at its end
// startAppearEnemy() reads the stage's table entry into a StagePlan, places the first group at
// once and starts a named spawner for each kind with an interval. Both ways of placing go through
// appearEnemy(). enemyEliminated() and skipWave() raise the wave number and call startWave()
// again, so the number held by DataManagerGame drives the cycle. The enemy count kept there rises
// with each bug placed, births included, and limits skipping.
constexpr const char* LOG_TAG = "waves";
constexpr const char* TITLE_FONT = "image/dayend.fnt";
constexpr const char* SKIP_NOTICE = "一度クリアしたことのあるステージは\nスキップボタンをおすことで\nすぐに次"
                                    "のステージをはじめることができます。\n"
                                    "ちゅうい:Gが100体いじょういるときはつかえません";
/// The skip-wave button refuses when more bugs than this are alive.
constexpr int SKIP_LIMIT = 100;

/// One bug kind of the wave table: its name in the table's keys, the kind it places and the
/// spawner that places it.
struct SpawnKind {
    const char* name;
    int kind;
    // The key the spawner is scheduled under. STAGE_HOLDING_SPAWNERS must repeat these names
    // exactly, or isScheduled() would miss a running spawner and the stage would end early.
    const char* spawner;
    void (SceneGame::*update)(float);
};

/// In the order the timed spawners are started.
constexpr std::array<SpawnKind, PartsGameEnemySprite::KIND_COUNT> SPAWN_KINDS{{
    {"normal", PartsGameEnemySprite::KIND_NORMAL, "enemyUpdateNormal", &SceneGame::enemyUpdateNormal},
    {"escape", PartsGameEnemySprite::KIND_ESCAPE, "enemyUpdateEscape", &SceneGame::enemyUpdateEscape},
    {"speed", PartsGameEnemySprite::KIND_SPEED, "enemyUpdateSpeed", &SceneGame::enemyUpdateSpeed},
    {"power", PartsGameEnemySprite::KIND_POWER, "enemyUpdatePower", &SceneGame::enemyUpdatePower},
    {"mother", PartsGameEnemySprite::KIND_MOTHER, "enemyUpdateMother", &SceneGame::enemyUpdateMother},
    {"child", PartsGameEnemySprite::KIND_CHILD, "enemyUpdateChild", &SceneGame::enemyUpdateChild},
    {"shoot", PartsGameEnemySprite::KIND_SHOOT, "enemyUpdateShoot", &SceneGame::enemyUpdateShoot},
    {"boss", PartsGameEnemySprite::KIND_BOSS, "enemyUpdateBoss", &SceneGame::enemyUpdateBoss},
}};

/// The first group is placed escape bugs first, then the others in the table's order.
constexpr std::array<size_t, PartsGameEnemySprite::KIND_COUNT> FIRST_GROUP_ORDER{1, 0, 2, 3, 4, 5, 6, 7};

/// Only these spawners (normal, escape, speed, power) hold a stage open.
constexpr std::array<const char*, 4> STAGE_HOLDING_SPAWNERS{"enemyUpdateNormal", "enemyUpdateEscape",
                                                            "enemyUpdateSpeed", "enemyUpdatePower"};

// The map's height plus half the difference between window and visible height, cut to a whole
// number: a map 1000 high, with 1136 and 960, gives 1000 + 88 = 1088.
int depthAboveEverything(const engine::Node* map) {
    engine::Director& director = engine::Director::instance();
    float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
    return static_cast<int>(map->getContentSize().height + lift);
}

/// One stage of the wave table, read and checked as a whole, so that a broken stage places
/// nothing rather than part of itself.
struct StagePlan {
    // All three arrays are indexed by position in SPAWN_KINDS, not by the KIND_ value, and start
    // at zero.
    std::array<int, PartsGameEnemySprite::KIND_COUNT> firstGroup{};
    /// Per kind: the spawner interval (0: none) and its number of further firings.
    std::array<float, PartsGameEnemySprite::KIND_COUNT> interval{};
    std::array<int, PartsGameEnemySprite::KIND_COUNT> repeats{};
};

// Accepts whatever is not null, a dictionary or an array, so a number stored as text passes and is
// left to the later conversion. On failure, out is left untouched.
bool readNumber(const engine::ValueMap& map, const std::string& key, int stage, engine::Value& out) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() == engine::Value::Type::Map ||
        it->second.getType() == engine::Value::Type::Vector || it->second.isNull()) {
        engine::log::error(LOG_TAG,
                           "data/wave.plist: stage entry for stage %d lacks the number \"%s\"; "
                           "no enemies are placed",
                           stage, key.c_str());
        return false;
    }
    out = it->second;
    return true;
}

// Returns false at the first gap. The plan may be half filled by then, so the caller must drop it,
// as startAppearEnemy() does.
bool readStagePlan(const engine::ValueVector& table, int stage, StagePlan& plan) {
    if (table.empty()) {
        engine::log::error(LOG_TAG, "data/wave.plist is empty or unreadable; no enemies are placed");
        return false;
    }
    // Stages count from 1, elements from 0: stage 3 reads element 2. Past the end the last element
    // keeps serving, so with 50 elements stage 60 reads element 49. Stages below 1 are caught
    // before the cast, since a negative number would become a huge size_t.
    size_t index = stage < 1 ? 0 : std::min(static_cast<size_t>(stage), table.size()) - 1;
    const engine::Value& entry = table[index];
    const engine::Value& init = engine::valueAt(entry.asValueMap(), "init");
    const engine::Value& second = engine::valueAt(entry.asValueMap(), "second");
    if (entry.getType() != engine::Value::Type::Map || init.getType() != engine::Value::Type::Map ||
        second.getType() != engine::Value::Type::Map) {
        engine::log::error(LOG_TAG,
                           "data/wave.plist: element %zu (stage %d) needs the dictionaries \"init\" "
                           "and \"second\"; no enemies are placed",
                           index, stage);
        return false;
    }
    engine::Value number;
    for (size_t k = 0; k < SPAWN_KINDS.size(); ++k) {
        if (!readNumber(init.asValueMap(), SPAWN_KINDS[k].name, stage, number)) {
            return false;
        }
        plan.firstGroup[k] = number.asInt();
    }
    if (!readNumber(second.asValueMap(), "number", stage, number)) {
        return false;
    }
    // Zero or less means a stage with its first group only; the Per and Frequency keys are then
    // not needed.
    if (number.asInt() <= 0) {
        return true;
    }
    for (size_t k = 0; k < SPAWN_KINDS.size(); ++k) {
        std::string name = SPAWN_KINDS[k].name;
        if (!readNumber(second.asValueMap(), name + "Per", stage, number)) {
            return false;
        }
        float interval = number.asFloat();
        if (interval <= 0) {
            continue;
        }
        if (!readNumber(second.asValueMap(), name + "Frequency", stage, number)) {
            return false;
        }
        plan.interval[k] = interval;
        // Clamped because startAppearEnemy() casts it to unsigned, where -1 would become a huge
        // number of firings.
        plan.repeats[k] = std::max(number.asInt(), 0);
    }
    return true;
}

/// The one-time notice about the skip-wave button, over a paused battle. Several stages may start
/// within its 3 s wait; it is still shown only once.
void showSkipNotice(SceneGame* scene) {
    if (SaveKeys::stageSkipNoticeSeen.read() != 0 ||
        scene->getChildByTag(SceneGame::TAG_POPUP_SKIP_NOTICE) != nullptr) {
        return;
    }
    PopUpLayer* notice = PopUpLayer::create(engine::tr(SKIP_NOTICE), "OK", "");
    if (notice == nullptr) {
        return;
    }
    // Paused only once the notice exists; otherwise a failed creation would leave the battle
    // standing still with nothing to answer.
    engine::Director::instance().pause();
    notice->setTag(SceneGame::TAG_POPUP_SKIP_NOTICE);
    notice->delegate = scene;
    scene->addChild(notice, SceneGame::Z_POPUP);
}

} // namespace

// Opens the stage whose number DataManagerGame already holds, so callers set the wave first. Bugs
// follow when the title has run for 1 + 1 + 0.5 = 2.5 s.
void SceneGame::startWave() {
    // Blocks skipWave() until the title's callback sets it again, so quick taps cannot run through
    // several stages during one title.
    m_enemiesAppearing = false;
    int wave = DataManagerGame::sharedDataManager()->getWave();

    // The button is offered up to the best stage cleared: with a best of 5, stage 5 shows it and
    // stage 6 hides it.
    if (SaveKeys::bestStagesCleared.read() < wave) {
        if (m_skipWaveButton != nullptr) {
            m_skipWaveButton->setVisible(false);
        }
    } else {
        if (m_skipWaveButton != nullptr) {
            m_skipWaveButton->setVisible(true);
        }
        if (SaveKeys::stageSkipNoticeSeen.read() == 0) {
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(3), engine::CallFunc::create([this] { showSkipNotice(this); })}));
        }
    }

    engine::Size win = engine::Director::instance().getWinSize();
    engine::Label* title = engine::Label::createWithBMFont(TITLE_FONT, engine::format("STAGE {}", wave),
                                                           engine::TextHAlignment::Left);
    title->setScale(1.5f);
    title->setPosition(win.width / 2, win.height / 2);
    title->setOpacity(0);
    addChild(title);
    // The title has done its work once it has faded, so it leaves the scene then.
    title->runAction(
        engine::Sequence::create({engine::FadeIn::create(1), engine::DelayTime::create(1),
                                  engine::FadeOut::create(0.5f), engine::CallFunc::create([this] {
                                      startAppearEnemy();
                                      m_enemiesAppearing = true;
                                  }),
                                  engine::RemoveSelf::create()}));
}

void SceneGame::startAppearEnemy() {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    StagePlan plan;
    if (!readStagePlan(data->getWaveVec(), data->getWave(), plan)) {
        return;
    }
    for (size_t k : FIRST_GROUP_ORDER) {
        for (int i = 0; i < plan.firstGroup[k]; ++i) {
            appearEnemy(SPAWN_KINDS[k].kind);
        }
    }
    for (size_t k = 0; k < SPAWN_KINDS.size(); ++k) {
        if (plan.interval[k] <= 0) {
            continue;
        }
        // A spawner still running from an earlier stage keeps its count; only its interval changes.
        auto update = SPAWN_KINDS[k].update;
        // The repeat count leaves out the first firing, so a newly started spawner with a
        // Frequency of 4 places five bugs. The name is the key enemyEliminated() later asks about.
        schedule([this, update](float dt) { (this->*update)(dt); }, plan.interval[k],
                 static_cast<unsigned>(plan.repeats[k]), plan.interval[k], SPAWN_KINDS[k].spawner);
    }
}

// Places one bug and counts it. If the bug, the map or the batch is missing, it returns before the
// count is touched.
void SceneGame::appearEnemy(int kind) {
    PartsGameEnemySprite* enemy = PartsGameEnemySprite::create(kind);
    if (enemy == nullptr || m_map == nullptr || m_enemyBatch == nullptr) {
        return;
    }
    enemy->delegate = this;
    enemy->setEffectDead(m_deadEffectBatch);
    enemy->setTag(ArenaTags::TAG_ENEMY);

    // Bugs come in on a random point of one of the arena's four edges.
    uint32_t side = engine::Random::next() & 3;
    // Runs from 0 to 99, so the far end of an edge is not reached: on a width of 2000, 99 gives
    // 1980.
    auto percent = static_cast<float>(engine::Random::next() % 100);
    // The map's position is taken as its lower left corner. Case 0 is then the top edge, 1 the
    // right, 2 the bottom and the default the left.
    engine::Vec2 corner = m_map->getPosition();
    engine::Size size = m_map->getContentSize();
    engine::Vec2 point;
    switch (side) {
    case 0:
        point = {corner.x + size.width * percent / 100, corner.y + size.height};
        break;
    case 1:
        point = {corner.x + size.width, corner.y + size.height * percent / 100};
        break;
    case 2:
        point = {corner.x + size.width * percent / 100, corner.y};
        break;
    default:
        point = {corner.x, corner.y + size.height * percent / 100};
        break;
    }
    // The point was worked out in the scene's coordinates and goes through world space into the
    // map's own, which need not share origin or scale.
    enemy->setPosition(m_map->convertToNodeSpace(convertToWorldSpace(point)));
    m_enemyBatch->addChild(enemy);

    DataManagerGame* data = DataManagerGame::sharedDataManager();
    data->setEnemyCount(data->getEnemyCount() + 1);
    if (m_enemyCountLabel != nullptr) {
        m_enemyCountLabel->setString(Utility::putComma(data->getEnemyCount()));
    }
}

// This and the seven callbacks after it are the targets of SPAWN_KINDS: each firing places one
// bug, whatever time has passed.
void SceneGame::enemyUpdateNormal(float) {
    appearEnemy(PartsGameEnemySprite::KIND_NORMAL);
}
void SceneGame::enemyUpdateEscape(float) {
    appearEnemy(PartsGameEnemySprite::KIND_ESCAPE);
}
void SceneGame::enemyUpdateSpeed(float) {
    appearEnemy(PartsGameEnemySprite::KIND_SPEED);
}
void SceneGame::enemyUpdatePower(float) {
    appearEnemy(PartsGameEnemySprite::KIND_POWER);
}
void SceneGame::enemyUpdateMother(float) {
    appearEnemy(PartsGameEnemySprite::KIND_MOTHER);
}
void SceneGame::enemyUpdateChild(float) {
    appearEnemy(PartsGameEnemySprite::KIND_CHILD);
}
void SceneGame::enemyUpdateShoot(float) {
    appearEnemy(PartsGameEnemySprite::KIND_SHOOT);
}
void SceneGame::enemyUpdateBoss(float) {
    appearEnemy(PartsGameEnemySprite::KIND_BOSS);
}

// Ends the stage unless a holding spawner still has firings left. It does not look at the enemy
// count, so the caller must pick the moment. Mother, child, shoot and boss spawners may run on
// into the next stage.
void SceneGame::enemyEliminated() {
    for (const char* spawner : STAGE_HOLDING_SPAWNERS) {
        if (isScheduled(spawner)) {
            return;
        }
    }
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    // Written before the number moves on, because it records the finished stage: after stage 7 it
    // is 7 and the wave is 8.
    data->setWaveClearCount(data->getWave());
    data->setWave(data->getWave() + 1);
    startWave();
}

// Moves on without recording a clear, stopping spawners or removing bugs, so those carry over into
// the next stage. Exactly 100 living bugs still allow it; 101 do not.
void SceneGame::skipWave() {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (!m_enemiesAppearing || data->getEnemyCount() > SKIP_LIMIT) {
        return;
    }
    data->setWave(data->getWave() + 1);
    startWave();
}

// The position is passed on unconverted, so it has to be in the coordinates of the ball batch.
void SceneGame::enemyLongRangeAttack(engine::Vec2 position, engine::Vec2 velocity, int power) {
    if (m_ballBatch == nullptr || m_map == nullptr) {
        return;
    }
    PartsGameEnemyLongAttack* pebble = PartsGameEnemyLongAttack::create(velocity, static_cast<float>(power));
    if (pebble == nullptr) {
        return;
    }
    pebble->delegate = this;
    m_ballBatch->addChild(pebble);
    pebble->setPosition(position);
    pebble->setLocalZOrder(depthAboveEverything(m_map));
}

// Places the young on the given spot, which must be in the enemy batch's coordinates. It repeats
// the counting of appearEnemy() because that method would put them on an edge.
void SceneGame::birthChild(engine::Vec2 position) {
    if (m_enemyBatch == nullptr) {
        return;
    }
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    int stage = data->getWave();
    // Gives 2 up to stage 19, 3 from 20, 4 from 40, 5 from 60 and 7 from 80.
    int children = stage < 20 ? 2 : stage < 40 ? 3 : stage < 60 ? 4 : stage < 80 ? 5 : 7;
    for (int i = 0; i < children; ++i) {
        PartsGameEnemySprite* child = PartsGameEnemySprite::create(PartsGameEnemySprite::KIND_CHILD);
        if (child == nullptr) {
            return;
        }
        child->delegate = this;
        child->setEffectDead(m_deadEffectBatch);
        child->setTag(ArenaTags::TAG_ENEMY);
        child->setPosition(position);
        m_enemyBatch->addChild(child);
        data->setEnemyCount(data->getEnemyCount() + 1);
        if (m_enemyCountLabel != nullptr) {
            m_enemyCountLabel->setString(Utility::putComma(data->getEnemyCount()));
        }
    }
}
