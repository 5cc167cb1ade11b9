/*
 * Turns the stick angles of the battle state into the robot's picture, once per frame. Creation
 * reads the purchase flag, sets the first standing frame, hangs the recast bar under the robot and
 * schedules the update. From then on each update picks one angle, looks it up in the sector table
 * and builds a frame name from the result. The sprite reads the shared battle data and writes
 * nothing back to it.
 */
#include "game/battle/PartsGameCharacterSprite.h"

#include "engine/base/Log.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/DataManagerGame.h"
#include "game/store/SaveKeys.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr float ROBOT_SCALE = 0.7f;
// The bar is a child of the robot, so both scales multiply: 0.7 × 0.3 draws it at 0.21 of its
// picture size.
constexpr float RECAST_BAR_SCALE = 0.3f;
constexpr const char* RECAST_BAR_FRAME = "exp_bar_1.png";

/// One sector of the direction table: [lower, upper) in degrees.
struct Sector {
    // The lower bound belongs to the sector and the upper does not, so 281.25 gives frame 2, not
    // frame 1. Neighbouring rows must share a bound, or angles between them would match no row.
    float lower;
    float upper;
    PartsGameCharacterSprite::Facing facing;
};

/// The left half of the circle reuses the pictures of the right half, mirrored. "Right" is split
/// in two rows because it wraps around 0.
constexpr std::array<Sector, 17> SECTORS{{
    {258.75f, 281.25f, {1, false}}, // down
    {281.25f, 303.75f, {2, false}},
    {303.75f, 326.25f, {3, false}}, // down-right
    {326.25f, 348.75f, {4, false}},
    {348.75f, 360.0f, {5, false}}, // right
    {0.0f, 11.25f, {5, false}},
    {11.25f, 33.75f, {6, false}},
    {33.75f, 56.25f, {7, false}}, // up-right
    {56.25f, 78.75f, {8, false}},
    {78.75f, 101.25f, {9, false}}, // up
    {101.25f, 123.75f, {8, true}},
    {123.75f, 146.25f, {7, true}}, // up-left
    {146.25f, 168.75f, {6, true}},
    {168.75f, 191.25f, {5, true}}, // left
    {191.25f, 213.75f, {4, true}},
    {213.75f, 236.25f, {3, true}}, // down-left
    {236.25f, 258.75f, {2, true}},
}};

} // namespace

PartsGameCharacterSprite* PartsGameCharacterSprite::create() {
    auto* robot = new PartsGameCharacterSprite();
    return engine::autoreleaseOrDelete(robot, robot->init());
}

PartsGameCharacterSprite::Facing PartsGameCharacterSprite::facingForAngle(float angle) {
    // The negated test also lets NaN in, because both comparisons are false for it.
    if (!(angle >= 0.0f && angle < 360.0f)) {
        // fmod keeps the sign of its input, so the result lies between -360 and 360 and one
        // addition is enough: -90 becomes 270 (frame 1), 450 becomes 90 (frame 9).
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f) {
            angle += 360.0f;
        }
        // NaN, and the rounding of a tiny negative angle up to exactly 360, face right.
        if (!(angle >= 0.0f && angle < 360.0f)) {
            angle = 0.0f;
        }
    }
    for (const Sector& sector : SECTORS) {
        if (angle >= sector.lower && angle < sector.upper) {
            return sector.facing;
        }
    }
    return {5, false};
}

bool PartsGameCharacterSprite::init() {
    // Must come before the first frameName call, which uses m_red to choose between the normal and
    // the red pictures.
    m_red = SaveKeys::limiterRelease1Bought.read() == 1;
    if (!initWithSpriteFrameName(frameName(false, 1))) {
        engine::log::error("battle", "robot frame %s is missing", frameName(false, 1).c_str());
        return false;
    }
    setScale(ROBOT_SCALE);
    initRecastBar();
    scheduleUpdate();
    return true;
}

void PartsGameCharacterSprite::initRecastBar() {
    m_recastBar = engine::LoadingBar::create(RECAST_BAR_FRAME, engine::TextureSource::Frame, 0);
    m_recastBar->setScale(RECAST_BAR_SCALE);
    addChild(m_recastBar);
    // The empty track: the same picture in black, behind the fill.
    if (engine::Sprite* track = engine::Sprite::createWithSpriteFrameName(RECAST_BAR_FRAME)) {
        track->setColor(engine::Color3B::BLACK);
        const engine::Size& barSize = m_recastBar->getContentSize();
        track->setPosition(barSize.width / 2, barSize.height / 2);
        m_recastBar->addChild(track, -1);
    }
}

std::string PartsGameCharacterSprite::frameName(bool attack, int frame) const {
    char name[32];
    // The longest name, such as "robo_a_red_0003.png", has 19 characters and fits the buffer with
    // its terminator.
    std::snprintf(name, sizeof(name), "robo_%s%s_000%d.png", attack ? "a" : "n", m_red ? "_red" : "", frame);
    return name;
}

void PartsGameCharacterSprite::update(float) {
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    bool attack = false;
    float angle = data->getAngleLeft();
    // A held attack stick wins over a held movement stick, so the robot can walk one way and face
    // another. With neither held, the stick used last keeps the direction; the starting values
    // (270 and last tapped 1) make the robot face down.
    if (data->getIsTappedRight()) {
        attack = data->getRockRecastTimeCount() <= 0;
        angle = data->getAngleRight();
    } else if (data->getIsTappedLeft()) {
        angle = data->getAngleLeft();
    } else if (data->getLastTapped() == 2) {
        angle = data->getAngleRight();
    }
    Facing facing = facingForAngle(angle);
    setFlippedX(facing.mirrored);
    setSpriteFrame(frameName(attack, facing.frame));
    if (m_recastBar != nullptr) {
        // Done after the frame change, so that the width is that of the picture now shown.
        m_recastBar->setPosition(getContentSize().width / 2, 0);
    }
}

engine::LoadingBar* PartsGameCharacterSprite::getRecastBar() {
    return m_recastBar;
}

// Replaces the pointer only; the child list is untouched, so the old bar is not removed and the
// new one is not added here.
void PartsGameCharacterSprite::setRecastBar(engine::LoadingBar* bar) {
    m_recastBar = bar;
}
