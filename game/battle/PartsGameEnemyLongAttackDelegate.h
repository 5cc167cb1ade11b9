#pragma once

/// Receives the hit of an enemy's pebble.
class PartsGameEnemyLongAttackDelegate {
public:
    /// The robot was hit by a pebble of this power.
    virtual void enemyAttacksPlayer(float damage) = 0;

protected:
    ~PartsGameEnemyLongAttackDelegate() = default;
};
