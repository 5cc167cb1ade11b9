/*
 * Moves a pebble in a straight line and ends its flight. A scheduled callback adds one step and
 * then tests the new position, first against the map's bounds and then against the robot. Position
 * and bounds only compare correctly while the pebble is a grandchild of the map.
 */
#include "game/battle/PartsGameEnemyLongAttack.h"

#include "engine/base/Log.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameEnemyLongAttackDelegate.h"
#include "game/store/Utility.h"

PartsGameEnemyLongAttack* PartsGameEnemyLongAttack::create(engine::Vec2 vec, float power) {
    auto* pebble = new PartsGameEnemyLongAttack();
    return engine::autoreleaseOrDelete(pebble, pebble->init(vec, power));
}

float PartsGameEnemyLongAttack::getPower() const {
    return m_power;
}

void PartsGameEnemyLongAttack::setPower(float power) {
    m_power = power;
}

engine::Vec2 PartsGameEnemyLongAttack::getVec() const {
    return m_vec;
}

void PartsGameEnemyLongAttack::setVec(engine::Vec2 vec) {
    m_vec = vec;
}

bool PartsGameEnemyLongAttack::init(engine::Vec2 vec, float power) {
    if (!initWithSpriteFrameName("ball.png")) {
        return false;
    }
    m_vec = vec;
    m_power = power;
    setScale(0.1f);
    schedule([this](float dt) { updateBulletMove(dt); }, 0, "updateBulletMove");
    return true;
}

void PartsGameEnemyLongAttack::updateBulletMove(float dt) {
    moveBullet(dt);
}

void PartsGameEnemyLongAttack::moveBullet(float dt) {
    // The velocity is counted per 1/60 s, so a callback after 1/30 s moves two velocities and the
    // flight speed does not depend on the frame rate.
    setPosition(getPosition() + m_vec * (dt * 60));
    checkCollision();
}

void PartsGameEnemyLongAttack::checkCollision() {
    engine::Node* batch = getParent();
    engine::Node* map = batch != nullptr ? batch->getParent() : nullptr;
    if (map == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    const engine::Size& arena = map->getContentSize();
    float x = getPositionX();
    float y = getPositionY();
    // Each test reduces to the centre being more than half a content size beyond an edge: with a
    // width of 100, x below -50.
    if (x - size.width / 2 < -size.width || x + size.width / 2 > arena.width + size.width ||
        y - size.height / 2 < -size.height || y + size.height / 2 > arena.height + size.height) {
        engine::log::debug("pebble", "消滅");
        removeFromParent();
        return;
    }
    engine::Node* robot = map->getChildByTag(ArenaTags::TAG_CHARACTER);
    if (robot != nullptr &&
        Utility::getSpriteRectSplit(robot, 2).intersectsRect(Utility::getSpriteRect(this))) {
        // Without a delegate the pebble still disappears on contact, but no damage is reported.
        if (delegate != nullptr) {
            delegate->enemyAttacksPlayer(m_power);
        }
        removeFromParent();
    }
}
