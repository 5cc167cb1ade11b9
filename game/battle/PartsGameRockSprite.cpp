/*
 * Runs a rock from charging to breaking through one scheduled step: moveRock picks chargeStep or
 * flightStep by the node's tag, then calls breakRock once the hit points are at or below 0. A
 * wall, the arena's edge or a stronger bug therefore only sets m_rockHP to 0, and the break
 * follows at the end of the same step. The charge effect child links the two phases, since
 * flightStep takes its presence as the sign that flight has just begun. The reference the rock
 * holds on itself is given up by breakRock or cleanup, whichever comes first.
 */
#include "game/battle/PartsGameRockSprite.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "game/battle/AngleSector.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameEnemyGrid.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/PartsGameObstacleSprite.h"
#include "game/store/Utility.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* LOG_TAG = "rock";
constexpr const char* MOVE_KEY = "updateRockMove";
constexpr int TAG_CHARGE_EFFECT = 0;
/// Distance per 1/60 s along the launch vector.
constexpr float ROLL_SPEED = 7;

// An offset from the robot's point. The height baseY is only the starting value, to which
// calculateRockPoint adds a share that grows with the ball. The table below runs from the right
// (index 0) over the top (4) and the left (8) to the bottom (12).
struct FloatPoint {
    float x;
    float baseY;
    bool mirrored;
};

/// Where a charging rock floats beside the robot, by 22.5° sector of the stick angle.
constexpr std::array<FloatPoint, 16> FLOAT_POINTS{{
    {35, 23, false},
    {32, 32, false},
    {24, 40, false},
    {13, 45, false},
    {0, 47, false},
    {-13, 45, true},
    {-24, 40, true},
    {-32, 32, true},
    {-35, 23, true},
    {-32, 14, false},
    {-24, 7, false},
    {-13, 2, false},
    {0, 0, false},
    {13, 2, true},
    {24, 7, true},
    {32, 14, true},
}};

// Mirroring lets the left and right halves share frames: indexes 1 and 7 both play type 4 reversed
// and differ only in the flip.
struct Roll {
    bool mirrored;
    int type;
    bool reverse;
};

/// The rolling animation by 22.5° sector of the launch angle: type 1 vertical, 5 horizontal,
/// 2 to 4 between; reversed on the upper half of the circle.
constexpr std::array<Roll, 16> ROLLS{{
    {false, 5, true},
    {false, 4, true},
    {false, 3, true},
    {false, 2, true},
    {false, 1, true},
    {true, 2, true},
    {true, 3, true},
    {true, 4, true},
    {true, 5, true},
    {false, 4, false},
    {false, 3, false},
    {false, 2, false},
    {false, 1, false},
    {true, 2, false},
    {true, 3, false},
    {true, 4, false},
}};

// The pattern must hold exactly one integer conversion: "ball_charge_%04d.png" with 3 gives
// ball_charge_0003.png. The buffer keeps at most 39 characters.
std::string numberedFrame(const char* pattern, int number) {
    char name[40];
    std::snprintf(name, sizeof(name), pattern, number);
    return name;
}

/// The frames that exist, in order; missing ones are skipped.
std::vector<engine::SpriteFrame*> existingFrames(const std::vector<std::string>& names) {
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& name : names) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().findSpriteFrame(name)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

/// Runs the frames on `target` forever; nothing when none exists.
void animateForever(engine::Node* target, const std::vector<std::string>& names, float delayPerFrame) {
    std::vector<engine::SpriteFrame*> frames = existingFrames(names);
    if (frames.empty()) {
        return;
    }
    target->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(frames, delayPerFrame))));
}

// Level 1 gives 0.2 and level 5 gives 0.6. calculateRockPoint turns the scale back into the level,
// so the two formulas must change together.
float scaleForCharge(int charge) {
    return static_cast<float>(charge * 0.1 + 0.1);
}

// A lower y gives a higher depth, so things nearer the bottom of the arena are drawn in front.
// With a map 1200 high and a lift of 0, y 300 gives 900 and y 900 gives 300.
int depthFor(const engine::Node* map, float y) {
    engine::Director& director = engine::Director::instance();
    float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
    return static_cast<int>(map->getContentSize().height + lift - y);
}

} // namespace

