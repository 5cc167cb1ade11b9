/*
 * Builds the battle screen and links the player's input to the battle state. The constructor loads
 * pictures and sounds; init then fills DataManagerGame from the save, builds the arena, header and
 * sticks from it, starts the two timers, and begins the first wave at once or after the help
 * overlay. Stick callbacks write angles and flags into that shared state, and its game state
 * decides whether sticks and pause are accepted. Pop-ups report back through this layer as their
 * delegate and are told apart by tag, while the director's pause holds the battle still.
 */
#include "game/battle/SceneGame.h"

#include "game/battle/PartsGameFeedbackLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/VirtualSticks.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/DebugDump.h"
#include "game/app/NativeLauncher.h"
#include "game/app/SceneManager.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameControlHints.h"
#include "game/battle/PartsGameControllerSprite.h"
#include "game/battle/PartsGameObstacleSprite.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/SceneHelp.h"
#include "game/screens/SceneResult.h"
#include "game/screens/SceneSettings.h"
#include "game/store/SaveKeys.h"
#include "game/store/SoundEffect.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* LOG_TAG = "battle";

// The constructor loads these before init runs, because sprites and buttons are created by frame
// name and need their sheets in the cache.
constexpr std::array<const char*, 5> SPRITE_SHEETS{"tiled/bg-hd.plist", "image/battle-hd.plist",
                                                   "image/robo-hd.plist", "image/zerb-hd.plist",
                                                   "image/ball-hd.plist"};
constexpr std::array<const char*, 2> MUSIC{"sound/bgm.mp3", "sound/menu_bgm.mp3"};
constexpr std::array<const char*, 14> SOUND_EFFECTS{
    "sound/ball_brake.mp3", "sound/ball_roll.mp3", "sound/bomb.mp3",    "sound/charge_max.mp3",
    "sound/charge.mp3",     "sound/coin.mp3",      "sound/zerb_2.mp3",  "sound/egg-break1.mp3",
    "sound/itemget.mp3",    "sound/lvup.mp3",      "sound/gemuoba.mp3", "sound/buy.mp3",
    "sound/highscore.mp3",  "sound/pi.mp3"};

constexpr const char* MAP_FILE = "tiled/tile.tmx";
constexpr const char* HEADER_FILE = "image/Header_1.json";
/// The top of the visible area of a 16:9 screen: (852 + 1136 × 9 / 16) / 2.
constexpr float HEADER_LAID_OUT_FOR_TOP = 745.5f;
constexpr const char* DEAD_EFFECT_TEXTURE = "effect/zerb_dead.png";
constexpr size_t DEAD_EFFECT_CAPACITY = 500;

constexpr float MUSIC_VOLUME = 0.2f;

/// Tags of the header's children.
constexpr int TAG_HEADER_HP_BAR = 1;
constexpr int TAG_HEADER_MP_BAR = 2;
constexpr int TAG_HEADER_COMBO = 3;
constexpr int TAG_HEADER_ENEMY_COUNT = 4;
constexpr int TAG_HEADER_COINS = 5;
constexpr int TAG_HEADER_BOMB_BUTTON = 6;
constexpr int TAG_HEADER_BOMBS = 7;
constexpr int TAG_HEADER_EXP_BAR = 9;
constexpr int TAG_HEADER_HP_FRAME = 213;
constexpr int TAG_HEADER_MP_FRAME = 2314;
constexpr int TAG_HEADER_SCORE = 2317;
constexpr int TAG_HEADER_SKIP_WAVE = 2541;

/// The maximum HP or MP at which a bar has its drawn width.
constexpr float BAR_FULL_WIDTH_MAXIMUM = 150;

/// The settings button on the pause pop-up, in its layout's points: the panel's upper right.
const engine::Vec2 PAUSE_SETTINGS_POSITION{820, 590};

/// The sticks sit this far in from the lower corners of the visible area.
constexpr float STICK_INSET = 150;

constexpr const char* MOVE_TIMER = "updateCharacterMove";
constexpr const char* RECAST_TIMER = "updateRecastCount";

/// The scene whose battle state the debug dump shows; a scene destroyed after a newer one
/// registered must not remove the newer one's writer.
const SceneGame* dumpingScene = nullptr;
/// The scene whose robot a mouse pointer aims from, by the same rule.
const SceneGame* aimingScene = nullptr;

