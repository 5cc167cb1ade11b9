#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// The red glow at the screen's edges that tells the player the robot is hurt: a short flash on
/// every hit, and a slow pulse while health is below a quarter. Each is the one picture
/// "damage_vignette.png" stretched over the visible area (clear in the middle), so the whole
/// effect costs two sprites.
class PartsGameDamageVignette : public engine::Node {
public:
    /// Below this share of the maximum health the warning pulses.
    static constexpr float WARNING_BELOW = 0.25f;

    /// Autoreleased; nullptr when the picture is missing.
    static PartsGameDamageVignette* create();

    bool init() override;
    /// Lights the edges at once; they fade within a third of a second unless hit again.
    void flash();
    /// Starts or stops the warning pulse for health / maximum health.
    void showHealth(float healthShare);
    /// Ends the warning for good (the robot is gone).
    void stopWarning();
    bool isWarning() const { return m_warning; }

    engine::Sprite* getFlashPicture() const { return m_flash; }
    engine::Sprite* getWarningPicture() const { return m_warningPicture; }

private:
    engine::Sprite* m_flash = nullptr;
    engine::Sprite* m_warningPicture = nullptr;
    bool m_warning = false;
};
