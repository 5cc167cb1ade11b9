/*
 * Shifts the whole drawn picture along two sine waves whose size falls in a straight line to zero,
 * then puts the offset back to rest.
 */
#include "game/battle/PartsGameScreenShake.h"

#include "engine/core/Director.h"
#include "game/store/GameSettings.h"

#include <cmath>
#include <numbers>

namespace {

/// Swings per second across and up and down; unequal, so the picture does not only run diagonally.
constexpr float ACROSS_HZ = 23;
constexpr float UPDOWN_HZ = 29;

} // namespace

PartsGameScreenShake* PartsGameScreenShake::create() {
    auto* shake = new PartsGameScreenShake();
    return engine::autoreleaseOrDelete(shake, shake->init());
}

bool PartsGameScreenShake::init() {
    if (!Node::init()) {
        return false;
    }
    scheduleUpdate();
    return true;
}

void PartsGameScreenShake::shake(float strength, float seconds) {
    if (!GameSettings::isScreenShakeOn() || seconds <= 0) {
        return;
    }
    // The running shake is judged by what is left of it: strength 12 over 0.4 s with 0.1 s left
    // counts as 3, so a new 4 replaces it.
    float runningStrength = isShaking() ? m_strength * m_secondsLeft / m_seconds : 0;
    if (strength < runningStrength) {
        return;
    }
    m_strength = strength;
    m_seconds = seconds;
    m_secondsLeft = seconds;
    m_elapsed = 0;
}

void PartsGameScreenShake::update(float dt) {
    if (!isShaking()) {
        return;
    }
    m_elapsed += dt;
    m_secondsLeft -= dt;
    if (!isShaking()) {
        // The offset stays set in the director until changed, so the last step must clear it.
        engine::Director::instance().setDrawOffset({0, 0});
        return;
    }
    constexpr float turn = 2 * std::numbers::pi_v<float>;
    float swing = m_strength * m_secondsLeft / m_seconds;
    engine::Director::instance().setDrawOffset({swing * std::sin(turn * ACROSS_HZ * m_elapsed),
                                                swing * std::sin(turn * UPDOWN_HZ * m_elapsed + 1.3f)});
}

void PartsGameScreenShake::onExit() {
    // Ends the shake too, so a later update cannot move the picture again.
    m_secondsLeft = 0;
    engine::Director::instance().setDrawOffset({0, 0});
    Node::onExit();
}