// The result is nullptr both when no child has the tag and when the child is of another type.
// Callers must accept that, so a changed header file costs one display or button and not the whole
// battle.
template <class T>
T* findChild(engine::Node* parent, int tag, const char* what) {
    auto* child = dynamic_cast<T*>(parent->getChildByTag(tag));
    if (child == nullptr) {
        engine::log::warn(LOG_TAG, "%s has no %s (tag %d)", HEADER_FILE, what, tag);
    }
    return child;
}

/// Calls `action` when a touch on the button ends inside it.
void onButtonTapped(engine::Button* button, std::function<void()> action) {
    // Takes the result of findChild as it comes: a button missing from the header is simply left
    // without an action.
    if (button == nullptr) {
        return;
    }
    button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
}

/// Stretches one bar and its frame so that a maximum of 150 keeps their drawn width, keeping the
/// bar's left edge where it was.
void stretchBar(engine::Node* frame, engine::LoadingBar* bar, float maximum) {
    if (frame == nullptr || bar == nullptr || frame->getContentSize().width <= 0) {
        return;
    }
    float frameWidth = frame->getContentSize().width;
    float barWidth = bar->getContentSize().width;
    // Only the bar's part of the frame grows, while its border keeps its width. With a frame of
    // 220, a bar of 200 and a maximum of 300, the frame becomes 20 + 400 = 420 wide.
    frame->setScaleX((frameWidth - barWidth + barWidth * maximum / BAR_FULL_WIDTH_MAXIMUM) / frameWidth);
    float oldScale = bar->getScaleX();
    float newScale = maximum / BAR_FULL_WIDTH_MAXIMUM;
    bar->setScaleX(newScale);
    // Moves a bar anchored at its centre by half the change in width: 200 wide going from scale 1
    // to 2 shifts 100 to the right. A repeat with the same maximum shifts it by 0, so the function
    // can be called again at any time.
    bar->setPositionX(bar->getPositionX() - oldScale * barWidth * 0.5f + newScale * barWidth * 0.5f);
}

/// Where `node` is drawn, in the screen's design points.
engine::Rect boxOnScreen(const engine::Node& node) {
    // A bounding box is given in the parent's space, so it is the parent's transform that brings
    // it to the screen. A node without a parent has its box returned unchanged.
    const engine::Node* parent = node.getParent();
    return parent != nullptr ? parent->getNodeToWorldTransform().applyToRect(node.getBoundingBox())
                             : node.getBoundingBox();
}

} // namespace

// The caller gets a scene in either case; when the layer cannot be built, it is an empty one and
// the error is logged.
engine::Scene* SceneGame::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SceneGame* layer = SceneGame::create()) {
        scene->addChild(layer);
    } else {
        engine::log::error(LOG_TAG, "the battle scene could not be built");
    }
    return scene;
}

// The constructor has loaded the assets by the time init runs, so init can build sprites straight
// away.
SceneGame* SceneGame::create() {
    auto* layer = new SceneGame();
    return engine::autoreleaseOrDelete(layer, layer->init());
}

SceneGame::SceneGame() {
    for (const char* sheet : SPRITE_SHEETS) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    for (const char* music : MUSIC) {
        audio.preloadBackgroundMusic(music);
    }
    for (const char* effect : SOUND_EFFECTS) {
        audio.preloadEffect(effect);
    }
}

SceneGame::~SceneGame() {
    if (dumpingScene == this) {
        DebugDump::setBattleStateWriter({});
        dumpingScene = nullptr;
    }
    // The aim callback holds a pointer to this scene, so it must be replaced by an empty one
    // before the scene is gone.
    if (aimingScene == this) {
        engine::VirtualSticks::instance().setAim(PartsGameControllerSprite::ATTACK_STICK, {});
        aimingScene = nullptr;
    }
    // The arena's nodes go first, while the battle state they may still read exists.
    removeAllChildren();
    DataManagerGame::deleteInstance();
}

