/*
 * Follows a battle from its start through help, pause, quit and teardown, using the real scene
 * with a recording host and audio. The tests either call the scene's handlers directly or tap
 * pop-up buttons at their world position, then check the Director, the pop-ups found by tag, the
 * save keys and the order of host calls. The game state in DataManagerGame acts as the gate:
 * pausing needs state 1, while the sticks are also heard in state 4. Taps at a position need an
 * uncovered pop-up, so those tests mark the help as finished before the scene is created.
 */
#include "game/battle/SceneGame.h"

#include "BattleTestFixture.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "game/app/DebugDump.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameControllerSprite.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/SceneHelp.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int TAG_POSITIVE = 2;
constexpr int TAG_NEGATIVE = 3;

class SceneGameFlowTest : public zerbtest::BattleTestFixture {
protected:
    /// A battle of a player who has seen the help: no overlay covers the pause pop-ups.
    SceneGame* startBattleWithoutHelp() {
        // Has to be written before the scene exists, because the choice whether to show the help
        // is made as the battle starts.
        SaveKeys::helpFinished.write(1);
        return startBattle();
    }

    SceneGame* startBattle() {
        game = SceneGame::create();
        scene->addChild(game);
        return game;
    }

    static engine::Node* layoutOf(engine::Node* overlay) {
        for (engine::Node* child : overlay->getChildren()) {
            // The layout is recognised by what it holds: the first child that itself has a child
            // tagged 2 or 4. Without such a child the result is null.
            if (child->getChildByTag(TAG_POSITIVE) != nullptr || child->getChildByTag(4) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }

    /// Taps the button with `buttonTag` of the pop-up with `popUpTag`.
    void tapPopUpButton(int popUpTag, int buttonTag) {
        engine::Node* popUp = game->getChildByTag(popUpTag);
        // A failed ASSERT here leaves just this helper; the calling test records the failure and
        // carries on.
        ASSERT_NE(popUp, nullptr);
        engine::Node* button = layoutOf(popUp)->getChildByTag(buttonTag);
        ASSERT_NE(button, nullptr);
        // The tap goes through touch handling at the button's place on screen, so whatever lies on
        // top would receive it instead.
        tap(worldPositionOf(button));
    }

    /// The host calls since `since`, by name.
    std::vector<std::string> hostCallsSince(size_t since) const {
        std::vector<std::string> names;
        for (size_t i = since; i < host.calls.size(); ++i) {
            names.push_back(host.calls[i].name);
        }
        return names;
    }

    bool hasHelp() const {
        for (engine::Node* child : game->getChildren()) {
            if (dynamic_cast<SceneHelp*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }

    SceneGame* game = nullptr;
};

TEST_F(SceneGameFlowTest, StartHidesTheAdsAndPlaysTheBattleMusic) {
    startBattle();
    // ASSERT rather than EXPECT, as the next lines index into the list.
    ASSERT_GE(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].name, "hideAdView");
    EXPECT_EQ(host.calls[1].name, "hideGameFeat");
    EXPECT_EQ(audio->getCurrentMusic(), "sound/bgm.mp3");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(SceneGameFlowTest, NewPlayerGetsTheHelpFirstAndFinishingItIsRemembered) {
    startBattle();
    ASSERT_TRUE(hasHelp());
    step(200);
    // After 200 frames there is still no enemy, which shows that the battle waits for the help to
    // finish.
    EXPECT_EQ(DataManagerGame::sharedDataManager()->getEnemyCount(), 0);

    size_t before = host.calls.size();
    // Called directly instead of paging through the help. The ads are hidden again at this point,
    // and further host calls may follow, so the size check sets a minimum.
    game->onFinishHelp();
    EXPECT_EQ(SaveKeys::helpFinished.read(), 1);
    std::vector<std::string> calls = hostCallsSince(before);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "hideAdView");
    EXPECT_EQ(calls[1], "hideGameFeat");
}

TEST_F(SceneGameFlowTest, ReturningPlayerGoesStraightIntoTheBattle) {
    SaveKeys::helpFinished.write(1);
    startBattle();
    EXPECT_FALSE(hasHelp());
}

TEST_F(SceneGameFlowTest, PauseStopsTheBattleAndAsksWhetherToGoOn) {
    startBattle();
    // The wave number goes into the pause message, so 3 must appear there as "STAGE 3".
    DataManagerGame::sharedDataManager()->setWave(3);
    size_t before = host.calls.size();
    game->tapPause();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    auto* popUp = dynamic_cast<PopUpLayer*>(game->getChildByTag(SceneGame::TAG_POPUP_PAUSE));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getLocalZOrder(), 3);
    // The cast matters because the delegate base may sit at a different address inside the scene
    // than the scene itself.
    EXPECT_EQ(popUp->delegate, static_cast<PopUpLayerDelegate*>(game));
    EXPECT_EQ(hostCallsSince(before), (std::vector<std::string>{"showAdView", "showGameFeat"}));
    EXPECT_EQ(audio->playedEffects().back(), "sound/zerb.mp3");

    bool messageFound = false;
    for (engine::Node* child : layoutOf(popUp)->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            messageFound = messageFound || label->getString() == "- ポーズ -\n\nSTAGE 3";
        }
    }
    EXPECT_TRUE(messageFound);
}

class SceneGamePauseGateTest : public SceneGameFlowTest, public ::testing::WithParamInterface<int> {};

// State 1 is left out of the values because it is the one in which pausing works. The host calls
// are compared too, so a refused pause must not bring up the ads either.
TEST_P(SceneGamePauseGateTest, PauseDoesNothingUnlessTheBattleRuns) {
    startBattle();
    DataManagerGame::sharedDataManager()->setGameState(GetParam());
    size_t before = host.calls.size();
    game->tapPause();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_POPUP_PAUSE), nullptr);
    EXPECT_EQ(host.calls.size(), before);
}

