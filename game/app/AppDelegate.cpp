#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/text/Translations.h"
#include "game/app/GameFonts.h"
#include "game/app/LocalNotification.h"
#include "game/app/SceneTitle.h"
#include "game/battle/SceneGame.h"
#include "game/store/PlayerSettings.h"

namespace {

// 3 × 24 × 60 × 60 seconds.
constexpr int THREE_DAYS_SECONDS = 259200;
constexpr int ONE_DAY_SECONDS = 86400;

/// The battle on screen, if one runs.
SceneGame* runningBattle() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* battle = dynamic_cast<SceneGame*>(child)) {
            return battle;
        }
    }
    return nullptr;
}

} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    if (director.getView() == nullptr) {
        director.setView(engine::View::create("My Game"));
    }
    // The engine draws in 2-D without a depth test and shows no on-screen statistics, so there
    // is no projection, depth test or statistics display to switch.
    director.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, engine::ResolutionPolicy::NoBorder);
    director.setAnimationInterval(1.0 / 60);
    PlayerSettings::apply();
    GameFonts::useFallbackFonts();
    director.runWithScene(SceneTitle::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // A battle left alone pauses, so that the player comes back to the pause pop-up.
    if (SceneGame* battle = runningBattle()) {
        battle->pauseWhileAway();
    }
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::instance().pauseBackgroundMusic();
    // Cancelling first keeps at most one pending reminder of each id, however often the player
    // leaves the game.
    LocalNotification::cancel(1);
    LocalNotification::show(engine::tr("Gが...Gがッ！！！"), THREE_DAYS_SECONDS, 1);
    LocalNotification::cancel(2);
    LocalNotification::show(engine::tr("Gが増加しています！そろそろ駆除しませんか？"), ONE_DAY_SECONDS, 2);
}

// Restarts what going to the background stopped. The reminders stay booked until the next
// departure replaces them.
void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
}
