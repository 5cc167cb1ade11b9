// The battle scene's items and bombs: drops from dead bugs, their effects when picked up, and the
// blast ring of a bomb.

#include "game/battle/ArenaTags.h"
#include "game/battle/SceneGame.h"

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/PartsGameFeedbackLayer.h"
#include "game/battle/PartsGameItemSprite.h"
#include "game/store/SoundEffect.h"
#include "game/store/Utility.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// This key also marks a blast in progress: useBomb refuses to start while it is scheduled, and
// updateBomb frees it once the time has run out.
constexpr const char* BOMB_TIMER = "updateBomb";
// updateBomb's factor of 2 is 1 / 0.5, so the ring ends at BOMB_RADIUS only with this duration;
// change both together.
constexpr float BOMB_SECONDS = 0.5f;
/// The ring grows to this radius over the blast.
constexpr float BOMB_RADIUS = 400;
// Taken on every tick an enemy spends inside the ring, not once per blast.
constexpr float BOMB_DAMAGE = 100;

struct Drop {
    // The row hits when its draw is divisible by this, so it must not be 0. Later rows count only
    // if the earlier ones missed: a big coin comes up in 0.99 × 1/25, about 4 % of calls.
    uint32_t oneIn;
    int type;
};

/// Tested in this order; the first hit decides the item.
constexpr std::array<Drop, 7> DROP_TABLE{{
    {100, PartsGameItemSprite::TYPE_BOMB},
    {25, PartsGameItemSprite::TYPE_BIG_COIN},
    {40, PartsGameItemSprite::TYPE_BIG_HP},
    {40, PartsGameItemSprite::TYPE_BIG_MP},
    {20, PartsGameItemSprite::TYPE_SMALL_HP},
    {20, PartsGameItemSprite::TYPE_SMALL_MP},
    {10, PartsGameItemSprite::TYPE_COIN},
}};

std::string bombText(int bombs) {
    char text[32];
    std::snprintf(text, sizeof(text), "×%d", bombs);
    return text;
}

} // namespace

// Leaves at most one item at the position. One number is drawn per row before any row is tested,
// so each call uses up seven random numbers whatever the outcome.
void SceneGame::checkItemDrop(engine::Vec2 position) {
    std::array<uint32_t, DROP_TABLE.size()> draws{};
    for (uint32_t& draw : draws) {
        draw = engine::Random::next();
    }
    for (size_t i = 0; i < DROP_TABLE.size(); ++i) {
        if (draws[i] % DROP_TABLE[i].oneIn != 0) {
            continue;
        }
        PartsGameItemSprite* item = PartsGameItemSprite::create(DROP_TABLE[i].type);
        // A row that hit but cannot be placed ends the search; no later row takes its place.
        if (item == nullptr || m_battleBatch == nullptr) {
            return;
        }
        item->setPosition(position);
        item->delegate = this;
        m_battleBatch->addChild(item);
        return;
    }
}

void SceneGame::getItem(int type) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    switch (type) {
    case PartsGameItemSprite::TYPE_COIN:
    case PartsGameItemSprite::TYPE_BIG_COIN: {
        // A coin is worth 6 to 11, a big coin 25 to 34.
        int coins = type == PartsGameItemSprite::TYPE_COIN
                        ? 6 + static_cast<int>(engine::Random::next() % 6)
                        : 25 + static_cast<int>(engine::Random::next() % 10);
        data->setCoinCount(data->getCoinCount() + coins);
        if (m_coinLabel != nullptr) {
            m_coinLabel->setString(Utility::putComma(data->getCoinCount()));
        }
        SoundEffect::play("sound/coin.mp3");
        if (m_feedback != nullptr) {
            m_feedback->coinsPicked(type == PartsGameItemSprite::TYPE_COIN ? 1 : 3, m_coinLabel);
        }
        break;
    }
    case PartsGameItemSprite::TYPE_BIG_HP:
    case PartsGameItemSprite::TYPE_SMALL_HP: {
        // Big items restore a quarter of the maximum, small ones a tenth.
        float share = type == PartsGameItemSprite::TYPE_BIG_HP ? data->getCharacterMaxHP() * 0.25f
                                                               : data->getCharacterMaxHP() / 10;
        // With 180 of 200 HP a big item adds 50, and the sum of 230 is cut to 200.
        data->setCharacterHP(std::min(data->getCharacterHP() + share, data->getCharacterMaxHP()));
        SoundEffect::play("sound/itemget.mp3");
        break;
    }
    case PartsGameItemSprite::TYPE_BIG_MP:
    case PartsGameItemSprite::TYPE_SMALL_MP: {
        float share = type == PartsGameItemSprite::TYPE_BIG_MP ? data->getCharacterMaxMP() * 0.25f
                                                               : data->getCharacterMaxMP() / 10;
        data->setCharacterMP(std::min(data->getCharacterMP() + share, data->getCharacterMaxMP()));
        SoundEffect::play("sound/itemget.mp3");
        break;
    }
    case PartsGameItemSprite::TYPE_BOMB:
        // With the stock full the pickup changes nothing and plays no sound.
        if (data->getBomb() < data->getBombMax()) {
            data->setBomb(data->getBomb() + 1);
            if (m_bombLabel != nullptr) {
                m_bombLabel->setString(bombText(data->getBomb()));
            }
            SoundEffect::play("sound/itemget.mp3");
        }
        break;
    default:
        break;
    }
}

