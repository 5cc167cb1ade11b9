#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/screens/ShownControls.h"

#include <array>
#include <memory>

namespace engine {
class Sprite;
}

/// Small pictures beside the battle's sticks (on their inner sides, so that they fit the shortest
/// screens) and left of the pause button that show how the device in the
/// player's hands works them: W A S D and the arrows with the mouse, or a gamepad's sticks and
/// B button. On a touch screen the sticks speak for themselves and nothing is shown, nor while the
/// sticks cannot be worked (a pop-up, the result). The player may change devices at any time; the
/// pictures follow within a frame.
class PartsGameControlHints : public engine::Node {
public:
    /// What the pictures stand beside, in world points.
    struct Places {
        engine::Vec2 moveStick;
        engine::Vec2 attackStick;
        engine::Vec2 pauseButton;
        /// Half the sticks' and the pause button's widths, so the pictures keep clear of them.
        float stickHalfWidth = 0;
        float pauseHalfWidth = 0;
    };

    /// Autoreleased; nullptr when the pictures are missing from the frame cache (logged).
    static PartsGameControlHints* create(const Places& places);

    ~PartsGameControlHints() override;
    using engine::Node::init;
    bool init(const Places& places);
    ShownControls::Kind getShownKind() const { return m_shown; }
    /// The three pictures: movement, attack, pause.
    const std::array<engine::Sprite*, 3>& getPictures() const { return m_pictures; }

private:
    /// Once a frame: shows the pictures of the device in hand while the sticks can be worked.
    void follow();
    void show(ShownControls::Kind kind, bool sticksInReach);

    std::array<engine::Sprite*, 3> m_pictures{};
    ShownControls::Kind m_shown = ShownControls::Kind::Touch;
    bool m_sticksInReach = false;
    int m_frameHook = -1;
    /// Lives as long as this node, so that the frame hook can tell whether it still does.
    std::shared_ptr<PartsGameControlHints*> m_self;
};
