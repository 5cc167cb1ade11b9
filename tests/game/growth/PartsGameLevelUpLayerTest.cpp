/*
 * Tests the layer on which a player spends status points, mounted on a bare scene with a counting
 * delegate in place of the battle. A test first writes the saved levels, ranks and unspent points,
 * then calls open(), since the layer shows what was saved when it was created. It then taps
 * buttons by tag and reads labels, bars, pictures and sounds. Allocations live in the layer until
 * the confirmation writes them to the save keys; the delegate hears of it after the last pop-up. A
 * second fixture swaps in a temporary resource folder to try damaged files.
 */
#include "game/growth/PartsGameLevelUpLayer.h"

#include "LevelUpLayerAnswers.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleTestFixture.h"
#include "game/growth/PartsGameLevelUpLayerDelegate.h"
#include "game/store/SaveKeys.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int TAG_HEADING = 2;
constexpr int TAG_REMAINING = 3;
constexpr int TAG_CONFIRM = 4;
// From here to TAG_BAR_B each tag is the first of a group, to which the index of a status is
// added. The groups lie 6 apart; the plus button of SPEED is 35 + 3 = 38.
constexpr int TAG_RANK_PICTURE = 11;
constexpr int TAG_SAVED_BAR = 17;
constexpr int TAG_LEVEL_LABEL = 23;
constexpr int TAG_MINUS = 29;
constexpr int TAG_PLUS = 35;
// Bar A shows newly spent points up to the end of the saved rank, bar B those in the rank after
// it. The saved bar shows the progress already confirmed.
constexpr int TAG_BAR_A = 41;
constexpr int TAG_BAR_B = 47;
/// Buttons of the pop-up layout.
constexpr int TAG_POPUP_POSITIVE = 2;
constexpr int TAG_POPUP_NEGATIVE = 3;

constexpr int HP = 0;
constexpr int MP = 1;
constexpr int SPEED = 3;

// Stands in for the battle and counts how often the layer reports that it has finished.
class CountingDelegate : public PartsGameLevelUpLayerDelegate {
public:
    void completePowerUp() override { ++calls; }
    int calls = 0;
};

class PartsGameLevelUpLayerTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        // Most tests are about the allocation; the explanation has its own tests.
        SaveKeys::levelUpExplanationSeen.write(1);
    }

    // Lets go of the layer before the base fixture is taken down, so that it does not outlive the
    // scene or the delegate it points to.
    void TearDown() override {
        layer.reset();
        BattleTestFixture::TearDown();
    }

    // Writes level and rank as given, without checking that they fit together. The caller has to
    // pass a matching pair, such as 7 with "f", which covers levels 4 to 9.
    static void saveStatus(int index, int level, const std::string& rank) {
        SaveKeys::statusLevels[index]->write(level);
        SaveKeys::statusRanks[index]->write(rank);
    }

    /// Opens the layer over the scene as the battle does (tag 7, z-order 4).
    PartsGameLevelUpLayer* open() {
        layer = PartsGameLevelUpLayer::create();
        if (layer) {
            layer->delegate = &delegate;
            scene->addChild(layer.get(), 4, 7);
            // The other widgets are looked up by tag beside the confirm button, so its parent
            // serves as the root of the layout. If create() gives nullptr, root keeps its old
            // value and must not be used.
            root = zerbtest::levelUpConfirmButton(layer.get())->getParent();
        }
        return layer.get();
    }

    engine::Node* child(int tag) const { return root->getChildByTag(tag); }
    // This and percent() use the cast result unchecked, so the tag must belong to a widget of that
    // type. popUp() may well give nullptr, which tests use to see that a pop-up is closed.
    std::string text(int tag) const { return dynamic_cast<engine::Label*>(child(tag))->getString(); }
    float percent(int tag) const { return dynamic_cast<engine::LoadingBar*>(child(tag))->getPercent(); }
    engine::Sprite* picture(int index) const {
        return dynamic_cast<engine::Sprite*>(child(TAG_RANK_PICTURE + index));
    }
    engine::Layer* popUp(int tag) const { return dynamic_cast<engine::Layer*>(layer->getChildByTag(tag)); }

    /// A finger on a button of the layout, as the player taps it.
    void tapButton(int tag) { tap(worldPositionOf(child(tag))); }
    // Goes through real touches and not through a direct call, so a pop-up lying on top keeps the
    // taps from the button.
    void plus(int index, int times = 1) {
        for (int i = 0; i < times; ++i) {
            tapButton(TAG_PLUS + index);
        }
    }
    void minus(int index, int times = 1) {
        for (int i = 0; i < times; ++i) {
            tapButton(TAG_MINUS + index);
        }
    }
    /// A finger on a button of one of the layer's pop-ups.
    void tapPopUpButton(int popUpTag, int buttonTag) {
        engine::Node* popUpRoot = nullptr;
        // The pop-up's own children are searched for the one that holds the button. A pop-up
        // without that button would leave popUpRoot null, so the tag must exist.
        for (engine::Node* node : popUp(popUpTag)->getChildren()) {
            popUpRoot = node->getChildByTag(buttonTag) != nullptr ? node : popUpRoot;
        }
        tap(worldPositionOf(popUpRoot->getChildByTag(buttonTag)));
    }

    // A counted reference: it keeps the layer alive after it has removed itself from the scene, so
    // that a test can still ask for its parent.
    engine::RefPtr<PartsGameLevelUpLayer> layer;
    engine::Node* root = nullptr;
    CountingDelegate delegate;
};

