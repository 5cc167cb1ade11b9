/*
 * Checks the home screen as a whole: what it shows from saved values, its music, advertisements
 * and review prompt, and how its buttons open overlays or start the game. Saved values, planned
 * random draws, window size and replaced resources are set up before openHome() where the opening
 * itself depends on them. Buttons are either pressed by simulated touches or triggered through
 * tapBtn(), which reaches the handler even when an overlay would swallow the touch. Results are
 * read from labels, sprite frames, recorded audio, host calls and logs.
 */
#include "SceneHomeTestFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "game/growth/PartsGameLevelUpLayer.h"
#include "game/screens/PartsShopCellLayer.h"
#include "game/screens/SceneHelp.h"
#include "game/screens/SceneMission.h"
#include "game/screens/SceneShop.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int TAG_ROBOT = 1;
constexpr int TAG_START = 30;
constexpr int TAG_SHOP_BUTTON = 31;
constexpr int TAG_MISSION_BUTTON = 32;
constexpr int TAG_COINS = 37;
constexpr int TAG_HELP_BUTTON = 70;
constexpr int TAG_LEVEL_UP_BUTTON = 80;
// In order: coins, high score, best combo, best kill count, kill tally and best stages cleared.
constexpr int RECORD_TAGS[] = {37, 46, 47, 48, 49, 50};
// In order: hp, mp, power, speed, charge and recover.
constexpr int RANK_TAGS[] = {10, 11, 12, 13, 14, 15};
constexpr const char* TAP_SOUND = "sound/zerb.mp3";

class SceneHomeTest : public zerbtest::SceneHomeTestFixture {};

TEST_F(SceneHomeTest, FirstOpeningShowsZerosAndRankG) {
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(host.count("reviewAlert"), 0u);
    // Opening the screen counts the visit itself, and the review prompt depends on that count.
    EXPECT_EQ(SaveKeys::homeVisitCount.read(), 1);
    for (int tag : RECORD_TAGS) {
        EXPECT_EQ(labelText(tag), "0") << tag;
    }
    for (int tag : RANK_TAGS) {
        EXPECT_EQ(frameOf(tag), "status_g.png") << tag;
    }
    EXPECT_EQ(frameOf(TAG_ROBOT), "robo_n_0001.png");
    EXPECT_TRUE(home->areButtonsEnabled());
    EXPECT_FLOAT_EQ(home->getLayoutLift(), 0);
}

TEST_F(SceneHomeTest, StartsTheMenuMusicAndTheAdvertisements) {
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(audio->getCurrentMusic(), "sound/menu_bgm.mp3");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.2f);
    std::vector<engine::AudioCall> plays = audio->callsOf(engine::AudioCall::Operation::PlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(host.count("hideGameFeat"), 1u);
    // The banner is due between the 41st and the 50th step: it must be absent after 40 and present
    // after 10 more.
    step(40);
    EXPECT_EQ(host.count("showAdView"), 0u);
    step(10);
    EXPECT_EQ(host.count("showAdView"), 1u);
    EXPECT_EQ(host.count("showAidAd"), 0u) << "the draw of 1 shows no advertisement";
}

TEST_F(SceneHomeTest, OneOpeningInFourShowsAnAdvertisement) {
    // An advertisement is due when the draw is divisible by 4. 0xFFFFFFFC is 4 × 1073741823, so it
    // counts as a hit and also checks that draws of 2^31 and above are handled.
    const std::pair<uint32_t, bool> cases[] = {{0, true},  {4, true},  {0xFFFFFFFC, true},
                                               {1, false}, {2, false}, {7, false}};
    for (const auto& [draw, shown] : cases) {
        // The host keeps its calls from one opening to the next, so they are cleared to count this
        // round alone.
        host.calls.clear();
        // Must be set before openHome(), because the opening makes the draw.
        plannedDraws = {draw};
        zerbtest::LogCapture log(engine::log::Level::Debug);
        ASSERT_NE(openHome(), nullptr);
        step(40);
        EXPECT_EQ(host.count("showAidAd"), 0u) << draw;
        step(10);
        EXPECT_EQ(host.count("showAidAd"), shown ? 1u : 0u) << draw;
        // The log entry goes with the advertisement: it is written on a hit and absent on a miss.
        EXPECT_EQ(log.count("aid"), shown ? 1u : 0u) << draw;
        closeHome();
    }
}

