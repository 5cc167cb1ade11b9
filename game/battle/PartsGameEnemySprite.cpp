/*
 * Drives a bug from its strength table through walking, touching and shooting to its death
 * sequence. A timer calls moveEnemy, which picks a direction by kind, lets checkCollision bend it,
 * and then walks a leg towards m_waypoint before aiming again. Picture and depth are refreshed
 * after the move. Damage, shots, deaths and births go out through the delegate, while the robot's
 * position and the wave come from the shared DataManagerGame. Position changes and scene entry or
 * exit are passed on to the batch's grid, which the neighbour search relies on.
 */
#include "game/battle/PartsGameEnemySprite.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/battle/AngleSector.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameEnemyGrid.h"
#include "game/battle/PartsGameEnemySpriteDelegate.h"
#include "game/battle/PartsGameObstacleSprite.h"
#include "game/store/Utility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* LOG_TAG = "enemy";
constexpr const char* MOVE_KEY = "updateEnemyMove";
constexpr const char* SHOT_KEY = "longRangeAttack";
// A dash halves the timer interval. Distances are scaled by the elapsed time, so the shorter
// interval gives finer steps and quicker leg animation, while the extra speed comes from the dash
// factor alone.
constexpr float WALK_INTERVAL = 0.03f;
constexpr float DASH_INTERVAL = 0.015f;
constexpr float SHOT_DELAY = 1.8f;
/// A shoot bug stands and fires when the robot is this close.
constexpr float SHOOT_RANGE = 700;
/// An escape bug flees when the robot is this close.
constexpr float ESCAPE_RANGE = 500;
/// A walking leg is this many steps of the collision-corrected direction.
constexpr float LEG_STEPS = 30;
// Counted per 1/60 s like the bugs' speeds, so a pebble covers 330 units in a second.
constexpr float PEBBLE_SPEED = 5.5f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

/// Stage bands of the strength ladders: a value per band below these stage numbers.
constexpr std::array<int, 6> BAND_LIMITS{10, 20, 40, 60, 80, 100};

/// The value of the first band whose limit lies above `stage`, or `beyond` past the last band.
template <size_t N>
double byBand(int stage, const std::array<double, N>& bands, double beyond) {
    // Limits are exclusive: stage 9 takes the first value and stage 10 the second. A table of five
    // values stops at limit 80, so from stage 80 on `beyond` applies; a table of six runs up to
    // stage 99.
    for (size_t i = 0; i < N; ++i) {
        if (stage < BAND_LIMITS[i]) {
            return bands[i];
        }
    }
    return beyond;
}

double hpOfNormal(int n) {
    // Stage 79 still gives 15; from stage 80 the value follows the stage, starting at 16.
    return byBand<5>(n, {1, 2, 4, 7, 15}, n * 0.2);
}
double hpOfPower(int n) {
    return byBand<5>(n, {3, 6, 10, 18, 35}, n * 0.5);
}
double hpOfSpeed(int n) {
    return byBand<5>(n, {1, 1, 2, 3, 4}, n * 0.05);
}
double hpOfMother(int n) {
    return byBand<5>(n, {2, 4, 7, 15, 26}, n * 0.4);
}
double powerOfNormal(int n) {
    // The formula meets the last band at stage 100, where both give 3.2, and climbs from there
    // without a cap.
    return byBand<6>(n, {0.3, 0.6, 1.2, 1.8, 2.4, 3.2}, n / 100.0 * 3.2);
}
double powerOfPower(int n) {
    return byBand<6>(n, {0.9, 1.8, 3.6, 5.4, 7.2, 9.6}, n / 100.0 * 3.2 * 3);
}
double powerOfSpeed(int n) {
    return byBand<6>(n, {0.1, 0.2, 0.4, 0.6, 0.8, 3.2 / 3}, n / 100.0 * 3.2 / 3);
}
double powerOfShoot(int n) {
    return byBand<6>(n, {2, 4, 6, 9, 15, 20}, n / 100.0 * 20);
}
double powerOfBoss(int n) {
    return byBand<6>(n, {1.5, 3, 6, 9, 12, 18}, n / 100.0 * 18);
}
/// Walking speed grows by 2 % of `base` per stage up to `cap`.
double speedByStage(int n, double base, double cap) {
    // With base 1.6 and cap 3.0, stage 10 gives 1.92 and stage 44 is the first to be capped. The
    // other base and cap pairs used below have the same ratio, so they level off at the same
    // stage.
    return std::min((n * 0.02 + 1) * base, cap);
}