TEST_F(PartsGameLevelUpLayerTest, OpeningShowsTheSavedStatuses) {
    struct Case {
        int level;
        const char* rank;
        const char* label;
        const char* frame;
        // Progress within the saved rank, counted from the end of the rank before: level 7 in "f"
        // gives (7 - 4) / (10 - 4) = 50 %, and level 23 in "d" gives (23 - 18) / (28 - 18) = 50 %.
        // The top rank shows a full bar.
        float savedPercent;
    };
    // With the game's thresholds "g" 4, "f" 10, "e" 18, "d" 28, "c" 40, "b" 56, "a" 78.
    const Case cases[] = {
        {0, "g", "0/4", "status_g.png", 0},    {4, "f", "4/10", "status_f.png", 0},
        {7, "f", "7/10", "status_f.png", 50},  {23, "d", "23/28", "status_d.png", 50},
        {80, "s", "MAX", "status_s.png", 100},
    };
    for (const Case& c : cases) {
        saveStatus(SPEED, c.level, c.rank);
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(text(TAG_LEVEL_LABEL + SPEED), c.label) << c.rank;
        EXPECT_EQ(picture(SPEED)->getSpriteFrameName(), c.frame) << c.rank;
        EXPECT_FLOAT_EQ(percent(TAG_SAVED_BAR + SPEED), c.savedPercent) << c.rank;
        EXPECT_EQ(child(TAG_SAVED_BAR + SPEED)->getColor(), engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(percent(TAG_BAR_A + SPEED), 0);
        EXPECT_FLOAT_EQ(percent(TAG_BAR_B + SPEED), 0);
        // The other statuses were never confirmed.
        EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "0/4");
        // Takes this layer off the scene before the next case opens its own under the same tag.
        layer->removeFromParent();
    }
}

TEST_F(PartsGameLevelUpLayerTest, TheRemainingPointsAreShown) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text(TAG_REMAINING), "残り 0");
    layer->removeFromParent();

    // The layer on the scene would not follow a change of the saved number, so a new one is
    // opened.
    SaveKeys::unspentStatusPoints.write(12);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text(TAG_REMAINING), "残り 12");
}

TEST_F(PartsGameLevelUpLayerTest, TheHeadingIsHiddenOnlyWhenTheHomeScreenOpensTheLayer) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(child(TAG_HEADING)->isVisible());
    layer->removeFromParent();

    // Built by hand because open() mounts the layer as the battle does, without calling
    // hideLevelUp().
    layer = PartsGameLevelUpLayer::create();
    layer->hideLevelUp();
    scene->addChild(layer.get(), 0, 4);
    root = zerbtest::levelUpConfirmButton(layer.get())->getParent();
    EXPECT_FALSE(child(TAG_HEADING)->isVisible());
}

TEST_F(PartsGameLevelUpLayerTest, TheExplanationIsShownUntilItsOkHasBeenTapped) {
    SaveKeys::levelUpExplanationSeen.write(0);
    SaveKeys::unspentStatusPoints.write(5);
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(popUp(PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION), nullptr);
    EXPECT_EQ(popUp(PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION)->getLocalZOrder(), 3);

    // The explanation lies over the buttons.
    plus(HP);
    // The tap ended at the explanation: no level gained and, as the next line shows, no sound.
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "0/4");
    EXPECT_TRUE(audio->playedEffects().empty());

    tapPopUpButton(PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION, TAG_POPUP_POSITIVE);
    EXPECT_EQ(popUp(PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION), nullptr);
    EXPECT_EQ(SaveKeys::levelUpExplanationSeen.read(), 1);
    // The same tap now counts, which shows that the pop-up alone had been holding it back.
    plus(HP);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "1/4");
    layer->removeFromParent();

    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(popUp(PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION), nullptr);
}