bool SceneGame::init() {
    if (!Layer::init()) {
        return false;
    }
    NativeLauncher::hideBanner();
    NativeLauncher::hideGameFeat();

    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.setBackgroundMusicVolume(MUSIC_VOLUME);
    audio.playBackgroundMusic("sound/bgm.mp3", true);

    // The state comes first, since initView reads the bomb count and the HP and MP maxima for the
    // header.
    initData();
    initView();
    // Marks this scene as the owner of the writer, which the destructor checks before taking it
    // back. The writer looks the battle state up at each call and holds no pointer to the scene.
    dumpingScene = this;
    DebugDump::setBattleStateWriter(
        [] { return DebugDump::describeBattle(*DataManagerGame::sharedDataManager()); });

    schedule([this](float dt) { updateCharacterMove(dt); }, 0, MOVE_TIMER);
    schedule([this](float dt) { updateRecastCount(dt); }, 0, RECAST_TIMER);
    // Needs the arena map that initView has made.
    initFeedback();

    // Once the help has been finished, the first wave starts here; otherwise it waits for
    // onFinishHelp, which the overlay reaches through its delegate.
    if (SaveKeys::helpFinished.read() != 0) {
        startWave();
        return true;
    }
    SceneHelp* help = SceneHelp::create();
    if (help == nullptr) {
        // Without the overlay the battle starts at once rather than waiting for it for ever.
        engine::log::error(LOG_TAG, "the help overlay could not be opened; the first stage starts at once");
        startWave();
        return true;
    }
    help->delegate = this;
    addChild(help, Z_OVERLAY);
    return true;
}

void SceneGame::initData() {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    // State 1 is the one in which both the sticks and the pause button are accepted.
    data->setGameState(1);
    data->setCoinCount(0);
    data->setKillCount(0);
    data->setScoreCount(0);
    data->setEnemyCount(0);
    data->setComboCount(0);
    data->setWaveClearCount(0);
    data->setComboTime(0);
    data->setBombTimeCount(0);

    // The save holds the upgrade level, so level 0 still gives one bomb. The battle starts with
    // the full number.
    int bombs = SaveKeys::bombCapacityLevel.read() + 1;
    data->setBombMax(bombs);
    data->setBomb(bombs);

    auto maxHP = static_cast<float>(SaveKeys::hpValue.read());
    data->setCharacterMaxHP(maxHP);
    data->setCharacterHP(maxHP);
    auto maxMP = static_cast<float>(SaveKeys::mpValue.read());
    data->setCharacterMaxMP(maxMP);
    data->setCharacterMP(maxMP);
    // This is 0.02 % of the maximum: 150 HP gives 0.03.
    data->setRecoveryHP(static_cast<float>(static_cast<double>(maxHP) * 0.02 / 100));
    data->setRecoveryMP(SaveKeys::recoverValue.read());
    data->setConsumeMP(SaveKeys::halfManaCostBought.read() == 1 ? 0.1f : 0.2f);

    // The shop's two limiter releases each multiply one saved value by 1.5, this one the speed and
    // the other the rock's base hit points. The save keeps the plain values, so completePowerUp
    // has to apply the same factors again.
    float speedFactor = SaveKeys::limiterRelease2Bought.read() == 1 ? 1.5f : 1.0f;
    data->setCharacterMoveSpeed(SaveKeys::speedValue.read() * speedFactor);
    data->setRockChargeSecNeed(SaveKeys::chargeValue.read());
    float rockFactor = SaveKeys::limiterRelease1Bought.read() == 1 ? 1.5f : 1.0f;
    data->setRockHPBase(SaveKeys::powerValue.read() * rockFactor);

    int rapidFire = SaveKeys::rapidFireLevel.read();
    // A level outside 1 to 5 counts as none, which keeps the recast time between 0.5 and 1.0.
    // Level 3 gives 0.7, while a stored 12 gives 1.0 and not a negative time.
    if (rapidFire < 1 || rapidFire > 5) {
        rapidFire = 0;
    }
    data->setRockRecastTime(static_cast<float>(1.0 - 0.1 * rapidFire));
    // An unimproved rock can reach level 5, and each upgrade level adds one more.
    data->setRockMaxCharge(SaveKeys::chargeUpgradeLevel.read() + 5);

    int multiWay = SaveKeys::multiWayLevel.read();
    // Only 1 and 2 are passed on; a different saved number counts as 0.
    data->setMultiWayBullet(multiWay == 2 ? 2 : (multiWay == 1 ? 1 : 0));
    data->setReviveFlug(SaveKeys::revivalBought.read() == 1);
    data->setWave(1);
}

