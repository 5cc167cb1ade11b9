/*
 * Turns battle events into on-screen feedback, leaving arrows, red edges and shaking to three
 * child nodes. Hits, bombs, coins and the robot's fall are pushed in through the public calls,
 * while the per-frame update pulls health and the state of charged rocks by itself. The fall is
 * one-way: after it, health is no longer passed to the vignette, though rocks are still watched.
 * Arena and header positions go through world space into this layer's own space before coins are
 * drawn there.
 */
#include "game/battle/PartsGameFeedbackLayer.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameDamageVignette.h"
#include "game/battle/PartsGameEnemyArrows.h"
#include "game/battle/PartsGameRockSprite.h"
#include "game/battle/PartsGameScreenShake.h"
#include "game/store/GameTexts.h"

#include <algorithm>

namespace {

constexpr float BOMB_SHAKE_POINTS = 9;
constexpr float BOMB_SHAKE_SECONDS = 0.45f;
constexpr float ROCK_SHAKE_POINTS = 5;
constexpr float ROCK_SHAKE_SECONDS = 0.3f;

constexpr const char* COIN_PICTURE = "coin.png";
constexpr float COIN_SCALE = 0.45f;
constexpr float COIN_FLIGHT_SECONDS = 0.45f;
/// Coins of one pick-up leave one after another.
constexpr float COIN_GAP_SECONDS = 0.07f;
/// The coin icon sits this far left of the coin label in the header.
constexpr float COUNTER_ICON_OFFSET = 24;

constexpr const char* CAPTION_FONT = "image/dayend.fnt";
/// The robot's fall shows before "GAME OVER" comes in; the caption leaves before the result (5.5 s).
constexpr float CAPTION_DELAY_SECONDS = 0.6f;
constexpr float CAPTION_IN_SECONDS = 0.3f;
constexpr float CAPTION_HOLD_SECONDS = 3.9f;
constexpr float CAPTION_OUT_SECONDS = 0.4f;
constexpr float CAPTION_BAND_HEIGHT = 170;
constexpr uint8_t CAPTION_BAND_OPACITY = 150;

} // namespace

PartsGameFeedbackLayer* PartsGameFeedbackLayer::create(engine::Node* arena) {
    auto* layer = new PartsGameFeedbackLayer();
    return engine::autoreleaseOrDelete(layer, layer->init(arena));
}

bool PartsGameFeedbackLayer::init(engine::Node* arena) {
    if (!Node::init() || arena == nullptr) {
        return false;
    }
    m_arena = arena;
    m_arrows = PartsGameEnemyArrows::create(arena);
    m_vignette = PartsGameDamageVignette::create();
    m_shake = PartsGameScreenShake::create();
    // Checked before anything is attached, so after a successful init the other methods use these
    // pointers without testing them. The pointers own nothing; addChild keeps the helpers alive.
    if (m_arrows == nullptr || m_vignette == nullptr || m_shake == nullptr) {
        return false;
    }
    addChild(m_arrows);
    addChild(m_vignette);
    addChild(m_shake);
    scheduleUpdate();
    return true;
}

void PartsGameFeedbackLayer::robotHit() {
    m_vignette->flash();
}

void PartsGameFeedbackLayer::bombFired() {
    m_shake->shake(BOMB_SHAKE_POINTS, BOMB_SHAKE_SECONDS);
}

void PartsGameFeedbackLayer::coinsPicked(int pieces, engine::Node* counter) {
    if (counter == nullptr || counter->getParent() == nullptr) {
        return;
    }
    // The icon offset is subtracted in the space of the counter's parent, before conversion, so it
    // follows the header's scale. Start and target are read once for the whole batch of coins.
    engine::Vec2 target = convertToNodeSpace(counter->getParent()->convertToWorldSpace(
        counter->getPosition() - engine::Vec2(COUNTER_ICON_OFFSET, 0)));
    engine::Vec2 start = robotOnScreen();
    for (int i = 0; i < pieces; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(COIN_PICTURE);
        if (coin == nullptr) {
            return;
        }
        coin->setPosition(start);
        coin->setScale(COIN_SCALE);
        coin->setVisible(false);
        addChild(coin);
        // The counter gives a little hop as each coin lands.
        auto landed = engine::CallFunc::create([counter] {
            // Coins land 0.07 s apart but a hop lasts 0.16 s, so hops overlap. The running one is
            // stopped and the scale reset first, which also ends any other action on the counter.
            counter->stopAllActions();
            counter->setScale(1);
            counter->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.06f, 1.25f), engine::ScaleTo::create(0.1f, 1)}));
        });
        // Coin i waits 0.07 * i seconds unseen, then flies for 0.45 s: the third (i = 2) leaves at
        // 0.14 s and lands at 0.59 s.
        coin->runAction(engine::Sequence::create(
            {engine::DelayTime::create(COIN_GAP_SECONDS * static_cast<float>(i)), engine::Show::create(),
             engine::Spawn::create({engine::MoveTo::create(COIN_FLIGHT_SECONDS, target),
                                    engine::ScaleTo::create(COIN_FLIGHT_SECONDS, COIN_SCALE * 0.7f)}),
             landed, engine::RemoveSelf::create()}));
    }
}

