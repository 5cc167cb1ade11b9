#pragma once

class PartsGameControllerSprite;

/// Receives the reports of an on-screen stick. The stick passes itself; its tag tells which one
/// it is (0 movement, 1 attack).
class PartsGameControllerSpriteDelegate {
public:
    /// The stick is held: called when its touch begins and then once every frame until it ends.
    virtual void touching(PartsGameControllerSprite* stick, float angle) = 0;
    /// The stick's touch ended (or was cancelled); `angle` is that of the release point.
    virtual void touchEnd(PartsGameControllerSprite* stick, float angle) = 0;

protected:
    ~PartsGameControllerSpriteDelegate() = default;
};