PartsGameRockSprite* PartsGameRockSprite::create() {
    // The first reference is the rock's own; the guard keeps the rock alive through init, which
    // may already break it (a battle whose rocks have no hit points).
    auto* rock = new PartsGameRockSprite();
    engine::RefPtr<PartsGameRockSprite> guard(rock);
    if (!rock->init()) {
        rock->releaseSelfReference();
        return nullptr;
    }
    // A rock broken during init has already given up its own reference, so the guard destroys it
    // on return and the caller must not receive it.
    return rock->m_broken ? nullptr : rock;
}

PartsGameRockSprite::~PartsGameRockSprite() {
    // Covers a rock that goes away without breaking, whose looping sound would otherwise play on.
    // breakRock sets the handle to 0, so the sound is not stopped twice.
    if (m_rollSound != 0) {
        engine::AudioEngine::instance().stopEffect(m_rollSound);
    }
}

engine::Vec2 PartsGameRockSprite::getRockVec() const {
    return m_rockVec;
}
void PartsGameRockSprite::setRockVec(engine::Vec2 vec) {
    m_rockVec = vec;
}
int PartsGameRockSprite::getRockCharge() const {
    return m_rockCharge;
}
// Stores the level only; the hit points and the scale keep their values.
void PartsGameRockSprite::setRockCharge(int charge) {
    m_rockCharge = charge;
}
float PartsGameRockSprite::getRockHP() const {
    return m_rockHP;
}
void PartsGameRockSprite::setRockHP(float hp) {
    m_rockHP = hp;
}
float PartsGameRockSprite::getRockScale() const {
    return m_rockScale;
}
// Stores the number only; the drawn size stays as it is until setScale or a scale action changes
// it.
void PartsGameRockSprite::setRockScale(float scale) {
    m_rockScale = scale;
}
float PartsGameRockSprite::getRockEffectScale() const {
    return m_rockEffectScale;
}
void PartsGameRockSprite::setRockEffectScale(float scale) {
    m_rockEffectScale = scale;
}

bool PartsGameRockSprite::init() {
    if (!initWithSpriteFrameName("ball.png")) {
        return false;
    }
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    m_rockHP = data->getRockHPBase();
    m_rockScale = scaleForCharge(m_rockCharge);
    setScale(m_rockScale);

    // The charge effect's presence marks a rock that has not flown yet, so it is made even when
    // its picture is missing (it then shows nothing).
    engine::Sprite* effect =
        engine::Sprite::createWithSpriteFrameName(numberedFrame("ball_charge_%04d.png", 3));
    if (effect == nullptr) {
        effect = engine::Sprite::create();
    }
    std::vector<std::string> names;
    for (int number = 3; number <= 11; ++number) {
        names.push_back(numberedFrame("ball_charge_%04d.png", number));
    }
    // Nine frames share one charge time, so the loop runs once per level: 0.9 s per level gives
    // 0.1 s per frame.
    animateForever(effect, names, data->getRockChargeSecNeed() / 9);
    addChild(effect, 0, TAG_CHARGE_EFFECT);

    // The rock has no state tag yet, so this call moves nothing and only runs the hit-point test.
    moveRock(0);
    schedule([this](float dt) { updateRockMove(dt); }, 0, MOVE_KEY);
    return true;
}

void PartsGameRockSprite::updateRockMove(float dt) {
    moveRock(dt);
}

void PartsGameRockSprite::moveRock(float dt) {
    if (getTag() == ArenaTags::TAG_ROCK_CHARGING) {
        m_chargeTime += dt;
        engine::Node* map = getParent();
        // Without a robot to float beside, the rock waits, and this return also skips the
        // hit-point test below. The charge time has already been counted.
        if (map == nullptr || map->getChildByTag(ArenaTags::TAG_CHARACTER) == nullptr) {
            return;
        }
        chargeStep(dt);
    } else if (getTag() == ArenaTags::TAG_ROCK_LAUNCHED) {
        flightStep(dt);
    }
    if (m_rockHP <= 0) {
        // This may destroy the rock, so nothing after it may touch a member.
        breakRock();
    }
}