TEST_F(PartsGameLevelUpLayerTest, RefusedTapsPlayNoSoundAndOnlyRedrawTheRemainingPoints) {
    struct Case {
        const char* what;
        int remaining;
        const char* savedRank;
        int savedLevel;
        bool plusTap;
        const char* remainingText;
    };
    // Three reasons for a refusal: no points left, a status already saved at the top rank, and a
    // level that is not above the saved one.
    const Case cases[] = {
        {"plus without points", 0, "g", 0, true, "残り 0"},
        {"plus on a status saved at s", 3, "s", 78, true, "残り 3"},
        {"minus right after opening", 3, "f", 5, false, "残り 3"},
    };
    for (const Case& c : cases) {
        SaveKeys::unspentStatusPoints.write(c.remaining);
        saveStatus(MP, c.savedLevel, c.savedRank);
        ASSERT_NE(open(), nullptr);
        std::string label = text(TAG_LEVEL_LABEL + MP);
        // A marker text. If it has changed back to the number after the tap, the refused tap did
        // redraw the label.
        dynamic_cast<engine::Label*>(child(TAG_REMAINING))->setString("?");
        audio->clearCalls();

        tapButton((c.plusTap ? TAG_PLUS : TAG_MINUS) + MP);
        EXPECT_EQ(text(TAG_REMAINING), c.remainingText) << c.what;
        EXPECT_EQ(text(TAG_LEVEL_LABEL + MP), label) << c.what;
        EXPECT_TRUE(audio->playedEffects().empty()) << c.what;
        EXPECT_FLOAT_EQ(percent(TAG_BAR_A + MP), 0) << c.what;
        EXPECT_FLOAT_EQ(picture(MP)->getScale(), 1.0f) << c.what;
        layer->removeFromParent();
    }
}

TEST_F(PartsGameLevelUpLayerTest, PlusFillsTheFirstBarToTheNextRankThenStartsTheSecond) {
    SaveKeys::unspentStatusPoints.write(10);
    ASSERT_NE(open(), nullptr);

    // Three of the four levels of rank "g" fill bar A to 3 / 4 = 75 %. The picture keeps its
    // normal size as long as the rank is the saved one.
    plus(HP, 3);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "3/4");
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 75);
    EXPECT_EQ(text(TAG_REMAINING), "残り 7");
    EXPECT_FLOAT_EQ(picture(HP)->getScale(), 1.0f);

    // Level 4 is the end of "g" and the start of "f": bar A is full, bar B begins at 0, and the
    // picture grows to 1.1 because the rank now differs from the saved one.
    plus(HP);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "4/10");
    EXPECT_EQ(picture(HP)->getSpriteFrameName(), "status_f.png");
    EXPECT_FLOAT_EQ(picture(HP)->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 100);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + HP), 0);

    plus(HP);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "5/10");
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 100);
    // One level into "f", which spans 4 to 10, is (5 - 4) / 6, about 16.7 %.
    EXPECT_NEAR(percent(TAG_BAR_B + HP), 100.0f / 6, 0.001);
    EXPECT_EQ(text(TAG_REMAINING), "残り 5");
    EXPECT_EQ(audio->playedEffects(), std::vector<std::string>(5, "sound/pi.mp3"));
    // The saved state is not touched before the confirmation.
    EXPECT_EQ(SaveKeys::hpLevel.read(), 0);
    // Still 10 although the label says 5, because the layer counts down its own number.
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 10);
}

