// The battle scene's weapon: raising, charging and launching rocks, and the recast bar.

#include "game/battle/ArenaTags.h"
#include "game/battle/SceneGame.h"

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameRockSprite.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// The launch angles of a volley, in the order the rocks take them: the charged rock first.
/// Side angles are whole degrees, kept within the circle.
std::vector<float> volleyAngles(int multiWayBullet, float angle) {
    auto whole = [](float degrees) { return std::trunc(degrees); };
    if (multiWayBullet == 2) {
        return {angle, whole(angle <= 30 ? angle - 30 + 360 : angle - 30),
                whole(angle >= 330 ? angle + 30 - 360 : angle + 30)};
    }
    if (multiWayBullet == 1) {
        // No rock in the middle: the charged rock itself goes to the clockwise side.
        return {whole(angle <= 20 ? angle - 20 + 360 : angle - 20),
                whole(angle >= 340 ? angle + 20 - 360 : angle + 20)};
    }
    return {angle};
}

/// A launched copy of the charged rock: same scale, effect scale, place, charge and hit points.
PartsGameRockSprite* copyOf(PartsGameRockSprite* charged) {
    PartsGameRockSprite* copy = PartsGameRockSprite::create();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->setTag(ArenaTags::TAG_ROCK_LAUNCHED);
    copy->setScale(charged->getRockScale());
    copy->setRockEffectScale(charged->getRockEffectScale());
    copy->setPosition(charged->getPosition());
    copy->setRockCharge(charged->getRockCharge());
    copy->setRockHP(charged->getRockHP());
    return copy;
}

/// The second volley of a double shot while it waits to be thrown. Rocks keep themselves alive,
/// so if the wait never ends (the battle is left first) the rocks still waiting are cleaned up
/// here and give up their own references.
struct WaitingVolley {
    std::vector<engine::RefPtr<PartsGameRockSprite>> rocks;
    /// The launch angle of each rock.
    std::vector<float> angles;

    WaitingVolley() = default;
    WaitingVolley(const WaitingVolley&) = delete;
    WaitingVolley& operator=(const WaitingVolley&) = delete;
    ~WaitingVolley() {
        for (const engine::RefPtr<PartsGameRockSprite>& rock : rocks) {
            if (rock->getParent() == nullptr) {
                rock->cleanup();
            }
        }
    }
};

engine::Vec2 launchVector(float angle) {
    return Utility::getPositionDelta({0, 0}, 1.0f, angle);
}

/// Rocks roll with their vertical steps squashed by this much (Utility::getPositionDelta).
constexpr float VERTICAL_SQUASH = 0.8f;

} // namespace

std::optional<engine::Vec2> SceneGame::rockDirectionTowards(engine::Vec2 pointer) const {
    if (m_character == nullptr || m_character->getParent() == nullptr) {
        return std::nullopt;
    }
    engine::Vec2 robot = m_character->getParent()->convertToWorldSpace(m_character->getPosition());
    engine::Vec2 offset = pointer - robot;
    // The stick's angle is unsquashed, so that the rock's squashed steps lead through the pointer.
    return engine::Vec2{offset.x, offset.y / VERTICAL_SQUASH};
}

void SceneGame::moveAttack(float angle) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (!(data->getRockRecastTimeCount() <= 0)) {
        return;
    }
    if (m_map == nullptr) {
        return;
    }
    auto* rock = dynamic_cast<PartsGameRockSprite*>(m_map->getChildByTag(ArenaTags::TAG_ROCK_CHARGING));

    if (data->getIsTappedRight()) {
        if (rock == nullptr) {
            rock = PartsGameRockSprite::create();
            if (rock == nullptr) {
                return;
            }
            rock->setTag(ArenaTags::TAG_ROCK_CHARGING);
            m_map->addChild(rock);
        }
        if (rock->getRockCharge() < data->getRockMaxCharge()) {
            data->setCharacterMP(data->getCharacterMP() -
                                 data->getConsumeMP() / data->getRockChargeSecNeed());
        }
        if (data->getCharacterMP() < 0) {
            data->setCharacterMP(0);
        }
        rock->setPosition(rock->calculateRockPoint(angle));
        engine::Director& director = engine::Director::instance();
        float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
        rock->setLocalZOrder(static_cast<int>(m_map->getContentSize().height + lift));
        return;
    }

    if (rock == nullptr) {
        return;
    }
    rock->setTag(ArenaTags::TAG_ROCK_LAUNCHED);
    std::vector<float> angles = volleyAngles(data->getMultiWayBullet(), angle);
    for (size_t i = 1; i < angles.size(); ++i) {
        if (PartsGameRockSprite* copy = copyOf(rock)) {
            m_map->addChild(copy);
            copy->setRockVec(launchVector(angles[i]));
        }
    }
    rock->setRockVec(launchVector(angles[0]));

    if (SaveKeys::doubleShotBought.read() == 1) {
        // The second volley leaves 0.2 s later from where the first was released.
        auto waiting = std::make_shared<WaitingVolley>();
        for (float volleyAngle : angles) {
            if (PartsGameRockSprite* copy = copyOf(rock)) {
                waiting->rocks.emplace_back(copy);
                waiting->angles.push_back(volleyAngle);
            }
        }
        auto launch = engine::CallFunc::create([this, waiting] {
            for (size_t i = 0; i < waiting->rocks.size(); ++i) {
                m_map->addChild(waiting->rocks[i].get());
                waiting->rocks[i]->setRockVec(launchVector(waiting->angles[i]));
            }
        });
        runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), launch}));
    }
    data->setRockRecastTimeCount(data->getRockRecastTime());
}

void SceneGame::updateRecastCount(float dt) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    engine::LoadingBar* bar = m_character != nullptr ? m_character->getRecastBar() : nullptr;
    if (data->getRockRecastTimeCount() > 0) {
        data->setRockRecastTimeCount(data->getRockRecastTimeCount() - dt);
        if (bar != nullptr) {
            bar->setVisible(true);
            float total = data->getRockRecastTime();
            bar->setPercent((total - data->getRockRecastTimeCount()) / total * 100);
        }
    } else if (bar != nullptr) {
        bar->setVisible(false);
    }
}
