/*
 * Runs the home screen: it fills the layout with saved ranks, records and coins, opens overlays
 * from the menu buttons, and starts the battle. Setup goes from music and advertisements to the
 * view, then to a delayed mission check, the ranking request and the key listener. Overlays become
 * tagged children of this layer, and those tags are how a second one is kept from opening. The
 * shop and the level-up layer report back through delegate methods, which read the save again and
 * redraw the part concerned. If the layout cannot be loaded, setup fails.
 */
#include "game/screens/SceneHome.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "game/app/NativeLauncher.h"
#include "game/app/SceneManager.h"
#include "game/growth/PartsGameLevelUpLayer.h"
#include "game/online/DataManagerHome.h"
#include "game/screens/SceneHelp.h"
#include "game/screens/SceneMission.h"
#include "game/screens/SceneSettings.h"
#include "game/screens/SceneShop.h"
#include "game/screens/ScreenFit.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"

#include <array>
#include <string>
#include <utility>

namespace {

constexpr const char* LOG_TAG = "home";
constexpr const char* LAYOUT_FILE = "image/Home_1.json";
constexpr const char* MUSIC = "sound/menu_bgm.mp3";
constexpr float MUSIC_VOLUME = 0.2f;
constexpr const char* SOUND_TAP = "sound/zerb.mp3";
constexpr const char* BACKGROUND_FRAME = "bg.png";
constexpr const char* RED_ROBOT_FRAME = "robo_n_red_0001.png";

constexpr int TAG_LIFT_REFERENCE = 0;
constexpr int TAG_ROBOT = 1;
constexpr int TAG_START = 30;
constexpr int TAG_SHOP_BUTTON = 31;
constexpr int TAG_MISSION_BUTTON = 32;
constexpr int TAG_HELP_BUTTON = 70;
constexpr int TAG_LEVEL_UP_BUTTON = 80;
constexpr int TAG_COINS = 37;

/// The settings button, in layout points: right of the start button, under the menu buttons.
const engine::Vec2 SETTINGS_POSITION{935, 247};

// Shared by the banner and the advertisement drawn by drawAidAd, so both wait the same time after
// they are asked for.
constexpr float AD_DELAY = 0.8f;
constexpr float MISSION_CHECK_DELAY = 0.5f;
/// Visits after which the review prompt appears at every opening until the review is done.
constexpr int REVIEW_AFTER_VISITS = 10;
/// One chance in this many that opening the home screen shows an advertisement.
constexpr unsigned AD_ODDS_OPENING = 4;
/// One chance in this many that an overlay button shows an advertisement.
constexpr unsigned AD_ODDS_BUTTON = 6;

/// Rank picture tags with their rank keys, in the order they are drawn.
const std::array<std::pair<int, const TextKey*>, 6> RANK_PICTURES{{
    {10, &SaveKeys::hpRank},
    {11, &SaveKeys::mpRank},
    {12, &SaveKeys::powerRank},
    {13, &SaveKeys::speedRank},
    {15, &SaveKeys::recoverRank},
    {14, &SaveKeys::chargeRank},
}};

/// Record label tags with their keys; all but the stage count get thousands separators.
const std::array<std::pair<int, const IntKey*>, 4> SEPARATED_RECORDS{{
    {46, &SaveKeys::highScore},
    {47, &SaveKeys::bestCombo},
    {48, &SaveKeys::bestKillCount},
    {49, &SaveKeys::killTally},
}};
constexpr int TAG_STAGE_RECORD = 50;

} // namespace

// When the layer cannot be created the caller still gets a scene, though an empty one, and not
// nullptr.
engine::Scene* SceneHome::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SceneHome* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

SceneHome* SceneHome::create() {
    auto* home = new SceneHome();
    return engine::autoreleaseOrDelete(home, home->init());
}

// The shared ranking manager holds this screen as its delegate, set in init. Deleting it here
// keeps it from outliving the screen it reports to.
SceneHome::~SceneHome() {
    DataManagerHome::deleteInstance();
}

