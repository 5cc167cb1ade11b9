/*
 * Checks the mission list screen in a test scene: its rows against data/mission.plist, the
 * scrolling area, the marks of cleared missions, touches, the lift in a low window and unreadable
 * files. Tests that need saved data, a window size or replaced resources set them up before
 * open(), since the finished rows are inspected straight after it. Rows and scroll view are found
 * by walking the node tree, so the tests depend on its nesting and tags.
 */
#include "game/screens/SceneMission.h"

#include "SceneHomeTestFixture.h"
#include "engine/data/PlistReader.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/PartsMissionCellLayer.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int TAG_CLOSE = 3;
constexpr int TAG_TITLE = 2595;
constexpr int TAG_AWARD = 2;
constexpr int TAG_MARK = 3;

class SceneMissionTest : public zerbtest::SceneHomeTestFixture {
protected:
    // Leaves `missions` null when creation fails. rows() and scrollView() dereference it, so a
    // test has to assert the result first.
    SceneMission* open() {
        missions = SceneMission::create();
        if (missions != nullptr) {
            scene->addChild(missions);
        }
        return missions;
    }

    std::vector<PartsMissionCellLayer*> rows() const {
        std::vector<PartsMissionCellLayer*> found;
        for (engine::Node* child : missions->getListContainer()->getChildren()) {
            if (auto* row = dynamic_cast<PartsMissionCellLayer*>(child)) {
                found.push_back(row);
            }
        }
        return found;
    }

    // A cell keeps its labels and its mark inside its first child, so the tag is looked up one
    // level down. The cell must have at least one child.
    static engine::Node* rowChild(PartsMissionCellLayer* row, int tag) {
        return (*row->getChildren().begin())->getChildByTag(tag);
    }
    static std::string rowText(PartsMissionCellLayer* row, int tag) {
        auto* label = dynamic_cast<engine::Label*>(rowChild(row, tag));
        return label != nullptr ? label->getString() : "<no label>";
    }

    engine::ScrollView* scrollView() const {
        return dynamic_cast<engine::ScrollView*>(missions->getListContainer()->getParent());
    }

    SceneMission* missions = nullptr;
};

TEST_F(SceneMissionTest, ListsEveryMissionWithItsAwardFromTheTopDown) {
    ASSERT_NE(open(), nullptr);
    engine::ValueVector entries = engine::PlistReader::readVector("data/mission.plist");
    ASSERT_EQ(entries.size(), 39u);
    // 39 rows of 60 points plus a fixed margin of 10 give 2350; the margin is what remains when
    // there are no rows.
    const float height = 39 * 60 + 10;
    EXPECT_EQ(missions->getListContainer()->getContentSize(), (engine::Size{800, height}));

    std::vector<PartsMissionCellLayer*> list = rows();
    ASSERT_EQ(list.size(), 39u);
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::ValueMap& entry = entries[i].asValueMap();
        EXPECT_EQ(rowText(list[i], TAG_TITLE), engine::valueAt(entry, "title").asString()) << i;
        EXPECT_EQ(rowText(list[i], TAG_AWARD), Utility::putComma(engine::valueAt(entry, "award").asInt()))
            << i;
        // The frame is centred at x 568; rows are 800 wide and 60 apart from the top down.
        EXPECT_EQ(list[i]->getPosition(), (engine::Vec2{168, 2280 - 60.0f * static_cast<float>(i)})) << i;
    }
    // A literal pins the comma format, because the loop takes its expected text from
    // Utility::putComma and so cannot check that function.
    EXPECT_EQ(rowText(list[3], TAG_AWARD), "1,500");
}

TEST_F(SceneMissionTest, TheScrollingAreaFillsTheFrameAndShowsTheFirstRows) {
    ASSERT_NE(open(), nullptr);
    engine::ScrollView* scroll = scrollView();
    ASSERT_NE(scroll, nullptr);
    // The frame: 1136 × 440 at (568, 446).
    EXPECT_FLOAT_EQ(scroll->getViewSize().width, 1136);
    // 98% of the 440-point frame is 431.2. Centred on y 446, the view has its lower edge at 446 -
    // 215.6 = 230.4.
    EXPECT_FLOAT_EQ(scroll->getViewSize().height, 440 * 0.98f);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), 0);
    EXPECT_FLOAT_EQ(scroll->getPositionY(), 446 - 0.49f * 440);
    EXPECT_FLOAT_EQ(scroll->getContainerSize().height, 2350);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().x, 0);
    // The content is 2350 high and the view 431.2, so an offset of -1918.8 pushes the lower end
    // out of view and lines up the top rows.
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, -(2350 - 0.98f * 440));
    EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(scroll->getLocalZOrder(), 1);
    engine::Node* holder = scroll->getParent();
    EXPECT_EQ(holder->getParent(), missions);
    EXPECT_FLOAT_EQ(holder->getPositionY(), missions->getLayoutLift());
}

