// The battle scene's bookkeeping of hits and kills: damage to the robot, kills with combo,
// score and experience, the level-up, and the robot's death.

#include "game/battle/ArenaTags.h"
#include "game/battle/SceneGame.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Rumble.h"
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/NativeLauncher.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/PartsGameFeedbackLayer.h"
#include "game/growth/PartsGameLevelUpLayer.h"
#include "game/store/SaveKeys.h"
#include "game/store/SoundEffect.h"
#include "game/store/UserDefaults.h"
#include "game/store/Utility.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr const char* LOG_TAG = "scoring";
constexpr const char* COMBO_TIMER = "updateComboTime";
constexpr int TAG_HIT_FLASH = 3;
/// The gamepad's jolt when the robot is hit.
constexpr float HIT_RUMBLE_STRENGTH = 0.6f;
constexpr float HIT_RUMBLE_SECONDS = 0.12f;
constexpr int TAG_COMBO_COUNT = 1;
constexpr int TAG_COMBO_MULTIPLIER = 2;
/// The death sequence on the scene; a second death while it runs starts no second one.
constexpr int TAG_DEATH_SEQUENCE = 9001;
/// A kill keeps the combo going for this long (the clock runs to 0.5 s, then the display fades).
constexpr float COMBO_SECONDS = 2.0f;
constexpr float COMBO_FADE_SECONDS = 0.5f;
constexpr const char* FLOATING_TEXT_FONT = "HiraKakuProN-W6";
/// The points of a kill are lettered like the HUD: white with the pictures' dark outline, so they
/// stay readable on the grass and over each other.
constexpr engine::Color4B FLOATING_TEXT_OUTLINE{42, 31, 51, 255};
constexpr int FLOATING_TEXT_OUTLINE_WIDTH = 3;
/// The combo count pops to this size and settles back at its resting size, which leaves room
/// for the badge above it and the multiplier below it.
constexpr float COMBO_POP_SCALE = 2.5f;
constexpr float COMBO_REST_SCALE = 1.4f;
/// Room the popped count keeps from the sides of the screen and from the attack stick, for its
/// letters' outline.
constexpr float COMBO_EDGE_MARGIN = 16;

/// 1, or the share of its sizes the combo count is drawn at so that even popped it stays inside
/// the room the display has on the screen, from `left` to `right`: a count of many digits is
/// narrowed, a short one keeps its size.
float comboCountFit(const engine::Label& count, float left, float right) {
    const engine::Node* parent = count.getParent();
    if (parent == nullptr || count.getContentSize().width <= 0) {
        return 1;
    }
    const engine::Vec2 centre = parent->convertToWorldSpace(count.getPosition());
    const float parentScale = parent->convertToWorldSpace({1, 0}).x - parent->convertToWorldSpace({0, 0}).x;
    const float halfRoom = std::min(right - centre.x, centre.x - left);
    const float poppedHalfWidth = 0.5f * count.getContentSize().width * COMBO_POP_SCALE * parentScale;
    if (halfRoom <= 0 || poppedHalfWidth <= 0) {
        return 1;
    }
    return std::min(1.0f, halfRoom / poppedHalfWidth);
}

/// The box of the combo display's pieces in its own points, with the count at its resting size or,
/// `popped`, grown downwards from its top as it is at the height of its pop.
engine::Rect comboDisplayBox(engine::Node& display, bool popped) {
    std::optional<engine::Rect> box;
    for (const engine::Node* piece : display.getChildren()) {
        engine::Rect pieceBox = piece->getBoundingBox();
        if (popped && piece->getTag() == TAG_COMBO_COUNT) {
            const engine::Size grown{pieceBox.size.width * COMBO_POP_SCALE / COMBO_REST_SCALE,
                                     pieceBox.size.height * COMBO_POP_SCALE / COMBO_REST_SCALE};
            pieceBox = {pieceBox.getMidX() - grown.width / 2, pieceBox.getMaxY() - grown.height, grown.width,
                        grown.height};
        }
        box = box ? box->unionWith(pieceBox) : pieceBox;
    }
    return box.value_or(engine::Rect{});
}

/// A one-shot particle effect at `position` in `parent`, gone once it has finished.
engine::ParticleSystem* addEffect(engine::Node* parent, const char* file, engine::Vec2 position, float scale,
                                  int z) {
    // A missing parent or effect file just means no effect, so callers may pass a node that does
    // not exist, and only those that use the result need to test it.
    if (parent == nullptr) {
        return nullptr;
    }
    engine::ParticleSystem* effect = engine::ParticleSystem::create(file);
    if (effect == nullptr) {
        return nullptr;
    }
    effect->setPosition(position);
    effect->setScale(scale);
    effect->setAutoRemoveOnFinish(true);
    parent->addChild(effect, z);
    return effect;
}