void PartsGameFeedbackLayer::robotFell() {
    if (m_robotFell) {
        return;
    }
    // Nothing resets this flag, so a second call adds no further band or caption, and update
    // cannot hand the vignette a health value after stopWarning.
    m_robotFell = true;
    m_vignette->stopWarning();
    engine::Director& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

    // Starts fully transparent and is placed by its lower edge: with a visible height of 640 and
    // origin 0, the centre is 320 and the band spans 235 to 405.
    engine::LayerColor* band =
        engine::LayerColor::create({20, 12, 30, 0}, visible.width, CAPTION_BAND_HEIGHT);
    band->setPosition(origin.x, centre.y - CAPTION_BAND_HEIGHT / 2);
    addChild(band);
    m_gameOver = engine::Label::createWithBMFont(CAPTION_FONT, engine::tr(GameTexts::GAME_OVER),
                                                 engine::TextHAlignment::Center);
    m_gameOver->setPosition(centre);
    m_gameOver->setOpacity(0);
    addChild(m_gameOver);

    // One timeline for both nodes keeps them in step: 0.6 + 0.3 + 3.9 + 0.4 = 5.2 s, just short of
    // the result. An `arrive` longer than CAPTION_IN_SECONDS would delay the hold. Neither node is
    // removed at the end; both stay at opacity 0.
    auto inAndOut = [](engine::FiniteTimeAction* arrive, uint8_t opacity) {
        return engine::Sequence::create(
            {engine::DelayTime::create(CAPTION_DELAY_SECONDS),
             engine::Spawn::create({engine::FadeTo::create(CAPTION_IN_SECONDS, opacity), arrive}),
             engine::DelayTime::create(CAPTION_HOLD_SECONDS),
             engine::FadeTo::create(CAPTION_OUT_SECONDS, 0)});
    };
    // The band does not move, so a delay of equal length fills the `arrive` slot.
    band->runAction(inAndOut(engine::DelayTime::create(CAPTION_IN_SECONDS), CAPTION_BAND_OPACITY));
    // The caption lands like a stamp: from large to its size.
    m_gameOver->setScale(2.4f);
    m_gameOver->runAction(inAndOut(engine::ScaleTo::create(CAPTION_IN_SECONDS, 1.2f), 255));
}

void PartsGameFeedbackLayer::update(float) {
    watchRocks();
    if (m_robotFell) {
        return;
    }
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getCharacterMaxHP() > 0) {
        m_vignette->showHealth(data->getCharacterHP() / data->getCharacterMaxHP());
    }
}

void PartsGameFeedbackLayer::watchRocks() {
    // A launched rock leaves the arena only by breaking.
    auto broken = std::remove_if(
        m_fullRocks.begin(), m_fullRocks.end(),
        [](const engine::RefPtr<PartsGameRockSprite>& rock) { return rock->getParent() == nullptr; });
    // The list's references keep a broken rock alive until this check, so its parent can still be
    // asked for. Several rocks breaking in the same frame give a single shake.
    if (broken != m_fullRocks.end()) {
        m_shake->shake(ROCK_SHAKE_POINTS, ROCK_SHAKE_SECONDS);
        m_fullRocks.erase(broken, m_fullRocks.end());
    }
    int fullCharge = DataManagerGame::sharedDataManager()->getRockMaxCharge();
    for (engine::Node* child : m_arena->getChildren()) {
        auto* rock = dynamic_cast<PartsGameRockSprite*>(child);
        if (rock == nullptr || rock->getTag() != ArenaTags::TAG_ROCK_LAUNCHED ||
            rock->getRockCharge() < fullCharge) {
            continue;
        }
        // A rolling rock turns up in this scan every frame and would be listed again each time
        // without the lookup.
        bool known = std::any_of(
            m_fullRocks.begin(), m_fullRocks.end(),
            [rock](const engine::RefPtr<PartsGameRockSprite>& watched) { return watched.get() == rock; });
        if (!known) {
            m_fullRocks.emplace_back(rock);
        }
    }
}

engine::Vec2 PartsGameFeedbackLayer::robotOnScreen() const {
    if (engine::Node* robot = m_arena->getChildByTag(ArenaTags::TAG_CHARACTER)) {
        return convertToNodeSpace(m_arena->convertToWorldSpace(robot->getPosition()));
    }
    // This point is not converted, so it is the screen's centre only while the layer sits unmoved
    // at the scene origin.
    engine::Director& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    return {origin.x + visible.width / 2, origin.y + visible.height / 2};
}
