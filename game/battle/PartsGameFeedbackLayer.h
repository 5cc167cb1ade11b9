#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Label;
}

class PartsGameDamageVignette;
class PartsGameEnemyArrows;
class PartsGameRockSprite;
class PartsGameScreenShake;

/// What the battle shows on top of the arena to tell the player what happened: the red edges of a
/// hit and of low health, a light shake for big blasts, arrows to the bugs out of view, coins
/// flying to the counter and the "GAME OVER" moment before the result. It only reads the battle;
/// it changes none of its numbers or timings and draws nothing from the game's random source.
class PartsGameFeedbackLayer : public engine::Node {
public:
    /// `arena` is the arena map (not owned; it lives in the same scene). Autoreleased; nullptr
    /// when a picture it needs is missing.
    static PartsGameFeedbackLayer* create(engine::Node* arena);

    using engine::Node::init;
    bool init(engine::Node* arena);

    /// The robot lost health.
    void robotHit();
    /// A bomb went off.
    void bombFired();
    /// Coins picked up by the robot fly to `counter` (the coin label) in `pieces` coins.
    void coinsPicked(int pieces, engine::Node* counter);
    /// The robot fell: the warning ends and "GAME OVER" is shown until just before the result.
    void robotFell();

    /// Follows the robot's health for the warning, and the rolling rocks of the highest charge,
    /// whose break shakes the screen.
    void update(float dt) override;

    PartsGameDamageVignette* getVignette() const { return m_vignette; }
    PartsGameEnemyArrows* getArrows() const { return m_arrows; }
    PartsGameScreenShake* getShake() const { return m_shake; }
    /// The "GAME OVER" caption, or nullptr before the robot fell.
    engine::Label* getGameOverCaption() const { return m_gameOver; }

private:
    /// Where the robot is drawn, in this layer's space; the screen's centre once it is gone.
    engine::Vec2 robotOnScreen() const;
    /// Shakes for each watched rock that has broken (left the arena) and starts watching the
    /// fully charged rocks launched since.
    void watchRocks();

    engine::Node* m_arena = nullptr;
    PartsGameDamageVignette* m_vignette = nullptr;
    PartsGameEnemyArrows* m_arrows = nullptr;
    PartsGameScreenShake* m_shake = nullptr;
    engine::Label* m_gameOver = nullptr;
    bool m_robotFell = false;
    /// Launched rocks of the highest charge that are still rolling.
    std::vector<engine::RefPtr<PartsGameRockSprite>> m_fullRocks;
};