/// Pauses the battle and lays the level-up layer over it.
void openLevelUpLayer(SceneGame* scene) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    PartsGameLevelUpLayer* layer = PartsGameLevelUpLayer::create();
    if (layer == nullptr) {
        // Without the layer nothing would ever resume the battle.
        engine::log::error(LOG_TAG, "the level-up layer could not be opened; the battle goes on");
        // enemyDead has set state 4, in which hits and bombs are ignored; state 1 lets them work
        // again. The level already gained stays saved.
        data->setGameState(1);
        return;
    }
    engine::Director::instance().pause();
    layer->delegate = scene;
    scene->addChild(layer, SceneGame::Z_LEVEL_UP_LAYER, SceneGame::TAG_LEVEL_UP_LAYER);
    NativeLauncher::showBanner();
    // The scene's actions stand still while the engine is paused, so the banner fades once the
    // layer has been closed.
    scene->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), engine::CallFunc::create([scene] {
             // Looked up when the action runs, because the banner may never have been created.
             if (engine::Node* banner = scene->getChildByTag(SceneGame::TAG_LEVEL_UP_BANNER)) {
                 banner->runAction(
                     engine::Sequence::create({engine::FadeOut::create(1), engine::RemoveSelf::create()}));
             }
         })}));
}

} // namespace

void SceneGame::enemyAttacksPlayer(float damage) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getGameState() != 1) {
        return;
    }
    if (m_character != nullptr && m_character->getActionByTag(TAG_HIT_FLASH) == nullptr) {
        // The flash colour is set at once and cleared by the action 0.01 s later: set from the
        // action, both changes would fall into one frame and the flash would never be drawn.
        m_character->setColor(SaveKeys::limiterRelease1Bought.read() == 1 ? engine::Color3B{0, 0, 255}
                                                                          : engine::Color3B{255, 0, 0});
        PartsGameCharacterSprite* robot = m_character;
        engine::Action* flash = engine::Sequence::create(
            {engine::DelayTime::create(0.01f),
             engine::CallFunc::create([robot] { robot->setColor(engine::Color3B::WHITE); })});
        flash->setTag(TAG_HIT_FLASH);
        m_character->runAction(flash);
    }
    if (m_feedback != nullptr && damage > 0) {
        m_feedback->robotHit();
    }
    // A gamepad that can shake gives the hit a short jolt.
    engine::Rumble::play(HIT_RUMBLE_STRENGTH, HIT_RUMBLE_SECONDS);
    float factor = SaveKeys::halfDamageBought.read() == 1 ? 0.5f : 1.0f;
    data->setCharacterHP(data->getCharacterHP() - damage * factor);
    if (data->getCharacterHP() < 0) {
        if (data->getReviveFlug()) {
            data->setCharacterHP(data->getCharacterMaxHP());
            data->setReviveFlug(false);
        } else {
            data->setCharacterHP(0);
            data->setGameState(2);
            characterDead();
        }
    }
    if (m_hpBar != nullptr) {
        m_hpBar->setPercent(data->getCharacterHP() / data->getCharacterMaxHP() * 100);
    }
}