// 2: HP has just reached 0, 3: dead, 4: level-up layer open.
INSTANTIATE_TEST_SUITE_P(States, SceneGamePauseGateTest, ::testing::Values(0, 2, 3, 4));

TEST_F(SceneGameFlowTest, ContinueResumesAndHidesTheAds) {
    startBattleWithoutHelp();
    game->tapPause();
    size_t before = host.calls.size();
    tapPopUpButton(SceneGame::TAG_POPUP_PAUSE, TAG_POSITIVE);
    step();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_POPUP_PAUSE), nullptr);
    // The exact list shows that continuing hides both ads once and makes no other host call.
    EXPECT_EQ(hostCallsSince(before), (std::vector<std::string>{"hideAdView", "hideGameFeat"}));
    EXPECT_EQ(audio->playedEffects().back(), "sound/btn_ok.mp3");
}

TEST_F(SceneGameFlowTest, QuitThenNoThenContinueReturnsToTheRunningBattle) {
    startBattleWithoutHelp();
    game->tapPause();
    tapPopUpButton(SceneGame::TAG_POPUP_PAUSE, TAG_NEGATIVE);
    engine::Node* pausePopUp = game->getChildByTag(SceneGame::TAG_POPUP_PAUSE);
    ASSERT_NE(pausePopUp, nullptr);
    // The pause pop-up is hidden, not removed, so the pointer stays usable and answering no can
    // bring it back.
    EXPECT_FALSE(pausePopUp->isVisible());
    ASSERT_NE(game->getChildByTag(SceneGame::TAG_POPUP_QUIT), nullptr);

    tapPopUpButton(SceneGame::TAG_POPUP_QUIT, TAG_NEGATIVE);
    step();
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_POPUP_QUIT), nullptr);
    EXPECT_TRUE(pausePopUp->isVisible());
    // Declining to quit returns to the pause menu, not to the battle, so the Director must still
    // be paused.
    EXPECT_TRUE(engine::Director::instance().isPaused());

    size_t before = host.calls.size();
    tapPopUpButton(SceneGame::TAG_POPUP_PAUSE, TAG_POSITIVE);
    step();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_POPUP_PAUSE), nullptr);
    EXPECT_EQ(hostCallsSince(before), (std::vector<std::string>{"hideAdView", "hideGameFeat"}));
    EXPECT_FALSE(engine::Director::instance().isInTransition());
}

