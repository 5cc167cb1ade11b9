/*
 * Checks which missions the home screen announces for given saved records, in what order, and what
 * each one pays. A test writes its records to the save first, then opens the screen and steps past
 * the delayed check. From there it reads the pop-up, the saved list of cleared missions and the
 * coin balance. Missions come one at a time: answering a pop-up with OK brings up the next. Two
 * tests replace the mission file to see how broken or surplus entries are handled.
 */
#include "SceneHomeTestFixture.h"
#include "engine/data/PlistReader.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* CLEARED_SOUND = "sound/de-n.mp3";

class SceneHomeMissionsTest : public zerbtest::SceneHomeTestFixture {
protected:
    /// Opens the home screen and waits for its mission check.
    void openAndWaitForTheCheck() {
        ASSERT_NE(openHome(), nullptr);
        // The check comes after 30 steps or so: the first test below finds no pop-up after 29
        // steps and one after 31.
        step(31);
    }

    /// The message label of a pop-up (the label that is no button caption).
    static std::string messageOf(PopUpLayer* popUp) {
        // The labels sit two levels down, below the direct children of the pop-up. The placeholder
        // at the end makes a comparison fail with a readable text if no label is found.
        for (engine::Node* root : popUp->getChildren()) {
            for (engine::Node* child : root->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                if (label != nullptr && child->getTag() != 4 && child->getTag() != 5) {
                    return label->getString();
                }
            }
        }
        return "<no message>";
    }

    static engine::ValueMap missionEntry(int index) {
        engine::ValueVector missions = engine::PlistReader::readVector("data/mission.plist");
        return missions.at(static_cast<size_t>(index)).asValueMap();
    }

    // Builds the text from the mission file itself, so a changed title or award needs no change
    // here. The award is printed with separators, as on the screen.
    static std::string expectedMessage(int index) {
        const engine::ValueMap mission = missionEntry(index);
        return "ミッションをクリアしました!\n\n+" + engine::valueAt(mission, "title").asString() + "+\n\n" +
               Utility::putComma(engine::valueAt(mission, "award").asInt()) + "コインGET!!";
    }

    static int awardOf(int index) { return engine::valueAt(missionEntry(index), "award").asInt(); }

    /// Answers every mission pop-up with OK and returns the announced indices in order.
    std::vector<std::string> answerAll() {
        // The newest index is the last one in the saved list, because the list is sorted before an
        // index is appended, not after. The guard of 50 ends the loop if pop-ups keep coming.
        std::vector<std::string> announced;
        for (int guard = 0; guard < 50 && missionPopUp() != nullptr; ++guard) {
            announced.push_back(SaveKeys::clearedMissions.read().back());
            pressOk(missionPopUp());
            step();
        }
        return announced;
    }
};

