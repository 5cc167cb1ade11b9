/*
 * Maps a scene code to a newly built scene and hands it to the director for the fade.
 */
#include "game/app/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/SceneGame.h"
#include "game/screens/SceneHome.h"

void SceneManager::moveScene(int code) {
    engine::Scene* scene = nullptr;
    switch (code) {
    case BATTLE:
        scene = SceneGame::scene();
        break;
    case HOME:
        scene = SceneHome::scene();
        break;
    // Returns before replaceScene, so an unknown code such as 1 never passes a null scene to the
    // director.
    default:
        engine::log::debug("scene", "moveScene(%d): no scene has this code", code);
        return;
    }
    engine::Director::instance().replaceScene(scene, 1.0f);
}
