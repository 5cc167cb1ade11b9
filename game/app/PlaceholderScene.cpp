/*
 * Builds a scene with a single layer that shows a name in the middle and answers a released key
 * with the quit question.
 */
#include "game/app/PlaceholderScene.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/label/SystemLabel.h"
#include "game/app/NativeLauncher.h"

engine::Scene* PlaceholderScene::scene(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the scene is still returned, only empty, so callers have a
    // scene to run.
    if (PlaceholderScene* layer = create(name)) {
        scene->addChild(layer);
    }
    return scene;
}

PlaceholderScene* PlaceholderScene::create(const std::string& name) {
    auto* layer = new PlaceholderScene();
    return engine::autoreleaseOrDelete(layer, layer->init(name));
}

bool PlaceholderScene::init(const std::string& name) {
    if (!Layer::init()) {
        return false;
    }
    m_sceneName = name;
    engine::Size winSize = engine::Director::instance().getWinSize();
    // The half-size position and the middle anchor work together: with a window size of 1000 × 600
    // the text's centre is at (500, 300), whatever its length.
    engine::SystemLabel* label = engine::SystemLabel::create(name, "HiraKakuProN-W6", 64);
    label->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
    label->setAnchorPoint({0.5f, 0.5f});
    addChild(label);

    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    // The key code is ignored, and the function captures nothing, so it does not depend on the
    // layer's lifetime.
    keys->onKeyReleased = [](engine::KeyCode) { NativeLauncher::showFinish(); };
    engine::Director::instance().getEventDispatcher().addListener(keys, this);
    return true;
}