struct KindLook {
    int score;
    engine::Color3B color;
    float scale;
};

// Indexed directly by kind, so the rows must stay in the order of the KIND_ constants.
constexpr std::array<KindLook, PartsGameEnemySprite::KIND_COUNT> KIND_LOOKS{{
    {20, {63, 63, 63}, 0.6f},   // normal
    {10, {63, 63, 63}, 0.4f},   // escape
    {30, {208, 58, 58}, 0.7f},  // power
    {20, {62, 62, 201}, 0.6f},  // speed
    {30, {85, 181, 85}, 0.7f},  // mother
    {10, {85, 181, 85}, 0.4f},  // child
    {30, {208, 161, 49}, 0.6f}, // shoot
    {100, {87, 63, 57}, 1.0f},  // boss
}};

struct Facing {
    int direction;
    bool mirrored;
};

/// Picture direction (1 up … 5 right … 9 down) by 22.5° sector; the left half mirrors the right.
constexpr std::array<Facing, 16> FACING_BY_SECTOR{{
    {5, false},
    {4, false},
    {3, false},
    {2, false},
    {1, false},
    {2, true},
    {3, true},
    {4, true},
    {5, true},
    {6, true},
    {7, true},
    {8, true},
    {9, false},
    {8, false},
    {7, false},
    {6, false},
}};

std::string frameName(const char* pattern, int direction, int frame) {
    char name[40];
    std::snprintf(name, sizeof(name), pattern, direction, frame);
    return name;
}

/// The walking pictures by direction (1 to 9) and frame (1 to 4), their names formatted once and
/// their frames looked up again only when the frame cache has changed: every bug shows two new
/// pictures at every step.
class WalkingFrames {
public:
    explicit WalkingFrames(const char* pattern) {
        for (int direction = 1; direction <= DIRECTIONS; ++direction) {
            for (int frame = 1; frame <= FRAMES; ++frame) {
                at(direction, frame).name = frameName(pattern, direction, frame);
            }
        }
    }

    const std::string& nameOf(int direction, int frame) { return at(direction, frame).name; }

    /// nullptr when the cache has no frame of that name (logged once, as any unknown name).
    engine::SpriteFrame* frameOf(int direction, int frame) {
        Picture& picture = at(direction, frame);
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
        // The frame pointer is borrowed from the cache and is reused only while the generation
        // matches. The generation is stored even after a failed lookup, so a missing picture is
        // not searched for again until the cache changes.
        if (picture.generation != cache.getGeneration()) {
            picture.frame = cache.getSpriteFrameByName(picture.name);
            picture.generation = cache.getGeneration();
        }
        return picture.frame;
    }

private:
    static constexpr int DIRECTIONS = 9;
    static constexpr int FRAMES = 4;

    struct Picture {
        std::string name;
        engine::SpriteFrame* frame = nullptr;
        /// The cache's generation when `frame` was looked up; 0 before.
        uint64_t generation = 0;
    };

    // Both numbers count from 1 and are not range-checked: direction must be 1 to 9 and frame 1 to
    // 4.
    Picture& at(int direction, int frame) { return m_pictures[direction - 1][frame - 1]; }

    std::array<std::array<Picture, FRAMES>, DIRECTIONS> m_pictures;
};

WalkingFrames& outlineFrames() {
    static WalkingFrames frames("zerb_mo%d_000%d.png");
    return frames;
}

WalkingFrames& overlayFrames() {
    static WalkingFrames frames("zerb_co%d_000%d.png");
    return frames;
}

} // namespace

PartsGameEnemySprite* PartsGameEnemySprite::create(int kind) {
    auto* enemy = new PartsGameEnemySprite();
    return engine::autoreleaseOrDelete(enemy, enemy->init(kind));
}