TEST_F(SceneHomeTest, ShowsTheSavedRecordsRanksAndCoins) {
    // The values differ from one another, so a label filled from the wrong key shows up.
    SaveKeys::coinBalance.write(12480);
    SaveKeys::highScore.write(1234567);
    SaveKeys::bestCombo.write(64);
    SaveKeys::bestKillCount.write(3120);
    SaveKeys::killTally.write(29050);
    SaveKeys::bestStagesCleared.write(1234);
    // A different letter per status, so that a swapped tag shows.
    SaveKeys::hpRank.write("f");
    SaveKeys::mpRank.write("e");
    SaveKeys::powerRank.write("d");
    SaveKeys::speedRank.write("c");
    SaveKeys::chargeRank.write("b");
    SaveKeys::recoverRank.write("s");
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(labelText(37), "12,480");
    EXPECT_EQ(labelText(46), "1,234,567");
    EXPECT_EQ(labelText(47), "64");
    EXPECT_EQ(labelText(48), "3,120");
    EXPECT_EQ(labelText(49), "29,050");
    EXPECT_EQ(labelText(50), "1234") << "the stage count has no separator";
    const std::pair<int, const char*> ranks[] = {{10, "status_f.png"}, {11, "status_e.png"},
                                                 {12, "status_d.png"}, {13, "status_c.png"},
                                                 {14, "status_b.png"}, {15, "status_s.png"}};
    for (const auto& [tag, frame] : ranks) {
        EXPECT_EQ(frameOf(tag), frame) << tag;
    }
}

TEST_F(SceneHomeTest, TheRobotIsRedOnceLimiterReleaseOneIsBought) {
    SaveKeys::limiterRelease1Bought.write(1);
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(frameOf(TAG_ROBOT), "robo_n_red_0001.png");
}

TEST_F(SceneHomeTest, TheReviewPromptComesFromTheEleventhOpeningUntilTheReviewIsDone) {
    // The visit count stays in the store when the screen closes, so the loop really makes thirteen
    // successive openings.
    for (int opening = 1; opening <= 13; ++opening) {
        host.calls.clear();
        if (opening == 13) {
            SaveKeys::reviewDone.write(1); // as the host stores it
        }
        ASSERT_NE(openHome(), nullptr);
        // Openings 1 to 10 are too early, 11 and 12 prompt, and 13 is silent because the review
        // was marked done just before it. The visit count goes on rising all the same.
        bool expected = opening == 11 || opening == 12;
        EXPECT_EQ(host.count("reviewAlert"), expected ? 1u : 0u) << "opening " << opening;
        EXPECT_EQ(SaveKeys::homeVisitCount.read(), opening);
        closeHome();
    }
}

TEST_F(SceneHomeTest, TwoQuickTapsOnStartMakeOneSoundAndOneSceneChange) {
    ASSERT_NE(openHome(), nullptr);
    // Opening the screen makes an advertisement draw of its own, so the counter restarts here to
    // cover the buttons alone.
    draws = 0;
    engine::Director& director = engine::Director::instance();
    pressHomeButton(TAG_START);
    EXPECT_TRUE(director.isInTransition());
    EXPECT_FALSE(home->areButtonsEnabled());
    // Even if a touch reached the home screen during the fade, its buttons would ignore it.
    director.getEventDispatcher().setEnabled(true);
    pressHomeButton(TAG_START);
    // Calls the handler directly: once the start button has been used, the other buttons must be
    // dead too, with neither a sound nor an overlay.
    home->tapBtn(homeButton(TAG_MISSION_BUTTON));
    EXPECT_EQ(effectCount(TAP_SOUND), 1u);
    EXPECT_EQ(home->getChildByTag(SceneHome::TAG_MISSION), nullptr);
    EXPECT_EQ(draws, 0) << "the start button makes no advertisement draw";

    // The pointer would dangle once the old scene is gone, so it is cleared before the steps that
    // finish the fade.
    home = nullptr; // the fade destroys it
    step(70);
    ASSERT_FALSE(director.isInTransition());
    EXPECT_EQ((*director.getRunningScene()->getChildren().begin())->getClassName(), "SceneGame");
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getDelegate(), nullptr)
        << "the home screen deleted the ranking client with itself as delegate";
}

struct OverlayCase {
    const char* name;
    int button;
    int tag;
    // Compared with getClassName(), so the test also notices the wrong layer being added under the
    // right tag.
    const char* layerClass;
};