void SceneGame::initView() {
    const engine::Director& director = engine::Director::instance();
    engine::Size winSize = director.getWinSize();
    engine::Size visibleSize = director.getVisibleSize();
    engine::Vec2 origin = director.getVisibleOrigin();

    if (auto* tiledMap = engine::TMXTiledMap::create(MAP_FILE)) {
        for (engine::TMXLayer* layer : tiledMap->getLayers()) {
            for (engine::Texture* texture : layer->getTextures()) {
                texture->setAntiAliasTexParameters();
            }
            // The floor moves only while the map scrolls or the screen shakes: kept as a picture.
            layer->setCachedAsPicture(true);
        }
        m_map = tiledMap;
    } else {
        // An empty floor as large as the view keeps the battle playable without the map file.
        engine::log::error(LOG_TAG, "arena map %s is unreadable; the battle runs on an empty floor",
                           MAP_FILE);
        m_map = engine::Node::create();
        m_map->setContentSize(visibleSize);
    }
    const engine::Size mapSize = m_map->getContentSize();
    // Centres the map across the visible area and sets its lower edge on the bottom. With a view
    // 1136 wide from x 0 and a map 1600 wide, x becomes 568 - 800 = -232, so both sides overhang
    // equally.
    m_map->setPosition(origin.x + visibleSize.width / 2 - mapSize.width / 2, origin.y);
    addChild(m_map);

    engine::SpriteBatchNode* deadBatch = engine::SpriteBatchNode::create(DEAD_EFFECT_TEXTURE);
    if (deadBatch == nullptr) {
        engine::log::error(LOG_TAG, "death-effect texture %s is unreadable", DEAD_EFFECT_TEXTURE);
        // A batch without a texture stands in, so the code below can add it and ask for its
        // texture without a test.
        deadBatch = engine::SpriteBatchNode::createWithTexture(nullptr);
    }
    m_map->addChild(deadBatch);
    m_deadEffectBatch =
        engine::ParticleBatchNode::createWithTexture(deadBatch->getTexture(), DEAD_EFFECT_CAPACITY);
    // The particle batch may be missing, and the member then stays nullptr; code that uses it has
    // to check.
    if (m_deadEffectBatch != nullptr) {
        m_map->addChild(m_deadEffectBatch);
    }

    // The batch returned is never replaced by nullptr on a missing picture: an empty one takes its
    // place and still carries the tag.
    auto makeBatch = [this](const char* texture, int tag) {
        engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(texture);
        if (batch == nullptr) {
            engine::log::error(LOG_TAG, "batch texture %s is unreadable", texture);
            batch = engine::SpriteBatchNode::createWithTexture(nullptr);
        }
        batch->setTag(tag);
        return batch;
    };
    m_enemyBatch = makeBatch("image/zerb-hd.png", ArenaTags::TAG_ENEMY_BATCH);
    m_battleBatch = makeBatch("image/battle-hd.png", ArenaTags::TAG_BATTLE_BATCH);
    m_ballBatch = makeBatch("image/ball-hd.png", ArenaTags::TAG_BALL_BATCH);
    // The batches must be direct children of the map, because a rock's collision test looks for
    // the enemy batch by tag among the map's children.
    m_map->addChild(m_battleBatch);
    m_map->addChild(m_enemyBatch);
    m_map->addChild(m_ballBatch);

    const float w = mapSize.width;
    const float h = mapSize.height;
    struct BlockPlace {
        int type;
        engine::Vec2 point;
    };
    // One small block stands in the middle and four wide ones at the quarter points. In a map of
    // 1600 × 1200 the wide ones are at x 400 and 1200, y 300 and 900.
    const std::array<BlockPlace, 5> blocks{{{PartsGameObstacleSprite::TYPE_SMALL, {w / 2, h / 2}},
                                            {PartsGameObstacleSprite::TYPE_WIDE, {w / 4, 3 * h / 4}},
                                            {PartsGameObstacleSprite::TYPE_WIDE, {3 * w / 4, 3 * h / 4}},
                                            {PartsGameObstacleSprite::TYPE_WIDE, {w / 4, h / 4}},
                                            {PartsGameObstacleSprite::TYPE_WIDE, {3 * w / 4, h / 4}}}};
    for (const BlockPlace& place : blocks) {
        PartsGameObstacleSprite* block = PartsGameObstacleSprite::create(place.type);
        block->setPoint(place.point);
        block->setTag(ArenaTags::TAG_BLOCK);
        // The depth rises as y falls, in the same way as for rolling rocks, so a rock passes
        // behind a block when it is higher up and in front when it is lower. The tag set above is
        // what lets rocks find the block.
        m_map->addChild(block, static_cast<int>(h + origin.y - place.point.y));
    }

    m_character = PartsGameCharacterSprite::create();
    if (m_character != nullptr) {
        // Puts the robot at the middle of the screen, expressed in map coordinates. The map must
        // have its final position by now, or the conversion gives another spot.
        m_character->setPosition(m_map->convertToNodeSpace({winSize.width / 2, winSize.height / 2}));
        m_character->setTag(ArenaTags::TAG_CHARACTER);
        m_map->addChild(m_character);
    }

    m_header = engine::LayoutLoader::load(HEADER_FILE);
    if (m_header == nullptr) {
        engine::log::error(LOG_TAG, "header %s is unreadable; the battle runs without it", HEADER_FILE);
        // With an empty node in place of the header, each lookup below logs a warning and returns
        // nullptr, and the rest of the setup goes on.
        m_header = engine::Node::create();
    }
    // The header is drawn for the top of a 16:9 screen; on any other shape it keeps to the top
    // of the visible area.
    m_header->setPositionY(origin.y + visibleSize.height - HEADER_LAID_OUT_FOR_TOP);
    addChild(m_header);
    m_hpBar = findChild<engine::LoadingBar>(m_header, TAG_HEADER_HP_BAR, "HP bar");
    m_mpBar = findChild<engine::LoadingBar>(m_header, TAG_HEADER_MP_BAR, "MP bar");
    m_expBar = findChild<engine::LoadingBar>(m_header, TAG_HEADER_EXP_BAR, "experience bar");
    // Both reloads work on the bar pointers, so they have to follow the three lookups above.
    reloadHpMp();
    reloadExpBar();
    m_enemyCountLabel = findChild<engine::Label>(m_header, TAG_HEADER_ENEMY_COUNT, "enemy-count label");
    m_coinLabel = findChild<engine::Label>(m_header, TAG_HEADER_COINS, "coin label");
    m_bombLabel = findChild<engine::Label>(m_header, TAG_HEADER_BOMBS, "bomb label");
    m_scoreLabel = findChild<engine::Label>(m_header, TAG_HEADER_SCORE, "score label");
    m_comboDisplay = findChild<engine::Node>(m_header, TAG_HEADER_COMBO, "combo display");
    if (m_comboDisplay != nullptr) {
        // Starts out invisible, since the battle begins with a combo count of 0.
        m_comboDisplay->setOpacity(0);
    }

    if (m_bombLabel != nullptr) {
        m_bombLabel->setString(engine::format("×{}", DataManagerGame::sharedDataManager()->getBomb()));
    }

    auto* bombButton = findChild<engine::Button>(m_header, TAG_HEADER_BOMB_BUTTON, "bomb button");
    onButtonTapped(bombButton, [this] { useBomb(); });

    engine::Button* pauseButton = engine::Button::create("button_poze.png");
    // The pause button sits one bomb-button width to the left of the bomb button. It is a child of
    // the scene and not of the header, so the header's own height is added to y. Without a bomb
    // button it goes one button size in from the upper right corner.
    if (bombButton != nullptr) {
        pauseButton->setPosition(bombButton->getPositionX() - bombButton->getContentSize().width,
                                 m_header->getPositionY() + bombButton->getPositionY());
    } else {
        pauseButton->setPosition(origin.x + visibleSize.width - pauseButton->getContentSize().width,
                                 origin.y + visibleSize.height - pauseButton->getContentSize().height);
    }
    addChild(pauseButton, Z_PAUSE_BUTTON);
    onButtonTapped(pauseButton, [this] { tapPause(); });
    // Escape and a gamepad's B and Start pause the battle.
    pauseButton->setBackButton(true);

    m_skipWaveButton = findChild<engine::Button>(m_header, TAG_HEADER_SKIP_WAVE, "skip-wave button");
    onButtonTapped(m_skipWaveButton, [this] { skipWave(); });

    PartsGameControlHints::Places hintPlaces;
    hintPlaces.moveStick = {origin.x + STICK_INSET, origin.y + STICK_INSET};
    hintPlaces.attackStick = {origin.x + visibleSize.width - STICK_INSET, origin.y + STICK_INSET};
    if (PartsGameControllerSprite* left = PartsGameControllerSprite::create(true)) {
        left->delegate = this;
        left->setPoint(hintPlaces.moveStick);
        // The tag is how touching and touchEnd tell the two sticks apart; anything that is not the
        // left one is handled as the attack stick.
        left->setTag(TAG_STICK_LEFT);
        addChild(left);
        hintPlaces.stickHalfWidth = left->getContentSize().width / 2;
    }
    if (PartsGameControllerSprite* right = PartsGameControllerSprite::create(false)) {
        right->delegate = this;
        right->setPoint(hintPlaces.attackStick);
        right->setTag(TAG_STICK_RIGHT);
        addChild(right);
    }
    // The pause button belongs to the scene and the other two to the header, so their boxes are
    // brought to screen points before they are compared with anything.
    std::vector<engine::Rect> buttons{boxOnScreen(*pauseButton)};
    for (const engine::Node* button :
         {static_cast<engine::Node*>(bombButton), static_cast<engine::Node*>(m_skipWaveButton)}) {
        if (button != nullptr) {
            buttons.push_back(boxOnScreen(*button));
        }
    }
    const engine::Node* attackStick = getChildByTag(TAG_STICK_RIGHT);
    // Without an attack stick the place is worked out from the buttons alone.
    placeComboDisplay(attackStick != nullptr ? std::optional(boxOnScreen(*attackStick)) : std::nullopt,
                      buttons);
    hintPlaces.pauseButton = pauseButton->getPosition();
    hintPlaces.pauseHalfWidth = pauseButton->getContentSize().width / 2;
    if (PartsGameControlHints* hints = PartsGameControlHints::create(hintPlaces)) {
        hints->setTag(TAG_CONTROL_HINTS);
        addChild(hints, Z_PAUSE_BUTTON);
    }
    // On the desktop a mouse aims the attack stick: rocks go where the pointer is.
    aimingScene = this;
    engine::VirtualSticks::instance().setAim(
        PartsGameControllerSprite::ATTACK_STICK,
        [this](engine::Vec2 pointer) { return rockDirectionTowards(pointer); });
}