// Depends on its arguments alone, so the values of any stage can be asked for without making a
// bug. An unknown kind comes back with only its kind filled in.
PartsGameEnemySprite::params PartsGameEnemySprite::paramsFor(int kind, int stage) {
    params p;
    p.kind = kind;
    if (kind < 0 || kind >= KIND_COUNT) {
        return p;
    }
    int n = stage;
    double hp = 0;
    double power = 0;
    // The common walking speed; the escape, power and speed kinds replace it in their cases.
    double speed = speedByStage(n, 1.6, 3.0);
    switch (kind) {
    case KIND_NORMAL:
        hp = hpOfNormal(n);
        power = powerOfNormal(n);
        break;
    case KIND_ESCAPE:
        hp = 1;
        power = 0.25;
        speed = 1.6;
        break;
    case KIND_POWER:
        hp = hpOfPower(n);
        power = powerOfPower(n);
        speed = speedByStage(n, 0.64, 1.2);
        break;
    case KIND_SPEED:
        hp = hpOfSpeed(n);
        power = powerOfSpeed(n);
        speed = speedByStage(n, 3.52, 6.6);
        break;
    case KIND_MOTHER:
        hp = hpOfMother(n);
        power = powerOfNormal(n);
        break;
    case KIND_CHILD:
        // A child has the health and power of a speed bug but keeps the common walking speed.
        hp = hpOfSpeed(n);
        power = powerOfSpeed(n);
        break;
    case KIND_SHOOT:
        hp = hpOfSpeed(n);
        power = powerOfShoot(n);
        break;
    case KIND_BOSS:
        hp = hpOfNormal(n);
        power = powerOfBoss(n);
        break;
    }
    p.hp = static_cast<float>(hp);
    p.power = static_cast<float>(power);
    p.speed = static_cast<float>(speed);
    p.score = KIND_LOOKS[kind].score;
    p.color = KIND_LOOKS[kind].color;
    return p;
}

float PartsGameEnemySprite::scaleFor(int kind) {
    return kind >= 0 && kind < KIND_COUNT ? KIND_LOOKS[kind].scale : 1.0f;
}

PartsGameEnemySprite::PartsGameEnemySprite() = default;

PartsGameEnemySprite::~PartsGameEnemySprite() {
    // The grid holds raw pointers, so an entry must not outlive its bug. After a normal onExit
    // this call does nothing.
    leaveGrid();
}

PartsGameEnemySprite::params PartsGameEnemySprite::getParams() const {
    return m_params;
}

void PartsGameEnemySprite::setParams(const params& parameters) {
    m_params = parameters;
}

engine::ParticleBatchNode* PartsGameEnemySprite::getEffectDead() const {
    return m_effectDead;
}

void PartsGameEnemySprite::setEffectDead(engine::ParticleBatchNode* batch) {
    m_effectDead = batch;
}

bool PartsGameEnemySprite::init(int kind) {
    if (kind < 0 || kind >= KIND_COUNT) {
        engine::log::error(LOG_TAG, "unknown enemy kind %d: no enemy made", kind);
        return false;
    }
    // initParam reads the kind from here and then replaces the whole struct. The order below
    // matters: initView needs the content size set by the picture and the colour set by initParam.
    m_params.kind = kind;
    if (!initWithSpriteFrameName(outlineFrames().nameOf(1, 1))) {
        return false;
    }
    initParam();
    initView();
    schedule([this](float dt) { updateEnemyMove(dt); }, WALK_INTERVAL, MOVE_KEY);
    return true;
}

void PartsGameEnemySprite::initParam() {
    int kind = m_params.kind;
    // The current wave serves as the stage, read once here, so a later wave does not change a bug
    // that already exists.
    m_params = paramsFor(kind, DataManagerGame::sharedDataManager()->getWave());
    setScale(scaleFor(kind));
    if (kind == KIND_NORMAL || kind == KIND_MOTHER || kind == KIND_CHILD || kind == KIND_BOSS) {
        engine::log::debug(LOG_TAG, "HP:%f", m_params.hp);
    } else if (kind == KIND_SHOOT) {
        engine::log::debug(LOG_TAG, "OrangeHP:%f", m_params.hp);
    }
}