TEST_F(SceneHomeMissionsTest, HundredAndTwentyBattlesAnnounceFourMissionsOneAfterTheOther) {
    SaveKeys::battlesFinished.write(120);
    SaveKeys::coinBalance.write(50);
    ASSERT_NE(openHome(), nullptr);
    step(29);
    EXPECT_EQ(missionPopUp(), nullptr) << "the check waits half a second";
    step(2);

    int coins = 50;
    for (int index = 0; index <= 3; ++index) {
        PopUpLayer* popUp = missionPopUp();
        ASSERT_NE(popUp, nullptr) << index;
        EXPECT_EQ(popUp->getLocalZOrder(), SceneHome::Z_POPUP);
        EXPECT_EQ(popUp->delegate, home);
        EXPECT_EQ(messageOf(popUp), expectedMessage(index));
        // The award is already paid while the pop-up is open, so balance and label are checked
        // before OK is pressed.
        coins += awardOf(index);
        EXPECT_EQ(SaveKeys::coinBalance.read(), coins) << index;
        EXPECT_EQ(labelText(37), Utility::putComma(coins)) << index;
        pressOk(popUp);
        step();
    }
    EXPECT_EQ(missionPopUp(), nullptr);
    EXPECT_EQ(SaveKeys::clearedMissions.read(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(SceneHomeMissionsTest, TheClearedSoundFollowsTheAnnouncement) {
    SaveKeys::highScore.write(10000);
    openAndWaitForTheCheck();
    ASSERT_NE(missionPopUp(), nullptr);
    // The sound is still missing 10 steps after the check and has played once by 13 steps.
    step(10);
    EXPECT_EQ(effectCount(CLEARED_SOUND), 0u);
    step(3);
    EXPECT_EQ(effectCount(CLEARED_SOUND), 1u);
}

// The goal is inclusive: reaching 10000 exactly is enough, and no other mission is cleared by it.
TEST_F(SceneHomeMissionsTest, HighScoreOfExactlyTenThousandClearsMission35) {
    SaveKeys::highScore.write(10000);
    openAndWaitForTheCheck();
    EXPECT_EQ(answerAll(), std::vector<std::string>{"35"});
}

// One high rank also meets the goals of the lower ranks, so a jump straight to S yields three
// announcements.
TEST_F(SceneHomeMissionsTest, RankSFromGClearsTheThreeHpMissionsInTurn) {
    SaveKeys::hpRank.write("s");
    openAndWaitForTheCheck();
    EXPECT_EQ(answerAll(), (std::vector<std::string>{"13", "14", "15"}));
}

TEST_F(SceneHomeMissionsTest, RankGClearsNoRankMission) {
    for (const TextKey* rank : SaveKeys::statusRanks) {
        rank->write("g");
    }
    openAndWaitForTheCheck();
    EXPECT_EQ(missionPopUp(), nullptr);
    EXPECT_EQ(SaveKeys::clearedMissions.read(), std::vector<std::string>{});
}

// Text order puts "10" before "2". The saved 10, 2, 1 becomes 1, 10, 2 and then gets 0 at its end;
// the next announcement sorts that to 0, 1, 10, 2 and appends 8. Missions 1 and 10 are not
// announced again.
TEST_F(SceneHomeMissionsTest, TheClearedListIsSortedAsTextBeforeEachNewIndex) {
    SaveKeys::clearedMissions.write({"10", "2", "1"});
    SaveKeys::battlesFinished.write(30); // 0 and the cleared 1
    SaveKeys::bestCombo.write(100);      // 8, 9 and the cleared 10
    openAndWaitForTheCheck();
    EXPECT_EQ(SaveKeys::clearedMissions.read(), (std::vector<std::string>{"1", "10", "2", "0"}));
    pressOk(missionPopUp());
    // The next mission is recorded during the tap on OK, before any further step.
    EXPECT_EQ(SaveKeys::clearedMissions.read(), (std::vector<std::string>{"0", "1", "10", "2", "8"}));
    step();
    pressOk(missionPopUp());
    EXPECT_EQ(SaveKeys::clearedMissions.read(), (std::vector<std::string>{"0", "1", "10", "2", "8", "9"}));
    step();
    pressOk(missionPopUp());
    step();
    EXPECT_EQ(missionPopUp(), nullptr);
}

TEST_F(SceneHomeMissionsTest, OnlyTheMissionPopUpIsAnsweredByTheHomeScreen) {
    openAndWaitForTheCheck();
    engine::Layer* other = engine::Layer::create();
    home->addChild(other, 0, 7);
    // The OK handler leaves a layer with a foreign tag in place, while the negative handler below
    // removes it.
    home->tapPositiveButton(other);
    EXPECT_EQ(other->getParent(), home) << "a pop-up of another kind is left alone";
    home->tapNegativeButton(other);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(SceneHomeMissionsTest, AnUnreadableMissionFileAnnouncesNothing) {
    overlayResources({{"data/mission.plist", "<plist><array><dict>"}});
    // With a readable file, 120 battles would clear four missions and pay coins.
    SaveKeys::battlesFinished.write(120);
    zerbtest::LogCapture log;
    openAndWaitForTheCheck();
    EXPECT_EQ(missionPopUp(), nullptr);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 0);
    EXPECT_GE(log.lines.size(), 1u) << "the broken file is logged";
}

TEST_F(SceneHomeMissionsTest, EntriesBeyondTheGoalsAreNeverAnnounced) {
    std::string plist = "<plist><array>";
    // Entry i pays i + 1 coins, so the final sum shows which entries were paid. The file has
    // entries 0 to 40, but even this high score announces nothing after 38.
    for (int i = 0; i < 41; ++i) {
        plist += i == 1
                     ? "<string>not a mission</string>"
                     : "<dict><key>title</key><string>M" + std::to_string(i) +
                           "</string><key>award</key><integer>" + std::to_string(i + 1) + "</integer></dict>";
    }
    plist += "</array></plist>";
    overlayResources({{"data/mission.plist", plist}});
    SaveKeys::battlesFinished.write(30);
    SaveKeys::highScore.write(100000000);
    openAndWaitForTheCheck();
    EXPECT_EQ(answerAll(), (std::vector<std::string>{"0", "1", "35", "36", "37", "38"}));
    // Entry 1 is no dictionary: announced without title, paying nothing.
    EXPECT_EQ(SaveKeys::coinBalance.read(), 1 + 0 + 36 + 37 + 38 + 39);
}

} // namespace