void SceneGame::enemyDead(engine::Node* node) {
    auto* enemy = dynamic_cast<PartsGameEnemySprite*>(node);
    if (enemy == nullptr) {
        return;
    }
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    addEffect(m_deadEffectBatch, "effect/zerb_dead.plist", enemy->getPosition(), enemy->getScale() * 2,
              enemy->getLocalZOrder());

    data->setEnemyCount(data->getEnemyCount() - 1);
    data->setKillCount(data->getKillCount() + 1);
    data->setComboTime(COMBO_SECONDS);
    data->setComboCount(data->getComboCount() + 1);
    if (data->getComboCount() > m_maxCombo) {
        m_maxCombo = data->getComboCount();
    }
    if (m_enemyCountLabel != nullptr) {
        m_enemyCountLabel->setString(Utility::putComma(data->getEnemyCount()));
    }

    float multiplier = static_cast<float>(data->getComboCount() - 1) / 10 + 1;
    if (m_comboDisplay != nullptr) {
        if (auto* count = dynamic_cast<engine::Label*>(m_comboDisplay->getChildByTag(TAG_COMBO_COUNT))) {
            count->setString(engine::format("{}", data->getComboCount()));
            const float fit = comboCountFit(*count, m_comboRoom.left, m_comboRoom.right);
            count->runAction(
                engine::Sequence::create({engine::ScaleTo::create(0.1f, COMBO_POP_SCALE * fit),
                                          engine::ScaleTo::create(0.1f, COMBO_REST_SCALE * fit)}));
        }
        if (auto* label = dynamic_cast<engine::Label*>(m_comboDisplay->getChildByTag(TAG_COMBO_MULTIPLIER))) {
            label->setString(engine::format("Score x{:.1f}", static_cast<double>(multiplier)));
        }
        m_comboDisplay->setOpacity(255);
    }
    if (!isScheduled(COMBO_TIMER)) {
        if (m_comboDisplay != nullptr) {
            m_comboDisplay->stopAllActions();
        }
        schedule([this](float dt) { updateComboTime(dt); }, 0, COMBO_TIMER);
    }

    const PartsGameEnemySprite::params parameters = enemy->getParams();
    float gain = static_cast<float>(parameters.score) * multiplier;
    data->setScoreCount(static_cast<int>(gain + static_cast<float>(data->getScoreCount())));
    if (m_scoreLabel != nullptr) {
        m_scoreLabel->setString(Utility::putComma(data->getScoreCount()));
    }

    if (m_map != nullptr) {
        engine::SystemLabel* text = engine::SystemLabel::create(
            engine::format("+{:.0f}pt", static_cast<double>(gain)), FLOATING_TEXT_FONT, 25);
        text->enableOutline(FLOATING_TEXT_OUTLINE, FLOATING_TEXT_OUTLINE_WIDTH);
        text->setPosition(enemy->getPositionX(), enemy->getPositionY() + enemy->getContentSize().height / 2);
        m_map->addChild(text, enemy->getLocalZOrder() + 2);
        text->runAction(engine::Spawn::create(
            {engine::Sequence::create({engine::MoveBy::create(1, {0, 50}), engine::RemoveSelf::create()}),
             engine::FadeOut::create(1.2f)}));
    }

    int level = SaveKeys::playerLevel.read();
    const engine::ValueMap table = data->getExpVec();
    if (level >= static_cast<int>(table.size()) - 1) {
        return;
    }
    // The kill's experience and the level-up it may bring are saved together.
    UserDefaults::Batch experienceAndLevel;
    SaveKeys::experience.add(parameters.score);
    const engine::Value& entry = engine::valueAt(table, engine::format("level{}", level));
    int need = engine::valueAt(entry.asValueMap(), "next").asInt();
    if (need <= 0) {
        engine::log::error(LOG_TAG, "data/experience.plist: level%d has no positive \"next\"; no level-up",
                           level);
    } else if (SaveKeys::experience.read() > need && getChildByTag(TAG_LEVEL_UP_LAYER) == nullptr) {
        data->setGameState(4);
        SaveKeys::experience.write(SaveKeys::experience.read() - need);
        int newLevel = level + 1;
        SaveKeys::playerLevel.write(newLevel);
        SaveKeys::unspentStatusPoints.add(newLevel == 100 ? 6 : 5);

        SoundEffect::play("sound/lvup.mp3");
        engine::Director& director = engine::Director::instance();
        engine::Size win = director.getWinSize();
        engine::Size visible = director.getVisibleSize();
        if (engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("lvup.png")) {
            banner->setPosition(win.width * 0.5f,
                                visible.height * 0.8f + (win.height - visible.height) * 0.5f);
            addChild(banner, 0, TAG_LEVEL_UP_BANNER);
        }
        if (m_character != nullptr) {
            engine::Vec2 centre{m_character->getContentSize().width / 2,
                                m_character->getContentSize().height / 2};
            if (engine::ParticleSystem* sparkle =
                    addEffect(m_character, "effect/coinget.plist", centre, m_character->getScale() * 6, 0)) {
                sparkle->setDuration(1.5f);
            }
        }
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(1), engine::CallFunc::create([this] { openLevelUpLayer(this); })}));
    }
    reloadExpBar();
}