void PartsGameEnemySprite::initView() {
    m_colorOverlay = engine::Sprite::createWithSpriteFrameName(overlayFrames().nameOf(1, 1));
    // Without the overlay picture the bug still works, just uncoloured; the later users of
    // m_colorOverlay check for null.
    if (m_colorOverlay == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    m_colorOverlay->setPosition(size.width / 2, size.height / 2);
    m_colorOverlay->setColor(m_params.color);
    addChild(m_colorOverlay, -1);
}

void PartsGameEnemySprite::updateEnemyMove(float dt) {
    moveEnemy(dt);
}

engine::Node* PartsGameEnemySprite::arenaMap() const {
    engine::Node* batch = getParent();
    return batch != nullptr ? batch->getParent() : nullptr;
}

void PartsGameEnemySprite::moveEnemy(float dt) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();

    // A factor of exactly 1 means the bug is not dashing. Each such update has a chance of 1 in
    // 1000 to start a dash, which at 0.03 s per update is about once in 30 s. The dash lasts 1 or
    // 2 s, and a remainder of 5 in the second roll gives a factor of 1.5.
    if (m_dashFactor == 1.0f) {
        if (engine::Random::next() % 1000 == 0) {
            m_dashDuration = static_cast<float>(engine::Random::next() % 2 + 1);
            m_dashFactor = static_cast<float>(engine::Random::next() % 15 + 10) / 10.0f;
            schedule([this](float t) { updateEnemyMove(t); }, DASH_INTERVAL, MOVE_KEY);
        }
    } else {
        m_dashTime += dt;
        if (m_dashTime >= m_dashDuration) {
            m_dashTime = 0;
            m_dashDuration = 0;
            // Must be exactly 1, because the test above compares for equality to tell walking from
            // dashing.
            m_dashFactor = 1.0f;
            schedule([this](float t) { updateEnemyMove(t); }, WALK_INTERVAL, MOVE_KEY);
        }
    }

    // Speeds are counted per 1/60 s: speed 1.6 without a dash and an update of 0.03 s give a step
    // of 2.88 units.
    float stepLength = m_params.speed * m_dashFactor * dt * 60;
    engine::Vec2 position = getPosition();
    engine::Vec2 robot = data->getCharacterPoint();
    engine::Node* map = arenaMap();
    // Directions are unit vectors; a zero-length vector (a bug exactly on the robot, a wall that
    // blocks both components) has no direction and gives no movement for that update.
    engine::Vec2 v;
    switch (m_params.kind) {
    case KIND_ESCAPE: {
        engine::Vec2 away = position - robot;
        if (away.length() <= ESCAPE_RANGE) {
            // Tripling does not make the bug faster, since the move at the end is cut to one
            // stepLength. It makes the leg three times as long, so the bug runs 90 steps before it
            // looks at the robot again. Out of range v stays zero and no new leg is started.
            v = away.normalized() * (stepLength * 3);
        }
        if (map != nullptr) {
            engine::Size arena = map->getContentSize();
            engine::Size size = getContentSize();
            engine::Rect after = Utility::getSpriteRectAfterMove(this, v);
            // If the step would cross an edge, the bug is set half its content size inside, and
            // that component is reversed. The waypoint has to be cleared too, or the walking code
            // below would go on to the old target instead of using the reversed direction.
            if (after.getMinX() < 0) {
                setPositionX(size.width / 2);
                v.x = -v.x;
                m_waypoint = {};
            } else if (after.getMaxX() > arena.width) {
                setPositionX(arena.width - size.width / 2);
                v.x = -v.x;
                m_waypoint = {};
            }
            if (after.getMinY() < 0) {
                setPositionY(size.height / 2);
                v.y = -v.y;
                m_waypoint = {};
            } else if (after.getMaxY() > arena.height) {
                setPositionY(arena.height - size.height / 2);
                v.y = -v.y;
                m_waypoint = {};
            }
            // The edge handling may have moved the bug, and the leg below starts from this copy.
            position = getPosition();
        }
        break;
    }
    case KIND_SHOOT: {
        engine::Vec2 d = robot - position;
        bool inside = false;
        if (map != nullptr) {
            engine::Rect box = Utility::getSpriteRect(this);
            engine::Size arena = map->getContentSize();
            inside = box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= arena.width &&
                     box.getMaxY() <= arena.height;
        }
        if (d.length() <= SHOOT_RANGE && inside) {
            // The check keeps later updates from restarting the delay. Once the shot has fired the
            // key is free again, so a bug that stays in range fires about every 1.8 s.
            if (!isScheduled(SHOT_KEY)) {
                scheduleOnce([this](float t) { longRangeAttack(t); }, SHOT_DELAY, SHOT_KEY);
            }
            setAngleImage(d);
            setDepth();
            // Leaves before any walking, so a firing bug stands still, and a waypoint from an
            // earlier leg stays stored until it walks again.
            return;
        }
        v = d.normalized() * (m_params.speed * dt * 60);
        break;
    }
    default:
        v = (robot - position).normalized() * stepLength;
        break;
    }

    // A zero waypoint means that no leg is under way. During a leg the direction chosen above is
    // ignored, so a bug corrects its aim only when it arrives.
    if (m_waypoint != engine::Vec2{}) {
        v = m_waypoint - position;
        // Called for its side effects: it deals contact damage and may replace m_waypoint with a
        // detour round a block. The returned direction is dropped, and this update still walks
        // along the old line unless the target is less than a step away.
        checkCollision(v, dt);
        if (v.length() < stepLength) {
            setPosition(m_waypoint);
            m_waypoint = {};
        } else {
            setPosition(position + v.normalized() * stepLength);
        }
    } else {
        engine::Vec2 r = checkCollision(v, dt);
        // Here the returned direction decides, and the new leg overwrites any detour the check has
        // set. A free step of 2.88 units gives a leg of 86.4 units, about 30 updates of walking.
        m_waypoint = position + r * LEG_STEPS;
        v = m_waypoint - position;
        if (v.length() < stepLength) {
            setPosition(m_waypoint);
        } else {
            setPosition(position + v.normalized() * stepLength);
        }
    }
    setAngleImage(v);
    setDepth();
}

