/*
 * Tints the visible screen area with two stretched copies of one picture, one flashing for a hit
 * and one pulsing while health is low. Both start transparent and differ only in tint and in the
 * actions run on them. Because each has its own opacity, a hit can flash without disturbing a
 * running warning. The warning changes only when health crosses the threshold, which m_warning
 * remembers between calls.
 */
#include "game/battle/PartsGameDamageVignette.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* PICTURE = "damage_vignette.png";
constexpr uint8_t FLASH_OPACITY = 210;
constexpr float FLASH_FADE_SECONDS = 0.3f;
/// The warning swings between these opacities, half a second each way.
constexpr uint8_t WARNING_LOW = 40;
constexpr uint8_t WARNING_HIGH = 150;
constexpr float WARNING_HALF_SECONDS = 0.5f;
/// The warning is a darker red than a hit.
constexpr engine::Color3B WARNING_TINT{200, 40, 60};
constexpr int TAG_PULSE = 1;

/// The picture stretched over the visible area, fully transparent.
engine::Sprite* overVisibleArea() {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(PICTURE);
    if (picture == nullptr) {
        return nullptr;
    }
    engine::Director& director = engine::Director::instance();
    engine::Size visible = director.getVisibleSize();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size size = picture->getContentSize();
    picture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // Each axis is scaled on its own, so the picture fills the area whatever its proportions: 512
    // wide over a visible width of 1024 gives a scale of 2.
    picture->setScaleX(visible.width / size.width);
    picture->setScaleY(visible.height / size.height);
    picture->setOpacity(0);
    return picture;
}

} // namespace

PartsGameDamageVignette* PartsGameDamageVignette::create() {
    auto* vignette = new PartsGameDamageVignette();
    return engine::autoreleaseOrDelete(vignette, vignette->init());
}

bool PartsGameDamageVignette::init() {
    if (!Node::init()) {
        return false;
    }
    m_warningPicture = overVisibleArea();
    m_flash = overVisibleArea();
    // Checked before either picture is used, since both come from the same frame and flash and
    // showHealth use them without a null check.
    if (m_flash == nullptr || m_warningPicture == nullptr) {
        return false;
    }
    m_warningPicture->setColor(WARNING_TINT);
    addChild(m_warningPicture);
    addChild(m_flash);
    return true;
}

void PartsGameDamageVignette::flash() {
    // A hit during an earlier fade starts again at full strength; the old fade would otherwise
    // keep lowering the opacity alongside the new one.
    m_flash->stopAllActions();
    m_flash->setOpacity(FLASH_OPACITY);
    m_flash->runAction(engine::FadeOut::create(FLASH_FADE_SECONDS));
}

void PartsGameDamageVignette::showHealth(float healthShare) {
    bool low = healthShare < WARNING_BELOW;
    // Repeated calls with health on the same side of the threshold leave the pulse running
    // undisturbed instead of restarting it.
    if (low == m_warning) {
        return;
    }
    m_warning = low;
    // The pulse never ends by itself, so it must be stopped before the fade-out can take over the
    // opacity.
    m_warningPicture->stopAllActions();
    if (low) {
        engine::Action* pulse = engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(WARNING_HALF_SECONDS, WARNING_HIGH),
                                      engine::FadeTo::create(WARNING_HALF_SECONDS, WARNING_LOW)}));
        pulse->setTag(TAG_PULSE);
        m_warningPicture->runAction(pulse);
    } else {
        m_warningPicture->runAction(engine::FadeOut::create(WARNING_HALF_SECONDS));
    }
}

void PartsGameDamageVignette::stopWarning() {
    // Takes the same path as recovered health, so it does nothing when no warning is running. A
    // later showHealth with a low share starts the warning again.
    showHealth(1);
}