// Sets how long the bars are drawn, not how full they are. It must run again whenever the maxima
// change, as completePowerUp does.
void SceneGame::reloadHpMp() {
    if (m_header == nullptr) {
        return;
    }
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    stretchBar(m_header->getChildByTag(TAG_HEADER_HP_FRAME), m_hpBar, data->getCharacterMaxHP());
    stretchBar(m_header->getChildByTag(TAG_HEADER_MP_FRAME), m_mpBar, data->getCharacterMaxMP());
}

void SceneGame::reloadExpBar() {
    if (m_expBar == nullptr) {
        return;
    }
    int level = SaveKeys::playerLevel.read();
    const engine::ValueMap table = DataManagerGame::sharedDataManager()->getExpVec();
    // The last level of the table has nothing after it, so the bar is shown full: with 50 entries
    // this applies from level 49.
    if (level >= static_cast<int>(table.size()) - 1) {
        m_expBar->setPercent(100);
        return;
    }
    const engine::Value& entry = engine::valueAt(table, engine::format("level{}", level));
    int next = engine::valueAt(entry.asValueMap(), "next").asInt();
    // Keeps the division below away from zero and negative values when the table has a bad entry.
    if (next <= 0) {
        engine::log::warn(LOG_TAG, "experience table: level%d has no positive \"next\"", level);
        m_expBar->setPercent(100);
        return;
    }
    int experience = SaveKeys::experience.read();
    // The experience is measured against this level's own requirement: 30 of 120 fills 25 %.
    m_expBar->setPercent(static_cast<float>(experience) / static_cast<float>(next) * 100);
}