void SceneGame::placeComboDisplay(const std::optional<engine::Rect>& attackStick,
                                  const std::vector<engine::Rect>& buttons) {
    const engine::Director& director = engine::Director::instance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size visibleSize = director.getVisibleSize();
    m_comboRoom = {origin.x + COMBO_EDGE_MARGIN, origin.x + visibleSize.width - COMBO_EDGE_MARGIN};
    if (m_comboDisplay == nullptr || m_comboDisplay->getParent() == nullptr || !attackStick) {
        return;
    }
    const engine::AffineTransform toWorld = m_comboDisplay->getNodeToWorldTransform();
    const engine::Rect resting = toWorld.applyToRect(comboDisplayBox(*m_comboDisplay, false));
    const bool covered = resting.intersectsRect(*attackStick) ||
                         std::any_of(buttons.begin(), buttons.end(), [&](const engine::Rect& button) {
                             return resting.intersectsRect(button);
                         });
    if (!covered) {
        return;
    }
    // Beside the stick, level with it, the count keeps as much room to pop into as it has over it.
    const float centreX = m_comboDisplay->convertToWorldSpace({0, 0}).x;
    const float halfRoom = m_comboRoom.right - centreX;
    const engine::Rect popped = comboDisplayBox(*m_comboDisplay, true);
    const float besideX = attackStick->getMinX() - COMBO_EDGE_MARGIN - halfRoom;
    const float lowest = origin.y + COMBO_EDGE_MARGIN - popped.getMinY();
    const float besideY = std::max(attackStick->getMidY() - popped.getMidY(), lowest);
    m_comboDisplay->setPosition(m_comboDisplay->getParent()->convertToNodeSpace({besideX, besideY}));
    m_comboRoom = {besideX - halfRoom, besideX + halfRoom};
}

void SceneGame::updateComboTime(float dt) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getComboTime() > COMBO_FADE_SECONDS) {
        data->setComboTime(data->getComboTime() - dt);
        return;
    }
    // Must happen before the fade: endCombo takes a scheduled timer as proof of a new kill and
    // would otherwise never clear the count.
    unschedule(COMBO_TIMER);
    auto endCombo = engine::CallFunc::create([this] {
        // A kill during the fade restarted the clock and keeps the count.
        if (!isScheduled(COMBO_TIMER)) {
            DataManagerGame::sharedDataManager()->setComboCount(0);
        }
    });
    if (m_comboDisplay != nullptr) {
        m_comboDisplay->runAction(
            engine::Sequence::create({engine::FadeOut::create(COMBO_FADE_SECONDS), endCombo}));
    } else {
        // Without a display the scene waits just as long, so the combo ends at the same moment.
        runAction(engine::Sequence::create({engine::DelayTime::create(COMBO_FADE_SECONDS), endCombo}));
    }
}

void SceneGame::characterDead() {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getGameState() != 2) {
        return;
    }
    data->setGameState(3);
    if (getActionByTag(TAG_DEATH_SEQUENCE) != nullptr) {
        return;
    }
    if (m_map != nullptr) {
        m_map->removeChildByTag(ArenaTags::TAG_ROCK_CHARGING);
    }
    unschedule("updateCharacterMove");
    unschedule("updateRecastCount");
    if (m_character != nullptr) {
        engine::Vec2 position = m_character->getPosition();
        int z = m_character->getLocalZOrder();
        float scale = m_character->getScale();
        addEffect(m_map, "effect/robo_brake_1.plist", position, scale * 2, z);
        addEffect(m_map, "effect/robo_brake_2.plist", position, scale * 2, z);
        addEffect(m_map, "effect/robo_brake_3.plist", position, scale, z);
        m_character->unscheduleUpdate();
        m_character->setSpriteFrame(SaveKeys::limiterRelease1Bought.read() == 1 ? "robo_red_dead.png"
                                                                                : "robo_dead.png");
    }
    engine::AudioEngine::instance().stopBackgroundMusic();
    SoundEffect::play("sound/gemuoba.mp3");
    if (m_feedback != nullptr) {
        m_feedback->robotFell();
    }

    auto explode = engine::CallFunc::create([this] {
        SoundEffect::play("sound/baku.mp3");
        if (m_character == nullptr) {
            return;
        }
        engine::Vec2 position = m_character->getPosition();
        int z = m_character->getLocalZOrder();
        float scale = m_character->getScale();
        addEffect(m_map, "effect/robo_brake_1.plist", position, scale * 4, z);
        addEffect(m_map, "effect/robo_brake_2.plist", position, scale * 4, z);
        m_character->removeFromParent();
        m_character = nullptr;
    });
    engine::Action* sequence =
        engine::Sequence::create({engine::DelayTime::create(2.5f), explode, engine::DelayTime::create(3),
                                  engine::CallFunc::create([this] { showResult(); })});
    sequence->setTag(TAG_DEATH_SEQUENCE);
    runAction(sequence);
}