bool SceneHome::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.setBackgroundMusicVolume(MUSIC_VOLUME);
    audio.playBackgroundMusic(MUSIC, true);

    // Runs before the view is built, so an opening is counted as a visit even if the layout then
    // fails to load.
    initAd();
    if (!initView()) {
        return false;
    }
    // The wait lets the screen appear before a mission pop-up can cover it.
    runAction(engine::Sequence::create({engine::DelayTime::create(MISSION_CHECK_DELAY),
                                        engine::CallFunc::create([this] { checkMission(); })}));

    DataManagerHome* ranking = DataManagerHome::sharedDataManager();
    // The delegate goes in before the request, so that the answer has a receiver: onGetRankingJson
    // on success, onRankingUnavailable otherwise. Both come after initView, when the layout
    // exists.
    ranking->setDelegate(this);
    ranking->getRanking();

    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::instance().getEventDispatcher().addListener(keys, this);
    return true;
}

void SceneHome::initAd() {
    drawAidAd(AD_ODDS_OPENING);

    // Compared before it is raised: the prompt first appears at the eleventh opening.
    int visits = SaveKeys::homeVisitCount.read();
    // The tenth opening reads 9 and stores 10, so it shows no prompt; the next one reads 10 and
    // does. A reviewDone value of 1 stops the prompt for good, while the count keeps rising.
    if (visits >= REVIEW_AFTER_VISITS && SaveKeys::reviewDone.read() != 1) {
        NativeLauncher::reviewAlert();
    }
    SaveKeys::homeVisitCount.write(visits + 1);

    runAction(engine::Sequence::create({engine::DelayTime::create(AD_DELAY),
                                        engine::CallFunc::create([] { NativeLauncher::showBanner(); })}));
    NativeLauncher::hideGameFeat();
}

