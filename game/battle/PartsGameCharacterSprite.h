#pragma once

#include "engine/scene/Sprite.h"

namespace engine {
class LoadingBar;
}

/// The player's robot in the arena. Every frame it faces one of sixteen directions, chosen from
/// the stick angles of the battle state, and shows the attack pose while the attack stick is held
/// and a rock is ready. It carries the small recast bar at its feet. Players who bought the first
/// limiter release get the red robot.
class PartsGameCharacterSprite : public engine::Sprite {
public:
    /// Which picture shows a direction: frame 1 (down) to 9 (up) of the right half of the circle,
    /// mirrored for the left half.
    struct Facing {
        int frame;
        bool mirrored;
        bool operator==(const Facing&) const = default;
    };

    /// nullptr when the first standing frame is not in the frame cache.
    static PartsGameCharacterSprite* create();

    /// The picture for an angle in degrees (0 right, counter-clockwise); angles outside
    /// [0, 360) are taken modulo 360.
    static Facing facingForAngle(float angle);

    /// Chooses pose and direction from the battle state and keeps the recast bar at the feet.
    void update(float dt) override;
    bool init() override;
    virtual engine::LoadingBar* getRecastBar();
    virtual void setRecastBar(engine::LoadingBar* bar);

    bool isRed() const { return m_red; }

private:
    /// "robo_n_000%d.png" and its red and attack variants, for frame 1 to 9.
    std::string frameName(bool attack, int frame) const;
    void initRecastBar();

    engine::LoadingBar* m_recastBar = nullptr;
    bool m_red = false;
};