TEST_F(PartsGameLevelUpLayerTest, MinusWalksTheBarsBackAndTheSavedRankRestoresTheScale) {
    SaveKeys::unspentStatusPoints.write(10);
    ASSERT_NE(open(), nullptr);
    plus(HP, 5);

    // From level 5 to 4 the status stays in "f", so bar A remains full and the picture enlarged;
    // bar B alone goes back.
    minus(HP);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "4/10");
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + HP), 0);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 100);
    EXPECT_FLOAT_EQ(picture(HP)->getScale(), 1.1f);

    // From level 4 to 3 the status falls back into the saved rank "g", which brings back its
    // picture, the normal scale and a bar A of 3 / 4.
    minus(HP);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "3/4");
    EXPECT_EQ(picture(HP)->getSpriteFrameName(), "status_g.png");
    EXPECT_FLOAT_EQ(picture(HP)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 75);

    // Levels 3 to 0: the five points spent have all been given back, so 10 remain again.
    minus(HP, 3);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 0);
    EXPECT_EQ(text(TAG_REMAINING), "残り 10");
    // Back at the saved level: nothing more to take back.
    audio->clearCalls();
    minus(HP);
    EXPECT_TRUE(audio->playedEffects().empty());
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "0/4");
}

TEST_F(PartsGameLevelUpLayerTest, PassingASecondRankKeepsTheSecondBarFull) {
    // The bar updates are counted from debug lines, so the capture must include that level.
    zerbtest::LogCapture log(engine::log::Level::Debug);
    SaveKeys::unspentStatusPoints.write(20);
    ASSERT_NE(open(), nullptr);

    // Level 10 is the end of "f" and the start of "e". There is no third bar, so B stays at 100
    // instead of starting again for the new rank.
    plus(HP, 10);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "10/18");
    EXPECT_EQ(picture(HP)->getSpriteFrameName(), "status_e.png");
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + HP), 100);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + HP), 100);
    EXPECT_EQ(log.count("2r 0.000000"), 1u);
    // Bar B showed levels 5 to 9 of rank "f" and then the start of rank "e".
    EXPECT_EQ(log.count("1r "), 6u);

    // Levels 11 and 12 leave the bars alone, which the unchanged number of log lines proves. Going
    // back, level 11 keeps B full and level 10 sets it to 0.
    plus(HP, 2);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + HP), 100);
    EXPECT_EQ(log.count("1r "), 6u);

    // Above the mark the bars stand still; at the mark the second bar empties.
    minus(HP);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + HP), 100);
    minus(HP);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + HP), 0);
}

// A status that was saved at "s" refuses points, but one that gets there while the layer is open
// goes on taking them.
TEST_F(PartsGameLevelUpLayerTest, AStatusReachingTheTopRankShowsMaxAndStillTakesPoints) {
    SaveKeys::unspentStatusPoints.write(3);
    saveStatus(SPEED, 77, "a");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + SPEED), "77/78");

    // From 77 to 78, the end of "a": the label turns from numbers to MAX, and the last step of the
    // saved rank fills bar A.
    plus(SPEED);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + SPEED), "MAX");
    EXPECT_EQ(picture(SPEED)->getSpriteFrameName(), "status_s.png");
    EXPECT_FLOAT_EQ(picture(SPEED)->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(percent(TAG_BAR_A + SPEED), 100);

    // Level 79 uses a point, leaving 1 of 3, but there is no further rank for bar B to show.
    plus(SPEED);
    EXPECT_EQ(text(TAG_REMAINING), "残り 1");
    EXPECT_EQ(text(TAG_LEVEL_LABEL + SPEED), "MAX");
    EXPECT_FLOAT_EQ(percent(TAG_BAR_B + SPEED), 0);

    // Two steps are needed to return to 77, because the point spent beyond 78 has to come back
    // first.
    minus(SPEED, 2);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + SPEED), "77/78");
    EXPECT_FLOAT_EQ(picture(SPEED)->getScale(), 1.0f);
}