// May be nullptr, when the robot's sprite could not be created.
PartsGameCharacterSprite* SceneGame::getCharacter() {
    return m_character;
}

// Changes the pointer only; the node is neither added to the map nor removed from it.
void SceneGame::setCharacter(PartsGameCharacterSprite* character) {
    m_character = character;
}

void SceneGame::touching(PartsGameControllerSprite* stick, float angle) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    // Sticks count only in states 1 and 4; in other states the stored angles and flags stay as
    // they were.
    if (data->getGameState() != 1 && data->getGameState() != 4) {
        return;
    }
    if (stick->getTag() == TAG_STICK_LEFT) {
        data->setAngleLeft(angle);
        data->setIsTappedLeft(true);
        return;
    }
    data->setAngleRight(angle);
    data->setIsTappedRight(true);
    // While the stick is held, an attack is started only once the recast count has run down, so
    // reports that arrive sooner just update the angle.
    if (data->getRockRecastTimeCount() <= 0) {
        moveAttack(data->getAngleRight());
    }
}

void SceneGame::touchEnd(PartsGameControllerSprite* stick, float angle) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getGameState() != 1 && data->getGameState() != 4) {
        return;
    }
    if (stick->getTag() == TAG_STICK_LEFT) {
        data->setAngleLeft(angle);
        data->setIsTappedLeft(false);
        data->setLastTapped(1);
        return;
    }
    data->setAngleRight(angle);
    // Cleared before moveAttack, which therefore runs with the stick already marked as released.
    // Unlike in touching, the call is made whatever the recast count is.
    data->setIsTappedRight(false);
    data->setLastTapped(2);
    moveAttack(data->getAngleRight());
}

