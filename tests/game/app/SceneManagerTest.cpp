/*
 * Checks which scene codes start a cross-fade, and to which scene, by stepping the Director's loop
 * by hand around the fade's length.
 */
#include "game/app/SceneManager.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneManager, CodesZeroAndTwoCrossFadeToTheirScenesOthersDoNothing) {
    struct Case {
        int code;
        std::string layerClass; // "" for no change
    };
    const Case cases[] = {{0, "SceneGame"}, {2, "SceneHome"}, {1, ""}, {7, ""}, {-1, ""}};
    for (const Case& c : cases) {
        // Made anew for each case, so that no case sees what an earlier scene saved.
        FreshSaveState state;
        engine::Director& director = engine::Director::instance();
        engine::Scene* start = engine::Scene::create();
        director.runWithScene(start);
        SceneManager::moveScene(c.code);
        if (c.layerClass.empty()) {
            EXPECT_FALSE(director.isInTransition()) << c.code;
            // Longer than a fade, so a scene change that began unnoticed would be finished and
            // show up here.
            director.mainLoop(1.1f);
            EXPECT_EQ(director.getRunningScene(), start) << c.code;
            continue;
        }
        EXPECT_TRUE(director.isInTransition()) << c.code;
        // The steps bracket the end of the fade: at 0.9 s the old scene still runs, at 0.9 + 0.2 =
        // 1.1 s the new one has taken over.
        director.mainLoop(0.9f);
        EXPECT_EQ(director.getRunningScene(), start) << "the fade lasts 1.0 s";
        director.mainLoop(0.2f);
        ASSERT_NE(director.getRunningScene(), start) << c.code;
        ASSERT_GE(director.getRunningScene()->getChildrenCount(), 1u) << c.code;
        EXPECT_EQ((*director.getRunningScene()->getChildren().begin())->getClassName(), c.layerClass)
            << c.code;
    }
}

} // namespace