void PartsGameEnemySprite::setDepth() {
    engine::Director& director = engine::Director::instance();
    float lift = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f;
    float parentHeight = getParent() != nullptr ? getParent()->getContentSize().height : 0.0f;
    // A bug lower on the screen gets a higher z-order and is drawn in front: with a height of 1000
    // and no lift, y = 200 gives 800 and y = 300 gives 700. The fraction is cut off, so neighbours
    // can share a value.
    setLocalZOrder(static_cast<int>(parentHeight + lift - getPositionY()));
}

// Walks the map's children in their order and returns the corrected direction; the first solid
// block or the robot ends the search. An undisturbed step comes back unchanged, while a deflected
// one is a direction at full speed per 1/60 s, not scaled by dt. The time is needed only for the
// damage.
engine::Vec2 PartsGameEnemySprite::checkCollision(engine::Vec2 step, float dt) {
    engine::Node* map = arenaMap();
    if (map == nullptr) {
        return step;
    }
    engine::Vec2 r = step;
    float fullSpeed = m_params.speed * m_dashFactor;
    const engine::Size& size = getContentSize();
    // The bug does not move while it looks around.
    const engine::Rect box = getBoundingBox();
    for (engine::Node* child : map->getChildren()) {
        int tag = child->getTag();
        if (tag == ArenaTags::TAG_BLOCK) {
            auto* block = dynamic_cast<PartsGameObstacleSprite*>(child);
            if (block == nullptr) {
                continue;
            }
            // Only the middle band of the block is solid for a bug, so bugs walk in front of
            // and behind it.
            engine::Rect band = block->getBlockRect();
            // A block rectangle 80 high starting at y = 100 leaves a band from 120 to 160.
            band.origin.y += band.size.height * 0.25f;
            band.size.height *= 0.5f;
            if (!Utility::getSpriteRectAfterMove(this, r).intersectsRect(band)) {
                continue;
            }
            engine::Vec2 robot = DataManagerGame::sharedDataManager()->getCharacterPoint();
            engine::Vec2 position = getPosition();
            // Each component is tried alone to find the one that hits. If the vertical part by
            // itself is free, the sideways part is to blame, and the other way round in the branch
            // below.
            if (!Utility::getSpriteRectAfterMove(this, {0, r.y}).intersectsRect(band)) {
                // Blocked sideways: head for the end of the block, on the robot's side.
                r.x = 0;
                m_waypoint = {position.x < block->getPositionX() ? band.getMinX() - 0.5f * size.width
                                                                 : band.getMaxX() + 0.5f * size.width,
                              position.y >= robot.y ? band.getMinY() - 0.6f * size.height
                                                    : band.getMaxY() + 0.6f * size.height};
            } else if (!Utility::getSpriteRectAfterMove(this, {r.x, 0}).intersectsRect(band)) {
                // Blocked up or down: head past the side of the block towards the robot.
                r.y = 0;
                m_waypoint = {position.x >= robot.x ? band.getMinX() - 0.6f * size.width
                                                    : band.getMaxX() + 0.6f * size.width,
                              position.y < block->getPositionY() ? band.getMinY() - 0.5f * size.height
                                                                 : band.getMaxY() + 0.5f * size.height};
            }
            // Restores full speed, so a bug sliding along a block is not slowed by the component
            // it lost.
            return r.normalized() * fullSpeed;
        }
        if (tag == ArenaTags::TAG_CHARACTER) {
            if (!Utility::getSpriteRectSplit(child, 2).intersectsRect(box)) {
                continue;
            }
            // A unit step away: the next leg backs off 30 units before turning back.
            r = (getPosition() - child->getPosition()).normalized();
            // Power is counted per 1/60 s of contact: power 0.3 over an update of 0.03 s deals
            // 0.54, so the damage rate does not depend on the timer interval.
            enemyAttacksPlayer(m_params.power * dt * 60);
            return r;
        }
        if (tag == ArenaTags::TAG_ENEMY_BATCH) {
            PartsGameEnemyGrid* grid = PartsGameEnemyGrid::find(child);
            if (grid == nullptr) {
                continue;
            }
            // Shared by every bug to avoid an allocation per update. The search replaces its
            // content, and nothing inside the loop searches again, so the list stays valid while
            // it is walked.
            static std::vector<PartsGameEnemySprite*> neighbours;
            grid->findLivingInside(box, neighbours);
            for (PartsGameEnemySprite* other : neighbours) {
                // The search can return the bug itself, whose distance of zero would otherwise
                // count as a bug on the same point.
                if (other == this) {
                    continue;
                }
                engine::Vec2 apart = getPosition() - other->getPosition();
                if (apart == engine::Vec2{}) {
                    // Bugs on the same point (children of one mother) part in random directions.
                    float theta = static_cast<float>(engine::Random::next() % 360) * DEGREES_TO_RADIANS;
                    // Only the direction survives the normalizing below. The factor flattens it
                    // towards the horizontal: 45 degrees becomes about 39.
                    apart = {std::cos(theta), 0.8f * std::sin(theta)};
                }
                r = apart.normalized() * fullSpeed;
                // A coin toss per neighbour: the first one decides with a chance of 1/2, the
                // second with 1/4. If no toss ends the loop, the push from the last neighbour
                // stands and the remaining map children are still checked with it.
                if (engine::Random::next() % 2 == 0) {
                    return r;
                }
            }
        }
    }
    return r;
}