void PartsGameRockSprite::chargeStep(float) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    float secondsPerLevel = data->getRockChargeSecNeed();
    int maxCharge = data->getRockMaxCharge();
    // Time goes on adding up while mana is out, so the next level comes as soon as some returns.
    if (m_chargeTime >= secondsPerLevel && m_rockCharge < maxCharge && data->getCharacterMP() > 0) {
        engine::log::debug(LOG_TAG, "チャージ");
        // Uses the level before the increment: going from 1 to 2 gives 2 times the base, and from
        // 4 to 5 gives 16 times. Incrementing first would double every result.
        m_rockHP = static_cast<float>(std::pow(2.0, m_rockCharge) * data->getRockHPBase());
        ++m_rockCharge;
        m_chargeTime = 0;
        m_rockScale = scaleForCharge(m_rockCharge);
        // The ball swells 0.1 past its new size and settles back, as a visible beat for the level
        // gained.
        runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, m_rockScale + 0.1f),
                                            engine::ScaleTo::create(0.03f, m_rockScale)}));
        engine::AudioEngine::instance().playEffect(m_rockCharge < maxCharge ? "sound/charge.mp3"
                                                                            : "sound/charge_max.mp3");
    }
    m_rockEffectScale = 2 * m_rockScale;
    setPosition(calculateRockPoint(data->getAngleRight()));

    if (engine::Node* effect = getChildByTag(TAG_CHARGE_EFFECT)) {
        effect->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // The flag lets the swap happen once; without it the animation would restart on every step
        // and stay on its first frame.
        if (m_rockCharge >= maxCharge && !m_maxEffectShown) {
            effect->stopAllActions();
            std::vector<std::string> names;
            for (int number = 1; number <= 5; ++number) {
                names.push_back(numberedFrame("ball_max_%04d.png", number));
            }
            animateForever(effect, names, (secondsPerLevel + 0.1f) / 11);
            m_maxEffectShown = true;
        }
    }
}

void PartsGameRockSprite::flightStep(float dt) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (engine::Node* effect = getChildByTag(TAG_CHARGE_EFFECT)) {
        // First frame of flight: the ball drops from beside the robot's head to the ground line.
        setPositionY(data->getCharacterPoint().y);
        effect->removeFromParent();
        calculateRoll(data->getAngleRight());
        if (engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName("ball_shadow.png")) {
            shadow->setPosition(0.5f * getContentSize().width, shadow->getContentSize().height / 5);
            addChild(shadow, -1);
        }
        m_rollSound = engine::AudioEngine::instance().playEffect("sound/ball_roll.mp3", true);
    }
    // Scaling by dt keeps the speed independent of the frame rate: a vector of length 1 moves 7
    // units in 1/60 s and 14 in 1/30 s.
    setPosition(getPosition() + m_rockVec * (ROLL_SPEED * dt * 60));
    if (engine::Node* map = getParent()) {
        setLocalZOrder(depthFor(map, getPositionY()));
    }
    checkCollision();
}

engine::Vec2 PartsGameRockSprite::calculateRockPoint(float angle) {
    const FloatPoint& point = FLOAT_POINTS[angleSector16(angle)];
    setFlippedX(point.mirrored);
    // Bigger balls float higher: the second factor is the charge level of a charging rock.
    double y = point.baseY + (getContentSize().width * 0.045) * (getScale() * 10.0 - 1);
    y += 14;
    return DataManagerGame::sharedDataManager()->getCharacterPoint() +
           engine::Vec2{point.x, static_cast<float>(y)};
}

void PartsGameRockSprite::calculateRoll(float angle) {
    const Roll& roll = ROLLS[angleSector16(angle)];
    setFlippedX(roll.mirrored);
    // One endless roll action is enough; a second would run beside the first and both would set
    // the picture. A repeated call still updates the mirroring.
    if (!m_rolling) {
        rollAction(roll.type, roll.reverse);
    }
    m_rolling = true;
}

void PartsGameRockSprite::rollAction(int type, bool reverse) {
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) {
        // Picture 1 of each direction is the plain ball. Type 2 forwards plays ball.png, then 0002
        // to 0005; reversed it plays 0005 down to 0002, then ball.png.
        if ((i == 1 && !reverse) || (i == 5 && reverse)) {
            names.emplace_back("ball.png");
        } else {
            char name[40];
            std::snprintf(name, sizeof(name), "ball_%d_%04d.png", type, reverse ? 6 - i : i);
            names.emplace_back(name);
        }
    }
    animateForever(this, names, (DataManagerGame::sharedDataManager()->getRockChargeSecNeed() + 0.1f) / 11);
}

