#pragma once

/// Receives the pick-up of an item lying in the arena.
class PartsGameItemSpriteDelegate {
public:
    /// The robot picked up an item of `type`.
    virtual void getItem(int type) = 0;

protected:
    ~PartsGameItemSpriteDelegate() = default;
};