void PartsGameEnemySprite::setAngleImage(engine::Vec2 direction) {
    // Runs 1, 2, 3, 4 and back to 1, one picture per call, which keeps the number in the range
    // WalkingFrames accepts.
    m_animationFrame = m_animationFrame % 4 + 1;
    Facing facing = FACING_BY_SECTOR[angleSector16(Utility::getAngle(direction))];
    // Kept in the member because showDeadPictures needs the last direction walked.
    m_direction = facing.direction;
    setFlippedX(facing.mirrored);
    // A missing picture keeps the one shown, as a frame set by name does.
    if (engine::SpriteFrame* outline = outlineFrames().frameOf(m_direction, m_animationFrame)) {
        setSpriteFrame(outline);
    }
    if (m_colorOverlay != nullptr) {
        m_colorOverlay->setFlippedX(facing.mirrored);
        if (engine::SpriteFrame* overlay = overlayFrames().frameOf(m_direction, m_animationFrame)) {
            m_colorOverlay->setSpriteFrame(overlay);
        }
        // The new outline may have another content size, so the overlay is centred again.
        const engine::Size& size = getContentSize();
        m_colorOverlay->setPosition(size.width / 2, size.height / 2);
    }
}

void PartsGameEnemySprite::longRangeAttack(float) {
    engine::Vec2 robot = DataManagerGame::sharedDataManager()->getCharacterPoint();
    float angle = Utility::getAngle(robot - getPosition());
    // Spreads the aim by a whole number of degrees from -5 to 5. An angle of 358 with an offset of
    // 5 gives 363, which is brought back to 3.
    int offset = static_cast<int>(engine::Random::next() % 11) - 5;
    angle += static_cast<float>(offset);
    if (offset > 0 && angle >= 360) {
        angle -= 360;
    }
    engine::Vec2 velocity = Utility::getPositionDelta({0, 0}, 1.0f, angle) * PEBBLE_SPEED;
    if (delegate != nullptr) {
        // The bug makes no pebble itself; it hands over start, velocity and power. The cast drops
        // the fraction: stage 103 works out at 20.6 and is passed on as 20.
        delegate->enemyLongRangeAttack(getPosition(), velocity, static_cast<int>(m_params.power));
    }
}

