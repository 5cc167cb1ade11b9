#pragma once

/// Told when the player has confirmed a level-up allocation and the level-up layer is closing.
class PartsGameLevelUpLayerDelegate {
public:
    virtual void completePowerUp() = 0;

protected:
    ~PartsGameLevelUpLayerDelegate() = default;
};