TEST_F(PartsGameLevelUpLayerTest, NoKeepsTheAllocationAndALaterYesSavesIt) {
    SaveKeys::unspentStatusPoints.write(6);
    saveStatus(MP, 2, "g");
    ASSERT_NE(open(), nullptr);
    // Four of the six points go to health here and one to mana after the refusal, so a single
    // point is left when the allocation is saved.
    plus(HP, 4);

    tapButton(TAG_CONFIRM);
    EXPECT_EQ(audio->playedEffects().back(), "sound/zerb.mp3");
    ASSERT_NE(popUp(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM), nullptr);
    EXPECT_EQ(popUp(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM)->getLocalZOrder(), 3);
    // The question lies over the buttons.
    plus(HP);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "4/10");

    // Answering no closes the question and writes nothing; the levels chosen so far stay on the
    // layer and can still be changed.
    tapPopUpButton(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM, TAG_POPUP_NEGATIVE);
    EXPECT_EQ(popUp(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM), nullptr);
    EXPECT_EQ(SaveKeys::hpLevel.read(), 0);
    EXPECT_EQ(text(TAG_LEVEL_LABEL + HP), "4/10");
    plus(MP);

    tapButton(TAG_CONFIRM);
    tapPopUpButton(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM, TAG_POPUP_POSITIVE);
    ASSERT_NE(popUp(PartsGameLevelUpLayer::TAG_POPUP_CONFIRMED), nullptr);
    // The question is hidden behind the final message, not removed. The save keys are already
    // written at this point, while the delegate is not called before the last OK.
    EXPECT_FALSE(popUp(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM)->isVisible());
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 1);
    EXPECT_EQ(SaveKeys::hpLevel.read(), 4);
    EXPECT_EQ(SaveKeys::hpRank.read(), "f");
    // Health reached level 4 and so rank "f", whose value is 65. Mana went from 2 to 3, still in
    // "g".
    EXPECT_EQ(SaveKeys::hpValue.read(), 65);
    EXPECT_EQ(SaveKeys::mpLevel.read(), 3);
    EXPECT_EQ(SaveKeys::mpRank.read(), "g");
    EXPECT_EQ(delegate.calls, 0);

    tapPopUpButton(PartsGameLevelUpLayer::TAG_POPUP_CONFIRMED, TAG_POPUP_POSITIVE);
    EXPECT_EQ(delegate.calls, 1);
    // The layer takes itself off the scene; the pointer is good here because the fixture holds a
    // reference.
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
}

TEST_F(PartsGameLevelUpLayerTest, ConfirmingNothingWritesTheValuesOfTheSavedRanks) {
    // Values the battle might hold before the first confirmation; the table's replace them.
    SaveKeys::hpValue.write(999);
    SaveKeys::speedValue.write(9.5f);
    SaveKeys::unspentStatusPoints.write(2);
    saveStatus(SPEED, 12, "e");
    ASSERT_NE(open(), nullptr);
    // Confirms without spending a point: the values are still written for each status, looked up
    // by its saved rank. Speed at "e" gives 4.1 and health at "g" gives 50, whatever stood there
    // before.
    zerbtest::confirmLevelUp(layer.get());

    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 2);
    EXPECT_EQ(SaveKeys::hpValue.read(), 50);
    EXPECT_EQ(SaveKeys::mpValue.read(), 50);
    EXPECT_FLOAT_EQ(SaveKeys::powerValue.read(), 1.0f);
    EXPECT_FLOAT_EQ(SaveKeys::speedValue.read(), 4.1f);
    EXPECT_FLOAT_EQ(SaveKeys::recoverValue.read(), 0.1f);
    EXPECT_FLOAT_EQ(SaveKeys::chargeValue.read(), 1.0f);
    // Levels and ranks come out as they went in, both the saved speed and the statuses that were
    // never set.
    for (int i = 0; i < PartsGameLevelUpLayer::STATUS_COUNT; ++i) {
        EXPECT_EQ(SaveKeys::statusLevels[i]->read(), i == SPEED ? 12 : 0);
        EXPECT_EQ(SaveKeys::statusRanks[i]->read(), i == SPEED ? "e" : "g");
    }
}

TEST_F(PartsGameLevelUpLayerTest, OnATallScreenThePanelKeepsAMarginAboveTheBottom) {
    struct Case {
        float frameHeight;
        /// The panel's lower edge (476 − 530 / 2 = 211) is lifted to 100 above the visible bottom.
        float lift;
    };
    // At a height of 500 the visible bottom lies at (852 - 500) / 2 = 176, so the edge belongs at
    // 276 and the lift is 65. At 639 the same sum is 106.5 + 100 - 211 = -4.5, and a negative lift
    // counts as 0.
    for (const Case& c : {Case{639, 0}, Case{500, (852 - 500) / 2.0f + 100 - 211}}) {
        engine::Director::instance().setFrameSize({1136, c.frameHeight});
        ASSERT_NE(open(), nullptr);
        EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, 211}).y, 211 + c.lift) << c.frameHeight;
        EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, 211}).x, 568) << c.frameHeight;
        layer->removeFromParent();
    }
}