// Every condition is checked before anything changes, so a refused call costs no bomb.
void SceneGame::useBomb() {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getGameState() != 1 || data->getBomb() <= 0 || isScheduled(BOMB_TIMER) ||
        m_character == nullptr || m_map == nullptr) {
        return;
    }
    SoundEffect::play("sound/bomb.mp3");
    if (m_feedback != nullptr) {
        m_feedback->bombFired();
    }
    engine::Director& director = engine::Director::instance();
    float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
    int z = static_cast<int>(m_map->getContentSize().height + lift);
    for (const char* file : {"effect/bomb_effe.plist", "effect/bomb_circle.plist"}) {
        if (engine::ParticleSystem* effect = engine::ParticleSystem::create(file)) {
            // The robot's position is measured within the map but the effect hangs on the scene,
            // so the map's scroll offset is added.
            effect->setPosition(m_character->getPosition() + m_map->getPosition());
            effect->setScale(m_character->getScale() * 2);
            effect->setAutoRemoveOnFinish(true);
            addChild(effect, z);
        }
    }
    data->setBomb(data->getBomb() - 1);
    if (m_bombLabel != nullptr) {
        m_bombLabel->setString(bombText(data->getBomb()));
    }
    // Kept in map coordinates, like the enemies' positions, and fixed here: the ring stays where
    // it was fired while the robot walks on.
    data->setBombCenter(m_character->getPosition());
    // Must be above 0 before the first tick, or updateBomb would end the blast at once.
    data->setBombTimeCount(BOMB_SECONDS);
    schedule([this](float dt) { updateBomb(dt); }, 0, BOMB_TIMER);
}

void SceneGame::updateBomb(float dt) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    // The tick that uses up the time still deals damage; the one after it lands here and stops the
    // timer.
    if (!(data->getBombTimeCount() > 0)) {
        data->setBombTimeCount(0);
        unschedule(BOMB_TIMER);
        return;
    }
    data->setBombTimeCount(data->getBombTimeCount() - dt);
    // With 0.4 s left the radius is 0.1 × 400 × 2 = 80, with none left 400. A last tick that
    // overshoots zero goes slightly beyond that.
    float radius = (BOMB_SECONDS - data->getBombTimeCount()) * BOMB_RADIUS * 2;
    // The clock has already advanced, so the blast ends on time even without enemies.
    if (m_enemyBatch == nullptr) {
        return;
    }
    engine::Vec2 centre = data->getBombCenter();
    for (engine::Node* child : m_enemyBatch->getChildren()) {
        auto* enemy = dynamic_cast<PartsGameEnemySprite*>(child);
        if (enemy == nullptr || enemy->getTag() != ArenaTags::TAG_ENEMY ||
            enemy->getPosition().distance(centre) > radius) {
            continue;
        }
        PartsGameEnemySprite::params parameters = enemy->getParams();
        // An enemy with 250 HP goes to 150, 50 and 0 over three ticks within the ring.
        parameters.hp = parameters.hp > BOMB_DAMAGE ? parameters.hp - BOMB_DAMAGE : 0;
        enemy->setParams(parameters);
        if (parameters.hp <= 0) {
            // The new tag makes later ticks skip this enemy, so the blast calls deadEnemy only
            // once for it.
            enemy->setTag(ArenaTags::TAG_ENEMY_DYING);
            enemy->deadEnemy();
        }
    }
}
