#pragma once

#include "engine/scene/Node.h"

/// A light shake of the whole picture, for a bomb and for a fully charged rock breaking. Only the
/// picture moves (engine::Director::setDrawOffset): every node stays where it is, so the battle,
/// its numbers and its touches are untouched. Nothing is random: the picture swings on two fixed
/// frequencies and the swing dies out. Shakes nothing while the player has turned shaking off
/// (GameSettings::isScreenShakeOn).
class PartsGameScreenShake : public engine::Node {
public:
    /// Autoreleased; it runs once added to the scene.
    static PartsGameScreenShake* create();

    bool init() override;
    /// Swings by up to `strength` points, dying out over `seconds`; a stronger swing still
    /// running is not cut short.
    void shake(float strength, float seconds);
    bool isShaking() const { return m_secondsLeft > 0; }

    void update(float dt) override;
    /// The picture comes to rest when the shake leaves the screen.
    void onExit() override;

private:
    float m_strength = 0;
    float m_seconds = 0;
    float m_secondsLeft = 0;
    float m_elapsed = 0;
};