TEST_F(SceneGameFlowTest, QuitConfirmedLeavesForHomeWithTheBannerShown) {
    startBattleWithoutHelp();
    game->tapPause();
    tapPopUpButton(SceneGame::TAG_POPUP_PAUSE, TAG_NEGATIVE);
    size_t before = host.calls.size();
    tapPopUpButton(SceneGame::TAG_POPUP_QUIT, TAG_POSITIVE);
    // Checked without a frame in between: confirming must lift the pause and start the transition
    // within the tap itself.
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_TRUE(engine::Director::instance().isInTransition());
    // The home screen that comes next makes host calls of its own; the battle hides nothing.
    for (const std::string& call : hostCallsSince(before)) {
        EXPECT_NE(call, "hideAdView");
    }
}

TEST_F(SceneGameFlowTest, ConfirmingTheSkipNoticeResumesAndRemembersIt) {
    startBattleWithoutHelp();
    // Paused by hand so that the resume below has something to undo. The notice is also built by
    // hand; its tag and delegate let the scene recognise the answer.
    engine::Director::instance().pause();
    PopUpLayer* notice = PopUpLayer::create("notice", "OK", "");
    ASSERT_NE(notice, nullptr);
    notice->setTag(SceneGame::TAG_POPUP_SKIP_NOTICE);
    notice->delegate = game;
    game->addChild(notice, 3);
    tapPopUpButton(SceneGame::TAG_POPUP_SKIP_NOTICE, TAG_POSITIVE);
    step();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(SaveKeys::stageSkipNoticeSeen.read(), 1);
    EXPECT_EQ(game->getChildByTag(SceneGame::TAG_POPUP_SKIP_NOTICE), nullptr);
}

TEST_F(SceneGameFlowTest, SticksReportOnlyWhileTheBattleRunsOrLevelsUp) {
    startBattle();
    auto* left = dynamic_cast<PartsGameControllerSprite*>(game->getChildByTag(SceneGame::TAG_STICK_LEFT));
    auto* right = dynamic_cast<PartsGameControllerSprite*>(game->getChildByTag(SceneGame::TAG_STICK_RIGHT));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    DataManagerGame* data = DataManagerGame::sharedDataManager();

    // In state 3 the report is dropped whole: the flag stays off and the angle keeps its
    // construction value of 270.
    data->setGameState(3);
    game->touching(left, 45);
    EXPECT_FALSE(data->getIsTappedLeft());
    EXPECT_EQ(data->getAngleLeft(), 270);

    data->setGameState(4);
    game->touching(left, 45);
    EXPECT_TRUE(data->getIsTappedLeft());
    EXPECT_EQ(data->getAngleLeft(), 45);
    // A release carries its own angle, so 60 replaces the 45 from the last touch report, and the
    // left stick is noted as 1.
    game->touchEnd(left, 60);
    EXPECT_FALSE(data->getIsTappedLeft());
    EXPECT_EQ(data->getAngleLeft(), 60);
    EXPECT_EQ(data->getLastTapped(), 1);

    data->setGameState(1);
    data->setRockRecastTimeCount(1.0f);
    game->touching(right, 120);
    EXPECT_TRUE(data->getIsTappedRight());
    EXPECT_EQ(data->getAngleRight(), 120);
    game->touchEnd(right, 130);
    EXPECT_FALSE(data->getIsTappedRight());
    EXPECT_EQ(data->getAngleRight(), 130);
    // The right stick is noted as 2, the value that makes the robot keep facing the aim after both
    // sticks are released.
    EXPECT_EQ(data->getLastTapped(), 2);
}

TEST_F(SceneGameFlowTest, DebugDumpShowsTheBattleStateWhileTheBattleLives) {
    startBattle();
    DataManagerGame::sharedDataManager()->setScoreCount(1234);
    engine::Json state = DebugDump::battleState();
    ASSERT_TRUE(state.is_object());
    // The dump has a fixed number of entries, so adding or removing one means changing this count.
    EXPECT_EQ(state.size(), 39u);
    EXPECT_EQ(state["ScoreCount"], 1234);
    EXPECT_EQ(state["GameState"], 1);
    EXPECT_EQ(state["CharacterMaxHP"], 50.0);
    EXPECT_TRUE(state["WaveVec"].is_array());

    game->removeFromParent();
    step();
    // The null check comes before the next sharedDataManager() call, since that call creates a new
    // instance.
    EXPECT_TRUE(DebugDump::battleState().is_null());
    // The next battle state is a fresh one.
    EXPECT_EQ(DataManagerGame::sharedDataManager()->getScoreCount(), 0);
}

} // namespace
