#include "game/app/SceneTitle.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Translations.h"
#include "game/app/NativeLauncher.h"
#include "game/app/SceneManager.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/ShownControls.h"
#include "game/store/LeadingDigits.h"
#include "game/store/SaveKeys.h"
#include "game/store/SoundEffect.h"

#include <string>

namespace {

constexpr const char* START_SOUND = "sound/start.mp3";
/// "This device cannot keep your progress. Closing the app erases the records."
constexpr const char* SAVE_WARNING =
    "この たんまつには\nしんこうを のこせません。\nアプリを とじると\nきろくが きえます。";

/// Where the picture leaves room for the call to start, from its top edge.
constexpr float CALL_FROM_TOP = 620;

} // namespace

engine::Scene* SceneTitle::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SceneTitle* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

SceneTitle* SceneTitle::create() {
    auto* layer = new SceneTitle();
    return engine::autoreleaseOrDelete(layer, layer->init());
}

SceneTitle::SceneTitle() {
    // Runs before init, which looks up "top.png" by frame name.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("image/common-hd.plist");
    engine::AudioEngine::instance().preloadEffect(START_SOUND);
}

bool SceneTitle::init() {
    if (!Layer::init()) {
        return false;
    }
    initAd();
    initData();
    initView();
    initSaveWarning();
    setTouchEvent();
    return true;
}

void SceneTitle::initAd() {
    // The delay is an action of this layer, so init returns at once and the banner follows later.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::CallFunc::create([] { NativeLauncher::showBanner(); })}));
}

void SceneTitle::initData() {
    // An id whose leading digits give 0 counts as not registered, so the host is asked again each
    // time the title is built until a real id is saved.
    if (LeadingDigits::toInt(SaveKeys::userId.read()) == 0) {
        NativeLauncher::firstRegistration();
    }
}

void SceneTitle::initView() {
    engine::Size winSize = engine::Director::instance().getWinSize();
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("top.png");
    if (picture == nullptr) {
        // The title still works without its picture; the frame cache has logged what is missing.
        engine::log::warn("title", "title picture \"top.png\" is missing");
        return;
    }
    picture->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
    addChild(picture);

    // The call to start says what starts the game here: a tap, or a key or a click.
    std::string callFrame = ShownControls::titleCall();
    if (engine::Sprite* call = engine::Sprite::createWithSpriteFrameName(callFrame)) {
        call->setPosition(picture->getContentSize().width * 0.5f,
                          picture->getContentSize().height - CALL_FROM_TOP);
        call->setTag(TAG_CALL);
        picture->addChild(call);
    } else {
        engine::log::warn("title", "the call to start \"%s\" is missing", callFrame.c_str());
    }
}

void SceneTitle::initSaveWarning() {
    if (engine::KeyValueStore::instance().isPersistent()) {
        return;
    }
    PopUpLayer* warning = PopUpLayer::create(engine::tr(SAVE_WARNING), "OK", "");
    if (warning == nullptr) {
        return;
    }
    warning->setTag(TAG_SAVE_WARNING);
    warning->delegate = this;
    // Above the picture; as a modal layer it takes the touches until it is closed.
    addChild(warning, 3);
}

void SceneTitle::tapPositiveButton(engine::Layer* layer) {
    layer->removeFromParentAndCleanup(true);
}

void SceneTitle::tapNegativeButton(engine::Layer*) {}

void SceneTitle::setTouchEvent() {
    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();

    engine::TouchOneByOneListener* touches = engine::TouchOneByOneListener::create();
    touches->onTouchBegan = [this](engine::Touch*) { return start(); };
    dispatcher.addListener(touches, this);

    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    dispatcher.addListener(keys, this);
}

bool SceneTitle::start() {
    if (!m_acceptingTouches) {
        return false;
    }
    SoundEffect::play(START_SOUND);
    SceneManager::moveScene(SaveKeys::helpFinished.read() != 0 ? SceneManager::HOME : SceneManager::BATTLE);
    m_acceptingTouches = false;
    return true;
}

void SceneTitle::onKeyReleased(engine::KeyCode key) {
    // The back key asks whether to quit, as on the phone. A desktop player presses any other key
    // to start, as the title says; not while the save warning covers the title.
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Escape) {
        NativeLauncher::showFinish();
    } else if (getChildByTag(TAG_SAVE_WARNING) == nullptr) {
        start();
    }
}
