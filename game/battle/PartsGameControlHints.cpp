#include "game/battle/PartsGameControlHints.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/VirtualSticks.h"
#include "engine/scene/Sprite.h"

namespace {

/// Half see-through, so that the arena under them stays readable.
constexpr uint8_t OPACITY = 210;
constexpr float GAP = 10;

struct Frames {
    const char* move;
    const char* attack;
    const char* pause;
};

constexpr Frames KEY_FRAMES{"hint_keys_move.png", "hint_keys_attack.png", "hint_keys_pause.png"};
constexpr Frames PAD_FRAMES{"hint_pad_move.png", "hint_pad_attack.png", "hint_pad_pause.png"};

} // namespace

PartsGameControlHints* PartsGameControlHints::create(const Places& places) {
    auto* hints = new PartsGameControlHints();
    return engine::autoreleaseOrDelete(hints, hints->init(places));
}

bool PartsGameControlHints::init(const Places& places) {
    if (!Node::init()) {
        return false;
    }
    for (engine::Sprite*& picture : m_pictures) {
        picture = engine::Sprite::createWithSpriteFrameName(KEY_FRAMES.move);
        if (picture == nullptr) {
            engine::log::warn("battle", "control hints are missing from the battle sheet; none are shown");
            return false;
        }
        picture->setOpacity(OPACITY);
        addChild(picture);
    }
    // Towards the middle of the screen from each stick, and left of the pause button.
    m_pictures[0]->setAnchorPoint({0, 0.5f});
    m_pictures[0]->setPosition(places.moveStick + engine::Vec2{places.stickHalfWidth + GAP, 0});
    m_pictures[1]->setAnchorPoint({1, 0.5f});
    m_pictures[1]->setPosition(places.attackStick - engine::Vec2{places.stickHalfWidth + GAP, 0});
    m_pictures[2]->setAnchorPoint({1, 0.5f});
    m_pictures[2]->setPosition(places.pauseButton - engine::Vec2{places.pauseHalfWidth + GAP, 0});

    show(m_shown, m_sticksInReach);
    follow();
    // Every frame, also while the battle is paused, so that the pictures leave with the pause.
    // The frame's hooks may still run once after this node has gone, so the hook asks first.
    m_self = std::make_shared<PartsGameControlHints*>(this);
    m_frameHook = engine::Director::instance().addFrameHook([self = std::weak_ptr(m_self)] {
        if (std::shared_ptr<PartsGameControlHints*> hints = self.lock()) {
            (*hints)->follow();
        }
    });
    return true;
}

PartsGameControlHints::~PartsGameControlHints() {
    if (m_frameHook >= 0) {
        engine::Director::instance().removeFrameHook(m_frameHook);
    }
}

void PartsGameControlHints::follow() {
    // Under a pop-up or the result the keys and the pad work menus, not the sticks.
    bool sticksInReach = engine::VirtualSticks::instance().hasTouchableStick();
    ShownControls::Kind kind = ShownControls::current();
    if (kind != m_shown || sticksInReach != m_sticksInReach) {
        m_shown = kind;
        m_sticksInReach = sticksInReach;
        show(kind, sticksInReach);
    }
}

void PartsGameControlHints::show(ShownControls::Kind kind, bool sticksInReach) {
    bool visible = kind != ShownControls::Kind::Touch && sticksInReach;
    const Frames& frames = kind == ShownControls::Kind::Pad ? PAD_FRAMES : KEY_FRAMES;
    const char* names[] = {frames.move, frames.attack, frames.pause};
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        m_pictures[i]->setVisible(visible);
        if (visible) {
            m_pictures[i]->setSpriteFrame(names[i]);
        }
    }
}