void SceneGame::tapPause() {
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    if (data->getGameState() != 1) {
        return;
    }
    SoundEffect::play("sound/zerb.mp3");
    // The director is paused before the pop-up exists, so every way out of here must either leave
    // a pop-up that can resume it or resume it itself.
    engine::Director::instance().pause();
    PopUpLayer* popUp = PopUpLayer::create(engine::trFormat("- ポーズ -\n\nSTAGE {}", data->getWave()),
                                           engine::tr("つづける"), engine::tr("やめる"));
    if (popUp == nullptr) {
        // No pop-up means no way to resume: the battle goes on instead.
        engine::Director::instance().resume();
        return;
    }
    popUp->setTag(TAG_POPUP_PAUSE);
    popUp->letBackPressPositive();
    popUp->delegate = this;
    addChild(popUp, Z_POPUP);
    engine::Button* settings = SceneSettings::createButton();
    settings->setPosition(PAUSE_SETTINGS_POSITION);
    settings->setTag(TAG_SETTINGS_BUTTON);
    settings->addClickEventListener([this](engine::Ref*) { openSettings(); });
    // As a child of the pop-up, the button is hidden and removed together with it.
    popUp->addChild(settings);
    NativeLauncher::showBanner();
    NativeLauncher::showGameFeat();
}

void SceneGame::openSettings() {
    // A second tap while the settings are open must not stack another copy on top.
    if (getChildByTag(TAG_SETTINGS) != nullptr) {
        return;
    }
    if (SceneSettings* settings = SceneSettings::create()) {
        settings->setTag(TAG_SETTINGS);
        addChild(settings, Z_POPUP);
    }
}

// tapPause adds its own test and does nothing outside state 1, so this can be called at any point
// of the battle.
void SceneGame::pauseWhileAway() {
    // A pop-up or the level-up layer holds the battle already (the engine is paused).
    if (!engine::Director::instance().isPaused()) {
        tapPause();
    }
}

void SceneGame::tapPositiveButton(engine::Layer* layer) {
    switch (layer->getTag()) {
    case TAG_POPUP_PAUSE:
        engine::Director::instance().resume();
        layer->removeFromParent();
        NativeLauncher::hideBanner();
        NativeLauncher::hideGameFeat();
        break;
    case TAG_POPUP_QUIT:
        // The pause belongs to the shared director and not to this scene, so it is lifted before
        // leaving; otherwise the home scene would start frozen.
        engine::Director::instance().resume();
        SceneManager::moveScene(SceneManager::HOME);
        break;
    case TAG_POPUP_SKIP_NOTICE:
        engine::Director::instance().resume();
        layer->removeFromParent();
        // Records that the notice has been confirmed, in the save, so the knowledge outlasts this
        // battle.
        SaveKeys::stageSkipNoticeSeen.write(1);
        NativeLauncher::hideBanner();
        NativeLauncher::hideGameFeat();
        break;
    default:
        break;
    }
}