// Runs the same checks once per overlay button.
class SceneHomeOverlayTest : public SceneHomeTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(SceneHomeOverlayTest, EachButtonOpensItsOverlayOnce) {
    ASSERT_NE(openHome(), nullptr);
    draws = 0;
    pressHomeButton(GetParam().button);
    engine::Node* overlay = home->getChildByTag(GetParam().tag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getClassName(), GetParam().layerClass);
    EXPECT_EQ(effectCount(TAP_SOUND), 1u);
    EXPECT_EQ(draws, 1) << "one advertisement draw per overlay button";
    // The shop and the level-up layer report back to the home screen, which redraws coins, robot
    // or ranks. The help layer has nothing to report and gets no delegate.
    if (auto* shop = dynamic_cast<SceneShop*>(overlay)) {
        EXPECT_EQ(shop->delegate, home);
    }
    if (auto* levelUp = dynamic_cast<PartsGameLevelUpLayer*>(overlay)) {
        EXPECT_EQ(levelUp->delegate, home);
    }
    if (auto* help = dynamic_cast<SceneHelp*>(overlay)) {
        EXPECT_EQ(help->delegate, nullptr);
    }

    // The overlay swallows every touch: the same button cannot be reached through it.
    pressHomeButton(GetParam().button);
    EXPECT_EQ(effectCount(TAP_SOUND), 1u);
    // Reached all the same (a second finger), the button opens nothing more.
    home->tapBtn(homeButton(GetParam().button));
    // The handler plays its sound and makes its draw before it matters whether an overlay may
    // open, so both counters rise although nothing new appears.
    EXPECT_EQ(effectCount(TAP_SOUND), 2u);
    EXPECT_EQ(draws, 2);
    // Counted by hand, because looking up the tag would return one overlay even if there were two.
    size_t overlays = 0;
    for (engine::Node* child : home->getChildren()) {
        overlays += child->getTag() == GetParam().tag ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1u);
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneHomeOverlayTest,
                         ::testing::Values(OverlayCase{"Shop", TAG_SHOP_BUTTON, 1, "SceneShop"},
                                           OverlayCase{"Missions", TAG_MISSION_BUTTON, 2, "SceneMission"},
                                           OverlayCase{"Help", TAG_HELP_BUTTON, 3, "SceneHelp"},
                                           OverlayCase{"LevelUp", TAG_LEVEL_UP_BUTTON, 4,
                                                       "PartsGameLevelUpLayer"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneHomeTest, TwoOverlayButtonsReleasedTogetherOpenOnlyTheFirst) {
    ASSERT_NE(openHome(), nullptr);
    draws = 0;
    engine::Vec2 shop = worldPositionOf(layoutChild(TAG_SHOP_BUTTON));
    engine::Vec2 missions = worldPositionOf(layoutChild(TAG_MISSION_BUTTON));
    touch(engine::TouchPhase::Began, 0, shop);
    // Both fingers are down before either is lifted, so both buttons hold their touch before an
    // overlay exists to swallow it. The order of release then decides which one opens.
    touch(engine::TouchPhase::Began, 1, missions);
    touch(engine::TouchPhase::Ended, 0, shop);
    touch(engine::TouchPhase::Ended, 1, missions);
    EXPECT_NE(home->getChildByTag(SceneHome::TAG_SHOP), nullptr);
    EXPECT_EQ(home->getChildByTag(SceneHome::TAG_MISSION), nullptr);
    // The second button still reacts with a sound and a draw; only its overlay is held back.
    EXPECT_EQ(effectCount(TAP_SOUND), 2u);
    EXPECT_EQ(draws, 2);
}

TEST_F(SceneHomeTest, OverlaysBlockEachOtherAsListed) {
    struct Case {
        int present;
        int button;
        bool opens;
    };
    // The level-up layer keeps only the level-up button from opening another one.
    const Case cases[] = {
        {SceneHome::TAG_SHOP, TAG_LEVEL_UP_BUTTON, false},
        {SceneHome::TAG_MISSION, TAG_HELP_BUTTON, false},
        {SceneHome::TAG_HELP, TAG_SHOP_BUTTON, false},
        {SceneHome::TAG_LEVEL_UP, TAG_LEVEL_UP_BUTTON, false},
        {SceneHome::TAG_LEVEL_UP, TAG_MISSION_BUTTON, true},
    };
    const std::pair<int, int> openedTag[] = {{TAG_SHOP_BUTTON, SceneHome::TAG_SHOP},
                                             {TAG_MISSION_BUTTON, SceneHome::TAG_MISSION},
                                             {TAG_HELP_BUTTON, SceneHome::TAG_HELP},
                                             {TAG_LEVEL_UP_BUTTON, SceneHome::TAG_LEVEL_UP}};
    for (const Case& c : cases) {
        ASSERT_NE(openHome(), nullptr);
        // An empty layer is enough, since the check goes by the tag of the child that is present.
        engine::Node* blocker = engine::Layer::create();
        home->addChild(blocker, 0, c.present);
        home->tapBtn(homeButton(c.button));
        int tag = 0;
        // Finds the tag under which the pressed button's overlay would appear.
        for (const auto& [button, overlayTag] : openedTag) {
            tag = button == c.button ? overlayTag : tag;
        }
        engine::Node* opened = home->getChildByTag(tag);
        // When the blocker has the same tag as the overlay being opened, the lookup finds the
        // blocker itself, so it has to be ruled out before anything counts as opened.
        EXPECT_EQ(opened != nullptr && opened != blocker, c.opens) << c.present << " " << c.button;
        closeHome();
    }
}

TEST_F(SceneHomeTest, OneOverlayTapInSixShowsAnAdvertisement) {
    // An advertisement is due when the draw is divisible by 6; 4294967292 is 6 × 715827882, a hit
    // near the upper end of the 32-bit range.
    const std::pair<uint32_t, bool> cases[] = {
        {0, true}, {6, true}, {4294967292u, true}, {3, false}, {8, false}};
    ASSERT_NE(openHome(), nullptr);
    step(60); // past the opening's own advertisement wait
    for (const auto& [draw, shown] : cases) {
        host.calls.clear();
        plannedDraws = {draw};
        // From the second round on the shop is already open and would swallow a touch, so the
        // handler is called directly. It draws even though no further shop opens.
        home->tapBtn(homeButton(TAG_SHOP_BUTTON));
        step(40);
        EXPECT_EQ(host.count("showAidAd"), 0u) << draw;
        step(10);
        EXPECT_EQ(host.count("showAidAd"), shown ? 1u : 0u) << draw;
    }
}

TEST_F(SceneHomeTest, BuyingLimiterReleaseOneInTheShopTurnsTheRobotRed) {
    // Far more than needed, so that the purchase cannot fail for lack of coins.
    SaveKeys::coinBalance.write(1000000);
    ASSERT_NE(openHome(), nullptr);
    pressHomeButton(TAG_SHOP_BUTTON);
    auto* shop = dynamic_cast<SceneShop*>(home->getChildByTag(SceneHome::TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    PartsShopCellLayer* limiter = shop->getCell(9);
    ASSERT_NE(limiter, nullptr);
    shop->onTapBuyBtn(limiter);
    // Buying takes two steps: the buy button only raises a question, which the shop holds under
    // tag 0, and the positive answer to it carries out the purchase.
    auto* question = dynamic_cast<engine::Layer*>(shop->getChildByTag(0));
    ASSERT_NE(question, nullptr);
    shop->tapPositiveButton(question);

    EXPECT_EQ(SaveKeys::limiterRelease1Bought.read(), 1);
    EXPECT_EQ(frameOf(TAG_ROBOT), "robo_n_red_0001.png");
    EXPECT_LT(SaveKeys::coinBalance.read(), 1000000);
    // The price is not written into the test; the label must match whatever balance the purchase
    // left in the store.
    EXPECT_EQ(labelText(TAG_COINS), Utility::putComma(SaveKeys::coinBalance.read()));
}

TEST_F(SceneHomeTest, AnotherPurchaseLeavesTheRobotAsItWas) {
    ASSERT_NE(openHome(), nullptr);
    SaveKeys::coinBalance.write(350);
    // Reports a purchase without the shop. The handler reads the balance from the store again, so
    // the new value has to be written first.
    home->onBuyShopItem(0);
    EXPECT_EQ(frameOf(TAG_ROBOT), "robo_n_0001.png");
    EXPECT_EQ(labelText(TAG_COINS), "350");
}

TEST_F(SceneHomeTest, AConfirmedAllocationRedrawsTheRanks) {
    ASSERT_NE(openHome(), nullptr);
    SaveKeys::hpRank.write("c");
    SaveKeys::chargeRank.write("s");
    // Called as the level-up layer's delegate would be. All ranks are read again from the store,
    // so the two written after opening appear and the untouched one stays at g.
    home->completePowerUp();
    EXPECT_EQ(frameOf(10), "status_c.png");
    EXPECT_EQ(frameOf(14), "status_s.png");
    EXPECT_EQ(frameOf(15), "status_g.png");
}

TEST_F(SceneHomeTest, RewardCoinsShowAtOnce) {
    ASSERT_NE(openHome(), nullptr);
    SaveKeys::coinBalance.write(2500);
    // The ranking client passes the reward on to the home screen, its delegate, which reads the
    // stored balance again.
    DataManagerHome::sharedDataManager()->onGetReward();
    EXPECT_EQ(labelText(TAG_COINS), "2,500");
}

TEST_F(SceneHomeTest, AnyReleasedKeyAsksTheHostToQuit) {
    ASSERT_NE(openHome(), nullptr);
    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();
    const engine::KeyCode keys[] = {engine::KeyCode::Back, engine::KeyCode::Escape, engine::KeyCode::A,
                                    engine::KeyCode::Unknown};
    size_t expected = 0;
    for (engine::KeyCode key : keys) {
        // The second argument tells pressing (true) from releasing (false); the request goes out
        // on release alone.
        dispatcher.dispatchKey(key, true);
        EXPECT_EQ(host.count("showFinish"), expected) << "pressing alone does nothing";
        dispatcher.dispatchKey(key, false);
        EXPECT_EQ(host.count("showFinish"), ++expected);
    }
}

TEST_F(SceneHomeTest, ATallScreenLiftsTheLayout) {
    // The reference node's lower edge is at 216; a 1136 × 500 window shows the design area from
    // y 176, so the edge must rise to 276.
    engine::Director::instance().setFrameSize({1136, 500});
    ASSERT_NE(openHome(), nullptr);
    // The visible bottom is at (852 - 500) / 2 = 176. The edge belongs 100 above it, at 276, so it
    // moves up by 276 - 216 = 60.
    EXPECT_FLOAT_EQ(home->getLayoutLift(), 60);
    EXPECT_EQ(home->getLayoutRoot()->convertToWorldSpace({568, 216}), (engine::Vec2{568, 276}));
}

TEST_F(SceneHomeTest, LeavingTheHomeScreenDeletesTheRankingClient) {
    ASSERT_NE(openHome(), nullptr);
    // Valid only until closeHome(), which deletes the client. The checks afterwards therefore ask
    // for the shared instance again and find a new one with no delegate and rank 0.
    DataManagerHome* client = DataManagerHome::sharedDataManager();
    EXPECT_EQ(client->getDelegate(), home);
    client->setMyRank(5);
    closeHome();
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getDelegate(), nullptr);
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 0);
}

TEST_F(SceneHomeTest, AnUnreadableLayoutGivesNoHomeScreen) {
    // Replaces the layout before opening, since it is read while the screen is being created.
    overlayResources({{"image/Home_1.json", "not json"}});
    zerbtest::LogCapture log;
    EXPECT_EQ(openHome(), nullptr);
    EXPECT_GE(log.count("cannot open the home screen"), 1u);
}

TEST_F(SceneHomeTest, ALayoutWithoutItsChildrenIsLoggedAndStillWorks) {
    // This layout parses but has a bare root, so every lookup by tag fails while the screen itself
    // can still be created.
    overlayResources({{"image/Home_1.json", R"({"root": {"type": "node", "size": [1136, 852]}})"}});
    zerbtest::LogCapture log;
    ASSERT_NE(openHome(), nullptr);
    EXPECT_GE(log.count("has no child with tag 37"), 1u);
    EXPECT_GE(log.count("has no button with tag 30"), 1u);
    // Each of these calls updates nodes that this layout lacks, so they check that the handlers
    // cope with missing labels, sprites and frame.
    home->onBuyShopItem(0);
    home->completePowerUp();
    DataManagerHome::sharedDataManager()->jsonParse(R"({"world_normal": [], "myrank_normal": 1})");
    EXPECT_EQ(home->getChildByTag(SceneHome::TAG_RANKING_BOARD), nullptr) << "no frame, no board";
    // Runs past the 50th step, by which the delayed advertisement work has been done on this
    // layout as well.
    step(60);
}

} // namespace
