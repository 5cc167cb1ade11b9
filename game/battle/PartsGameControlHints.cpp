#include "game/battle/PartsGameControlHints.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* UPDATE_TIMER = "followDevice";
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
    // Above each stick, and below the pause button.
    m_pictures[0]->setAnchorPoint({0.5f, 0});
    m_pictures[0]->setPosition(places.moveStick + engine::Vec2{0, places.stickHalfHeight + GAP});
    m_pictures[1]->setAnchorPoint({0.5f, 0});
    m_pictures[1]->setPosition(places.attackStick + engine::Vec2{0, places.stickHalfHeight + GAP});
    m_pictures[2]->setAnchorPoint({0.5f, 1});
    m_pictures[2]->setPosition(places.pauseButton - engine::Vec2{0, places.pauseHalfHeight + GAP});

    m_shown = ShownControls::current();
    show(m_shown);
    schedule(
        [this](float) {
            if (ShownControls::current() != m_shown) {
                m_shown = ShownControls::current();
                show(m_shown);
            }
        },
        0, UPDATE_TIMER);
    return true;
}

void PartsGameControlHints::show(ShownControls::Kind kind) {
    bool visible = kind != ShownControls::Kind::Touch;
    const Frames& frames = kind == ShownControls::Kind::Pad ? PAD_FRAMES : KEY_FRAMES;
    const char* names[] = {frames.move, frames.attack, frames.pause};
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        m_pictures[i]->setVisible(visible);
        if (visible) {
            m_pictures[i]->setSpriteFrame(names[i]);
        }
    }
}