void PartsGameRockSprite::checkCollision() {
    engine::Node* map = getParent();
    if (map == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    const engine::Size& arena = map->getContentSize();
    engine::Vec2 position = getPosition();
    // The rock must be half its unscaled size past an edge before it counts as gone, and moveRock
    // then breaks it.
    if (position.x < -size.width / 2 || position.x > arena.width + size.width / 2 ||
        position.y < -size.height / 2 || position.y > arena.height + size.height / 2) {
        m_rockHP = 0;
    }

    engine::Rect enemyReach = Utility::getSpriteRect(this);
    engine::Rect wallReach = Utility::getSpriteRectSplit(this, 2);
    // Shared by all rocks and kept between calls to reuse its storage, so the pointers in it count
    // only within the loop below.
    static std::vector<PartsGameEnemySprite*> hits;
    for (engine::Node* child : map->getChildren()) {
        if (child->getTag() == ArenaTags::TAG_ENEMY_BATCH) {
            PartsGameEnemyGrid* grid = PartsGameEnemyGrid::find(child);
            if (grid == nullptr) {
                continue;
            }
            grid->findLivingTouching(enemyReach, hits);
            for (PartsGameEnemySprite* enemy : hits) {
                // Hit points are strength and durability at once: the weaker side is spent.
                PartsGameEnemySprite::params parameters = enemy->getParams();
                // A rock with 8 hit points meeting bugs of 3, 3 and 4 kills two, is left with 2,
                // and breaks on the third, which keeps 2. On a tie both are spent. Once the rock
                // is at 0, later bugs with hit points left lose nothing.
                if (parameters.hp > m_rockHP) {
                    parameters.hp -= m_rockHP;
                    m_rockHP = 0;
                } else {
                    m_rockHP -= parameters.hp;
                    parameters.hp = 0;
                    // A rock without charge never crushes more than one bug.
                    if (m_rockCharge == 1) {
                        m_rockHP = 0;
                    }
                }
                // The parameters were changed in a local copy, so they must be written back before
                // the bug is told to die.
                enemy->setParams(parameters);
                if (parameters.hp <= 0) {
                    enemy->setTag(ArenaTags::TAG_ENEMY_DYING);
                    enemy->deadEnemy();
                }
            }
        } else if (child->getTag() == ArenaTags::TAG_BLOCK) {
            auto* block = dynamic_cast<PartsGameObstacleSprite*>(child);
            if (block == nullptr) {
                continue;
            }
            engine::Rect band = block->getBlockRect();
            // Only the part from 20 % to 85 % of the block's height stops a rock: a block 100 high
            // at y 200 does so from 220 to 285.
            band.origin.y += band.size.height * 0.2f;
            band.size.height *= 0.65f;
            if (wallReach.intersectsRect(band)) {
                m_rockHP = 0;
                engine::log::debug(LOG_TAG, "壁にあたる");
            }
        }
    }
}

void PartsGameRockSprite::breakRock() {
    // Removal from the map and the release at the end can drop the last references; this one keeps
    // the members valid until the function returns.
    engine::RefPtr<PartsGameRockSprite> keepAlive(this);
    m_broken = true;
    if (m_rollSound != 0) {
        engine::AudioEngine::instance().stopEffect(m_rollSound);
        m_rollSound = 0;
    }
    engine::AudioEngine::instance().playEffect("sound/ball_brake.mp3");
    engine::log::debug(LOG_TAG, "きえたよ");
    // The particles join the map rather than the rock, so they outlive it. This has to come before
    // removeFromParent, after which there is no parent to add them to.
    if (engine::Node* map = getParent()) {
        if (engine::ParticleSystem* effect = engine::ParticleSystem::create("effect/rock_brake.plist")) {
            effect->setPosition(getPosition());
            effect->setScale(m_rockEffectScale);
            effect->setAutoRemoveOnFinish(true);
            map->addChild(effect, getLocalZOrder());
        }
    }
    removeFromParent();
    releaseSelfReference();
}

void PartsGameRockSprite::cleanup() {
    Sprite::cleanup();
    // May destroy the rock, so it comes after the base class has finished its own cleanup.
    releaseSelfReference();
}

void PartsGameRockSprite::releaseSelfReference() {
    if (m_holdsItself) {
        // Cleared before release, which may delete the object. The flag also lets breakRock and
        // cleanup both call this while the reference is dropped once.
        m_holdsItself = false;
        release();
    }
}
