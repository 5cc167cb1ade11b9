/*
 * Checks the settings overlay by tapping its buttons at their screen positions and reading back
 * the row's text, the saved value and the level held by the audio engine. Levels run in whole
 * steps from 0 to 10, shown as percent and handed to the audio engine as tenths. The later tests
 * open the overlay from the home screen and from a paused battle, and look it up by tag under its
 * owner.
 */
#include "game/screens/SceneSettings.h"

#include "SceneHomeTestFixture.h"
#include "engine/audio/AudioEngine.h"
#include "game/battle/SceneGame.h"
#include "game/store/GameSettings.h"
#include "game/store/PlayerSettings.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

namespace {

class SceneSettingsTest : public zerbtest::SceneHomeTestFixture {
protected:
    void click(engine::Node* button) { tap(worldPositionOf(button)); }

    engine::AudioEngine& audioEngine = engine::AudioEngine::instance();
};

} // namespace

TEST_F(SceneSettingsTest, EachSettingChangesIsSavedAndAppliesAtOnce) {
    // One step below full, so the first of the two taps on plus reaches 10 and the second has
    // nothing left to add.
    PlayerSettings::musicLevel.write(9);
    SceneSettings* settings = SceneSettings::create();
    ASSERT_NE(settings, nullptr);
    scene->addChild(settings);
    ASSERT_EQ(settings->getRows().size(), 2u);
    const SceneSettings::Row& music = settings->getRows()[0];
    const SceneSettings::Row& effects = settings->getRows()[1];
    EXPECT_EQ(music.value->getString(), "90%");
    EXPECT_EQ(effects.value->getString(), "100%");
    EXPECT_FALSE(effects.plus->isEnabled()) << "already full";

    click(music.plus);
    click(music.plus);
    EXPECT_EQ(PlayerSettings::musicLevel.read(), 10) << "no level beyond full";
    EXPECT_FALSE(music.plus->isEnabled());
    // Ten taps go from 10 down to 0; the two left over must not push the level below it.
    for (int i = 0; i < 12; ++i) {
        click(effects.minus);
    }
    EXPECT_EQ(PlayerSettings::effectsLevel.read(), 0);
    EXPECT_EQ(effects.value->getString(), "0%");
    EXPECT_FALSE(effects.minus->isEnabled());
    EXPECT_FLOAT_EQ(audioEngine.getEffectsLevel(), 0.0f) << "heard at once";
    click(music.minus);
    EXPECT_FLOAT_EQ(audioEngine.getMusicLevel(), 0.9f);

    ASSERT_NE(settings->getShakeButton(), nullptr);
    EXPECT_TRUE(GameSettings::isScreenShakeOn());
    click(settings->getShakeButton());
    EXPECT_FALSE(GameSettings::isScreenShakeOn()) << "the screen shake switches off";
    click(settings->getShakeButton());
    EXPECT_TRUE(GameSettings::isScreenShakeOn());

    click(settings->getCloseButton());
    EXPECT_EQ(settings->getParent(), nullptr);
}

TEST_F(SceneSettingsTest, SavedLevelsAreHeardFromLaunchAndDamagedOnesAreHeldWithinTheScale) {
    // Level n is heard as n / 10, held between 0 and 1: 3 gives 0.3, -4 gives 0.0 and 99 gives
    // 1.0.
    const std::pair<int, float> cases[] = {{3, 0.3f}, {0, 0.0f}, {-4, 0.0f}, {99, 1.0f}};
    for (auto [saved, level] : cases) {
        PlayerSettings::musicLevel.write(saved);
        PlayerSettings::apply();
        EXPECT_FLOAT_EQ(audioEngine.getMusicLevel(), level) << saved;
    }
}

TEST_F(SceneSettingsTest, TheHomeScreensButtonOpensItOnceAndOnlyWithNoOverlayOpen) {
    ASSERT_NE(openHome(), nullptr);
    engine::Node* button = layoutChild(SceneHome::TAG_SETTINGS_BUTTON);
    ASSERT_NE(button, nullptr) << "the settings button lies on the layout";
    click(button);
    EXPECT_NE(home->getChildByTag(SceneHome::TAG_SETTINGS), nullptr);
    // Taken away by hand, so an overlay found under this tag at the end could come just from
    // openSettings() below.
    home->getChildByTag(SceneHome::TAG_SETTINGS)->removeFromParent();

    home->tapBtn(layoutChild(70)); // the help overlay
    ASSERT_NE(home->getChildByTag(SceneHome::TAG_HELP), nullptr);
    // Called directly, so the refusal has to come from the home screen and not from the help
    // overlay covering the button.
    home->openSettings();
    EXPECT_EQ(home->getChildByTag(SceneHome::TAG_SETTINGS), nullptr) << "not over the help";
}

TEST_F(SceneSettingsTest, ThePausePopUpOpensItAndTheBattleStaysPausedBeneath) {
    SaveKeys::helpFinished.write(1);
    SceneGame* game = SceneGame::create();
    ASSERT_NE(game, nullptr);
    scene->addChild(game);
    game->tapPause();
    engine::Node* pause = game->getChildByTag(SceneGame::TAG_POPUP_PAUSE);
    ASSERT_NE(pause, nullptr);
    engine::Node* button = pause->getChildByTag(SceneGame::TAG_SETTINGS_BUTTON);
    ASSERT_NE(button, nullptr);
    click(button);
    auto* settings = dynamic_cast<SceneSettings*>(game->getChildByTag(SceneGame::TAG_SETTINGS));
    ASSERT_NE(settings, nullptr);
    click(settings->getCloseButton());
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_SETTINGS), nullptr);
    EXPECT_NE(game->getChildByTag(SceneGame::TAG_POPUP_PAUSE), nullptr);
    // Closing the settings must not resume the battle, because the pause pop-up is still open.
    EXPECT_TRUE(engine::Director::instance().isPaused());
}