TEST_F(PartsGameLevelUpLayerTest, NoTouchReachesWhatLiesBeneath) {
    bool reached = false;
    auto* below = engine::TouchOneByOneListener::create();
    // The assignment also returns true, so the listener would claim a touch that came through.
    below->onTouchBegan = [&reached](engine::Touch*) { return reached = true; };
    engine::Director::instance().getEventDispatcher().addListener(below, scene);
    ASSERT_NE(open(), nullptr);

    // One touch near the corner and one on a button, so both the surroundings and the controls of
    // the layer must hold touches back.
    tap({20, 20});
    tapButton(TAG_PLUS + HP);
    EXPECT_FALSE(reached);
}

/// A resource folder of the test's own, for files the game must survive being broken.
class BrokenResourcesTest : public PartsGameLevelUpLayerTest {
protected:
    void SetUp() override {
        PartsGameLevelUpLayerTest::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's files; a folder left by an earlier run is cleared first.
        folder = std::filesystem::temp_directory_path() / ("zerb-levelup-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "image");
        copyTables();
        // Switched after the tables are in place, so that lookups from here on find a complete set
        // of them.
        engine::FileUtils::instance().setResourceRoot(folder.string());
    }

    void TearDown() override {
        // The layer is released before its resource folder is deleted.
        PartsGameLevelUpLayerTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // Overwrites what is there, so that a call also repairs a table which an earlier case has
    // damaged or removed.
    void copyTables() const {
        for (const char* table : {"data/needPoint.plist", "data/status.plist"}) {
            std::filesystem::copy_file(std::filesystem::path(ZERB_RESOURCE_ROOT) / table, folder / table,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    void write(const std::string& file, const std::string& text) const {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the game reads it.
        std::ofstream(folder / file, std::ios::trunc) << text;
    }

    std::filesystem::path folder;
};

TEST_F(BrokenResourcesTest, AnUnreadableLayoutOrAnIncompleteTableOpensNoLayer) {
    // Holds "g" and "f" and nothing more, so "e" is the first rank the layer misses and the one
    // its message names.
    const std::string needTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>g</key><integer>4</integer><key>f</key><integer>10</integer></dict></plist>)";
    struct Case {
        const char* what;
        const char* file;
        /// Empty: the file is missing.
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"no layout", "image/LevelUp_1.json", "", "layout image/LevelUp_1.json is unreadable"},
        {"no confirm button", "image/LevelUp_1.json", R"({"root": {"type": "node"}})", "no confirm button"},
        {"need table without e to a", "data/needPoint.plist", needTable, "rank \"e\" has no number"},
        {"no status table", "data/status.plist", "", "status \"hp\" has no number for rank \"g\""},
    };
    // Each case starts from a working set, a minimal layout and both tables, and then damages a
    // single file. The failure can therefore come from that file alone.
    for (const Case& c : cases) {
        write("image/LevelUp_1.json",
              R"({"root": {"type": "node", "children": [{"type": "button", "tag": 4}]}})");
        copyTables();
        if (c.text.empty()) {
            std::filesystem::remove(folder / c.file);
        } else {
            write(c.file, c.text);
        }
        // A new capture for each case, so that the count of 1 covers this one create() and no
        // earlier message.
        zerbtest::LogCapture log;
        EXPECT_EQ(PartsGameLevelUpLayer::create(), nullptr) << c.what;
        EXPECT_EQ(log.count(c.logged), 1u) << c.what;
    }
}

TEST_F(BrokenResourcesTest, WithoutItsPicturesAndPopUpsTheLayerStillConfirmsAndCloses) {
    // Only the confirm button, and no pop-up layout: nothing to show, but the player gets out.
    write("image/LevelUp_1.json",
          R"({"root": {"type": "node", "children": [{"type": "button", "tag": 4, "x": 500, "y": 300}]}})");
    // Makes the layer try to show the explanation on opening, which fails for want of a pop-up
    // layout and is logged.
    SaveKeys::levelUpExplanationSeen.write(0);
    SaveKeys::unspentStatusPoints.write(3);
    zerbtest::LogCapture log;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(log.count("has no progress bar with tag 41"), 1u);
    EXPECT_EQ(log.count("has no text with tag 3"), 1u);
    EXPECT_EQ(log.count("pop-up 2 of the level-up layer cannot be shown"), 1u);

    // One call goes all the way: with no pop-up to wait for, the layer saves, tells the delegate
    // and leaves the scene at once. The three points stay unspent, and health gets the 50 of rank
    // "g".
    layer->tapBtn(zerbtest::levelUpConfirmButton(layer.get()));
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(SaveKeys::unspentStatusPoints.read(), 3);
    EXPECT_EQ(SaveKeys::hpValue.read(), 50);
}

} // namespace