void SceneGame::tapNegativeButton(engine::Layer* layer) {
    switch (layer->getTag()) {
    case TAG_POPUP_PAUSE: {
        PopUpLayer* confirm = PopUpLayer::create(engine::tr("ほんとうによろしいですか?"), engine::tr("はい"),
                                                 engine::tr("いいえ"));
        // If the question cannot be shown, the pause pop-up stays visible and usable.
        if (confirm == nullptr) {
            return;
        }
        confirm->setTag(TAG_POPUP_QUIT);
        confirm->delegate = this;
        addChild(confirm, Z_POPUP);
        // The pause pop-up is hidden and not removed, so that answering no can bring it back. The
        // engine stays paused throughout.
        layer->setVisible(false);
        break;
    }
    case TAG_POPUP_QUIT:
        layer->removeFromParent();
        if (engine::Node* pausePopUp = getChildByTag(TAG_POPUP_PAUSE)) {
            pausePopUp->setVisible(true);
        }
        break;
    default:
        break;
    }
}

void SceneGame::completePowerUp() {
    NativeLauncher::hideBanner();
    NativeLauncher::hideGameFeat();
    engine::Director::instance().resume();

    // The confirmed statuses take effect at once, with the shop's factors as at battle start.
    float powerFactor = SaveKeys::limiterRelease1Bought.read() == 1 ? 1.5f : 1.0f;
    float speedFactor = SaveKeys::limiterRelease2Bought.read() == 1 ? 1.5f : 1.0f;
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    auto maxHP = static_cast<float>(SaveKeys::hpValue.read());
    data->setCharacterMaxHP(maxHP);
    // Confirming the statuses also refills HP, and MP below, up to the new maxima.
    data->setCharacterHP(maxHP);
    auto maxMP = static_cast<float>(SaveKeys::mpValue.read());
    data->setCharacterMaxMP(maxMP);
    data->setCharacterMP(maxMP);
    data->setRecoveryMP(SaveKeys::recoverValue.read());
    data->setCharacterMoveSpeed(speedFactor * SaveKeys::speedValue.read());
    data->setRockChargeSecNeed(SaveKeys::chargeValue.read());
    data->setRockHPBase(powerFactor * SaveKeys::powerValue.read());

    // The bars take their length from the maxima, so this has to follow the setters above.
    reloadHpMp();
    // Back to state 1, in which the sticks and the pause button are accepted.
    data->setGameState(1);
}

// Reached through the help overlay's delegate. It starts the wave that init held back, and the
// flag written last makes later battles skip the help.
void SceneGame::onFinishHelp() {
    NativeLauncher::hideBanner();
    NativeLauncher::hideGameFeat();
    startWave();
    SaveKeys::helpFinished.write(1);
}

void SceneGame::showResult() {
    const DataManagerGame* data = DataManagerGame::sharedDataManager();
    // The values are matched by position: waves cleared, score, best combo, coins, kills. The
    // order must stay that of the struct's fields.
    SceneResult::records records{data->getWaveClearCount(), data->getScoreCount(), m_maxCombo,
                                 data->getCoinCount(), data->getKillCount()};
    if (SceneResult* result = SceneResult::create(records)) {
        addChild(result, Z_OVERLAY);
    } else {
        // The records are saved by now; without the screen the player would be left on the dead
        // arena with no way out.
        engine::log::error(LOG_TAG,
                           "the result screen could not be opened; the records are saved, going home");
        SceneManager::moveScene(SceneManager::HOME);
    }
    NativeLauncher::showBanner();
}

void SceneGame::initFeedback() {
    // The layer is given the map but is added to the scene, at its own depth. On failure
    // m_feedback stays nullptr, so its users must test it.
    m_feedback = PartsGameFeedbackLayer::create(m_map);
    if (m_feedback == nullptr) {
        engine::log::error(LOG_TAG, "the battle's feedback pictures are missing; it runs without them");
        return;
    }
    addChild(m_feedback, Z_FEEDBACK);
}