TEST_F(SceneMissionTest, OnlyClearedMissionsShowTheirMark) {
    // The entries are zero-based row indices written as text, and their order does not matter: "5"
    // marks list[5].
    SaveKeys::clearedMissions.write({"5", "0", "38"});
    ASSERT_NE(open(), nullptr);
    std::vector<PartsMissionCellLayer*> list = rows();
    ASSERT_EQ(list.size(), 39u);
    for (size_t i = 0; i < list.size(); ++i) {
        bool cleared = i == 0 || i == 5 || i == 38;
        EXPECT_EQ(rowChild(list[i], TAG_MARK)->getOpacity(), cleared ? 255 : 0) << i;
    }
    EXPECT_TRUE(missions->checkClear(38));
    EXPECT_FALSE(missions->checkClear(3));
}

TEST_F(SceneMissionTest, ACellShowsWhatItIsGiven) {
    PartsMissionCellLayer* cell = PartsMissionCellLayer::create();
    ASSERT_NE(cell, nullptr);
    cell->setTitle("バトルを10回あそぶ");
    cell->setPrice("1,000");
    cell->setClear(true);
    EXPECT_EQ(rowText(cell, TAG_TITLE), "バトルを10回あそぶ");
    EXPECT_EQ(rowText(cell, TAG_AWARD), "1,000");
    EXPECT_EQ(rowChild(cell, TAG_MARK)->getOpacity(), 255);
    cell->setClear(false);
    EXPECT_EQ(rowChild(cell, TAG_MARK)->getOpacity(), 0);
}

TEST_F(SceneMissionTest, SwallowsTouchesAndClosesWithItsButton) {
    bool reachedBelow = false;
    auto* below = engine::TouchOneByOneListener::create();
    below->onTouchBegan = [&](engine::Touch*) {
        reachedBelow = true;
        return true;
    };
    // The listener belongs to the scene, the parent of the mission list, so a touch the list fails
    // to swallow sets reachedBelow.
    engine::Director::instance().getEventDispatcher().addListener(below, scene);
    ASSERT_NE(open(), nullptr);
    tap({300, 150});
    EXPECT_FALSE(reachedBelow);

    tap(worldPositionOf(missions->getLayoutRoot()->getChildByTag(TAG_CLOSE)));
    EXPECT_EQ(audio->playedEffects().back(), "sound/btn_ng.mp3");
    // The test steps no frame of its own before this: the tap alone must take the screen out of
    // the scene.
    EXPECT_EQ(missions->getParent(), nullptr);
}

TEST_F(SceneMissionTest, ClosingFromTheHomeScreenLetsItOpenOverlaysAgain) {
    ASSERT_NE(openHome(), nullptr);
    // Button 32 opens the mission list and button 70 opens the help. The second press shows that
    // closing the list leaves the home screen ready for another overlay.
    pressHomeButton(32);
    auto* list = dynamic_cast<SceneMission*>(home->getChildByTag(SceneHome::TAG_MISSION));
    ASSERT_NE(list, nullptr);
    tap(worldPositionOf(list->getLayoutRoot()->getChildByTag(TAG_CLOSE)));
    step();
    EXPECT_EQ(home->getChildByTag(SceneHome::TAG_MISSION), nullptr);
    pressHomeButton(70);
    EXPECT_NE(home->getChildByTag(SceneHome::TAG_HELP), nullptr);
}

TEST_F(SceneMissionTest, ATallScreenLiftsTheLayoutAndTheList) {
    engine::Director::instance().setFrameSize({1136, 500});
    // A second copy of the layout, loaded apart from the screen, gives the panel's lower edge
    // before any lift.
    engine::Node* pristine = engine::LayoutLoader::load("image/Mission_1.json");
    ASSERT_NE(pristine, nullptr);
    engine::Node* panel = pristine->getChildByTag(1);
    float bottom = panel->getPositionY() - 0.5f * panel->getContentSize().height;
    // A window 500 high shows the middle of the 852-point design height, so the visible part
    // begins at (852 - 500) / 2 = 176. The panel must stand at 176 + 100 = 276 or higher; one
    // already there needs no lift, hence the max.
    float expectedLift = std::max(0.0f, (852 - 500) * 0.5f + 100 - bottom);
    ASSERT_GT(expectedLift, 0) << "the case needs a layout that must rise";
    ASSERT_NE(open(), nullptr);
    EXPECT_FLOAT_EQ(missions->getLayoutLift(), expectedLift);
    engine::Node* root = missions->getLayoutRoot();
    EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, bottom}).y, bottom + expectedLift);
    // The list's holder goes with the layout.
    EXPECT_EQ(scrollView()->getParent()->getPosition(), root->getPosition());
    EXPECT_FLOAT_EQ(scrollView()->getParent()->getScale(), root->getScale());
}

TEST_F(SceneMissionTest, AnUnreadableMissionFileGivesAnEmptyList) {
    // Unlike a broken layout, a broken mission file does not make creation fail: the screen opens
    // with no rows and just the 10-point margin.
    overlayResources({{"data/mission.plist", "garbage"}});
    zerbtest::LogCapture log;
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(rows().empty());
    EXPECT_FLOAT_EQ(missions->getListContainer()->getContentSize().height, 10);
}

TEST_F(SceneMissionTest, AnUnreadableLayoutGivesNoMissionList) {
    overlayResources({{"image/Mission_1.json", ""}});
    zerbtest::LogCapture log;
    EXPECT_EQ(open(), nullptr);
    EXPECT_GE(log.count("cannot open the mission list"), 1u);
}

} // namespace