void PartsGameEnemySprite::deadEnemy() {
    // Stops walking and contact damage for the rest of the sequence. It also stops setDepth, so
    // the z-order set next is not overwritten by another step.
    unschedule(MOVE_KEY);
    setLocalZOrder(1);
    engine::AudioEngine::instance().playEffect("sound/egg-break1.mp3");

    std::vector<engine::FiniteTimeAction*> steps{
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { showDeadPictures(); }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] {
            engine::AudioEngine::instance().playEffect("sound/zerb_2.mp3");
            if (delegate != nullptr) {
                // Reported before finishDeath runs, so the enemy count read there is taken after
                // the delegate has heard of this death.
                delegate->enemyDead(this);
                delegate->checkItemDrop(getPosition());
            }
        }),
    };
    // Chosen when the death begins, but birthChild is called about 0.9 s later without another
    // null check, so the delegate must stay set until then. A mother without a delegate takes the
    // ordinary ending.
    if (m_params.kind == KIND_MOTHER && delegate != nullptr) {
        // The mother vanishes and her children appear where she died a moment later; the
        // children report the end of the stage, she never does.
        steps.push_back(engine::Hide::create());
        steps.push_back(engine::DelayTime::create(0.3f));
        steps.push_back(engine::CallFunc::create([this] { delegate->birthChild(getPosition()); }));
    } else {
        steps.push_back(engine::CallFunc::create([this] { finishDeath(); }));
    }
    // Has to come last: the callbacks before it capture this bug and read its position.
    steps.push_back(engine::RemoveSelf::create());
    runAction(engine::Sequence::create(steps));
}

void PartsGameEnemySprite::showDeadPictures() {
    // Both death pictures come from the outline's name family: facing 3, the outline shows
    // zerb_mo3_d_0001.png and the overlay zerb_mo3_d_0002.png.
    setSpriteFrame(frameName("zerb_mo%d_d_000%d.png", m_direction, 1));
    if (m_colorOverlay != nullptr) {
        m_colorOverlay->setSpriteFrame(frameName("zerb_mo%d_d_000%d.png", m_direction, 2));
        const engine::Size& size = getContentSize();
        m_colorOverlay->setPosition(size.width / 2, size.height / 2);
    }
}

void PartsGameEnemySprite::finishDeath() {
    // Only a death that finds no enemies left in the count reports the end, so earlier ones pass
    // silently.
    if (DataManagerGame::sharedDataManager()->getEnemyCount() < 1 && delegate != nullptr) {
        delegate->enemyEliminated();
    }
}

void PartsGameEnemySprite::enemyAttacksPlayer(float damage) {
    if (delegate != nullptr) {
        delegate->enemyAttacksPlayer(damage);
    }
}

void PartsGameEnemySprite::setPosition(const engine::Vec2& position) {
    // Must be read before the base class changes it, because the grid finds the entry through the
    // cell of the old position.
    engine::Vec2 from = getPosition();
    Sprite::setPosition(position);
    if (m_gridBatch != nullptr) {
        if (PartsGameEnemyGrid* grid = PartsGameEnemyGrid::find(m_gridBatch)) {
            grid->move(this, from, position);
        }
    }
}

void PartsGameEnemySprite::onEnter() {
    Sprite::onEnter();
    if (getParent() != nullptr && m_gridBatch == nullptr) {
        // Remembers the batch the bug was listed under, so that leaving uses the same key even if
        // the parent has changed. The null check keeps it from being listed twice.
        m_gridBatch = getParent();
        PartsGameEnemyGrid::enter(m_gridBatch, this);
    }
}

void PartsGameEnemySprite::onExit() {
    leaveGrid();
    Sprite::onExit();
}

void PartsGameEnemySprite::leaveGrid() {
    if (m_gridBatch != nullptr) {
        PartsGameEnemyGrid::leave(m_gridBatch, this);
        // Makes a second call harmless, as when the destructor follows onExit.
        m_gridBatch = nullptr;
    }
}