bool SceneHome::initView() {
    const engine::Size winSize = engine::Director::instance().getWinSize();
    // Added before the layout at the same z order, so it is drawn behind it. A missing background
    // is tolerated, unlike a missing layout.
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(BACKGROUND_FRAME)) {
        background->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
        addChild(background, Z_SCREEN);
    } else {
        engine::log::warn(LOG_TAG, "background frame \"%s\" is missing", BACKGROUND_FRAME);
    }

    // Without its layout the home screen would have no start button: it is not opened.
    m_layoutRoot = engine::LayoutLoader::load(LAYOUT_FILE);
    if (m_layoutRoot == nullptr) {
        engine::log::error(LOG_TAG, "cannot open the home screen: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    addChild(m_layoutRoot, Z_SCREEN);

    // The fit is kept in m_fit as well as applied. Without the reference node the layout stays as
    // loaded and m_fit keeps its initial value.
    if (engine::Node* reference = getLayoutChild(TAG_LIFT_REFERENCE)) {
        m_fit = ScreenFit::forLayout(*m_layoutRoot, *reference);
        m_fit.applyTo(*m_layoutRoot);
    }

    // A missing button is logged and skipped, so the rest of the menu stays usable. The settings
    // button is not in this list because it is created in code.
    for (int tag : {TAG_START, TAG_SHOP_BUTTON, TAG_MISSION_BUTTON, TAG_HELP_BUTTON, TAG_LEVEL_UP_BUTTON}) {
        auto* button = dynamic_cast<engine::Button*>(m_layoutRoot->getChildByTag(tag));
        if (button == nullptr) {
            engine::log::warn(LOG_TAG, "%s has no button with tag %d", LAYOUT_FILE, tag);
            continue;
        }
        button->addClickEventListener([this](engine::Ref* sender) { tapBtn(sender); });
    }

    initSettingsButton();
    showRobotColor();
    initRank();
    initRecord();
    return true;
}

void SceneHome::initSettingsButton() {
    // On the layout, so it rises and shrinks with the rest of the screen.
    engine::Button* button = SceneSettings::createButton();
    button->setPosition(SETTINGS_POSITION);
    button->setTag(TAG_SETTINGS_BUTTON);
    m_layoutRoot->addChild(button);
    // Has its own handler instead of tapBtn, so opening the settings makes no advertisement draw.
    button->addClickEventListener([this](engine::Ref*) { openSettings(); });
}

void SceneHome::openSettings() {
    // Refused beside any of the five overlays, and after the start button has been tapped. The tap
    // sound comes after this test, so a refused tap is silent, whereas tapBtn plays its sound
    // before looking at the overlays.
    if (!m_buttonsEnabled || !isFreeOf({TAG_SHOP, TAG_MISSION, TAG_HELP, TAG_LEVEL_UP, TAG_SETTINGS})) {
        return;
    }
    engine::AudioEngine::instance().playEffect(SOUND_TAP, false, 1.0f, 0.0f, 1.0f);
    if (SceneSettings* settings = SceneSettings::create()) {
        // The tag is what isFreeOf looks for; an overlay added without one could be opened twice.
        settings->setTag(TAG_SETTINGS);
        addChild(settings);
    }
}

// Called at setup and again by completePowerUp, so it reads the save afresh each time. A stored
// rank of "a" would select the frame "status_a.png".
void SceneHome::initRank() {
    for (const auto& [tag, key] : RANK_PICTURES) {
        auto* picture = dynamic_cast<engine::Sprite*>(getLayoutChild(tag));
        if (picture != nullptr) {
            picture->setSpriteFrame("status_" + key->read() + ".png");
        }
    }
}

// Labels missing from the layout are skipped after a warning from getLayoutLabel. A score of 12345
// goes through putComma to get its separators, while the stage count is written plainly.
void SceneHome::initRecord() {
    showCoinBalance();
    for (const auto& [tag, key] : SEPARATED_RECORDS) {
        if (engine::Label* label = getLayoutLabel(tag)) {
            label->setString(Utility::putComma(key->read()));
        }
    }
    if (engine::Label* label = getLayoutLabel(TAG_STAGE_RECORD)) {
        label->setString(std::to_string(SaveKeys::bestStagesCleared.read()));
    }
}

void SceneHome::tapBtn(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // m_buttonsEnabled is cleared once the battle has been chosen, so further taps during the
    // scene change do nothing, not even a sound.
    if (!m_buttonsEnabled || node == nullptr) {
        return;
    }
    engine::AudioEngine::instance().playEffect(SOUND_TAP, false, 1.0f, 0.0f, 1.0f);
    const int tag = node->getTag();
    // Handled ahead of the switch and left by return, so starting a battle makes no advertisement
    // draw.
    if (tag == TAG_START) {
        SceneManager::moveScene(SceneManager::BATTLE);
        m_buttonsEnabled = false;
        return;
    }

    // The draw is made whether or not an overlay opens.
    drawAidAd(AD_ODDS_BUTTON);
    switch (tag) {
    case TAG_SHOP_BUTTON:
        // The test comes before create, so a repeated tap builds no second shop. A null result
        // from create leaves the home screen as it was.
        if (isFreeOf({TAG_SHOP, TAG_MISSION, TAG_HELP})) {
            if (SceneShop* shop = SceneShop::create()) {
                // Lets the shop report a purchase to onBuyShopItem, which refreshes the coins and
                // the robot behind it.
                shop->delegate = this;
                shop->setTag(TAG_SHOP);
                addChild(shop);
            }
        }
        break;
    case TAG_MISSION_BUTTON:
        if (isFreeOf({TAG_SHOP, TAG_MISSION, TAG_HELP})) {
            if (SceneMission* missions = SceneMission::create()) {
                missions->setTag(TAG_MISSION);
                addChild(missions);
            }
        }
        break;
    case TAG_HELP_BUTTON:
        if (isFreeOf({TAG_SHOP, TAG_MISSION, TAG_HELP})) {
            // No delegate: closing the help only removes it.
            if (SceneHelp* help = SceneHelp::create()) {
                help->setTag(TAG_HELP);
                addChild(help);
            }
        }
        break;
    case TAG_LEVEL_UP_BUTTON:
        // Also checks its own tag, so a second tap does not stack another level-up layer.
        if (isFreeOf({TAG_SHOP, TAG_MISSION, TAG_HELP, TAG_LEVEL_UP})) {
            if (PartsGameLevelUpLayer* levelUp = PartsGameLevelUpLayer::create()) {
                levelUp->hideLevelUp();
                // completePowerUp arrives through this and redraws the rank pictures.
                levelUp->delegate = this;
                levelUp->setTag(TAG_LEVEL_UP);
                addChild(levelUp);
            }
        }
        break;
    default:
        break;
    }
}

void SceneHome::onKeyReleased(engine::KeyCode) {
    NativeLauncher::showFinish();
}

void SceneHome::tapPositiveButton(engine::Layer* layer) {
    // Only the mission pop-up is answered here; a layer with another tag is left in place.
    if (layer->getTag() != TAG_POPUP_MISSION) {
        return;
    }
    // The next cleared mission, if any, appears before the answered one goes.
    checkMission();
    layer->removeFromParent();
}

// Unlike the positive answer, this removes the pop-up whatever its tag and does not look for a
// further cleared mission.
void SceneHome::tapNegativeButton(engine::Layer* layer) {
    layer->removeFromParent();
}

void SceneHome::onGetRankingJson() {
    setScrollView();
}

void SceneHome::onRankingUnavailable() {
    showRankingOffline();
}

void SceneHome::onGetReward() {
    showCoinBalance();
}

// The item number is ignored: both displays are read again from the save, which gives the right
// picture whichever upgrade was bought.
void SceneHome::onBuyShopItem(int) {
    showCoinBalance();
    showRobotColor();
}

void SceneHome::completePowerUp() {
    initRank();
}

// Returns null, with a warning, both before the layout is loaded and for an unknown tag, so
// callers have to test the result.
engine::Node* SceneHome::getLayoutChild(int tag) const {
    engine::Node* child = m_layoutRoot != nullptr ? m_layoutRoot->getChildByTag(tag) : nullptr;
    if (child == nullptr) {
        engine::log::warn(LOG_TAG, "%s has no child with tag %d", LAYOUT_FILE, tag);
    }
    return child;
}

engine::Label* SceneHome::getLayoutLabel(int tag) const {
    engine::Node* child = getLayoutChild(tag);
    auto* label = dynamic_cast<engine::Label*>(child);
    // Warns only about a child of the wrong type; an absent one has already been logged by
    // getLayoutChild, so each problem gives one message.
    if (child != nullptr && label == nullptr) {
        engine::log::warn(LOG_TAG, "%s: tag %d is not a text", LAYOUT_FILE, tag);
    }
    return label;
}

void SceneHome::showCoinBalance() {
    if (engine::Label* coins = getLayoutLabel(TAG_COINS)) {
        coins->setString(Utility::putComma(SaveKeys::coinBalance.read()));
    }
}

void SceneHome::showRobotColor() {
    // Works in one direction: until the flag is 1 the layout's own robot stays, and nothing here
    // turns a red robot back.
    if (SaveKeys::limiterRelease1Bought.read() != 1) {
        return;
    }
    if (auto* robot = dynamic_cast<engine::Sprite*>(getLayoutChild(TAG_ROBOT))) {
        robot->setSpriteFrame(RED_ROBOT_FRAME);
    }
}

void SceneHome::drawAidAd(unsigned odds) {
    // One remainder in `odds` is a hit: with odds of 4, a draw of 8 goes on and 7 (remainder 3)
    // returns. `odds` must not be 0, because the remainder would be undefined.
    if (engine::Random::next() % odds != 0) {
        return;
    }
    engine::log::debug(LOG_TAG, "aid");
    // The action runs on this layer, so the wait is tied to the home screen and not to an overlay
    // that may close sooner.
    runAction(engine::Sequence::create({engine::DelayTime::create(AD_DELAY),
                                        engine::CallFunc::create([] { NativeLauncher::showAidAd(); })}));
}

bool SceneHome::isFreeOf(std::initializer_list<int> tags) {
    for (int tag : tags) {
        // Asks this layer, since overlays are added directly to it; the settings button sits on
        // the layout and does not count. One match is enough to refuse, and an empty list would
        // give true.
        if (getChildByTag(tag) != nullptr) {
            return false;
        }
    }
    return true;
}
