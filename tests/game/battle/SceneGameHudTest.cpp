/*
 * Checks what a newly created battle puts on screen: the header's bars, bomb count and combo, and
 * the arena with its robot, wall blocks and batches. Tests that depend on player progress write
 * the save values first and then create the battle, since the header is examined straight away
 * without running a frame. Expected values come from the layout file and the experience table
 * where possible, so the tests follow changes to that data.
 */
#include "game/battle/SceneGame.h"

#include "BattleTestFixture.h"
#include "engine/data/PlistReader.h"
#include "engine/label/Label.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

namespace {

// Tags of the header's children, which must agree with those in the header layout.
constexpr int TAG_HP_BAR = 1;
constexpr int TAG_MP_BAR = 2;
constexpr int TAG_EXP_BAR = 9;
constexpr int TAG_HP_FRAME = 213;
constexpr int TAG_MP_FRAME = 2314;

class SceneGameHudTest : public zerbtest::BattleTestFixture {
protected:
    SceneGame* startBattle() {
        SceneGame* game = SceneGame::create();
        scene->addChild(game);
        return game;
    }

    /// The header is the scene's child that holds the HP frame.
    static engine::Node* findHeader(SceneGame* game) {
        // The header is recognised by its content; the result is null when no child holds the
        // frame, so callers assert on it.
        for (engine::Node* child : game->getChildren()) {
            if (child->getChildByTag(TAG_HP_FRAME) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }
};

struct BarCase {
    int maxHP;
    int maxMP;
};

class SceneGameBarTest : public SceneGameHudTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(SceneGameBarTest, BarsStretchWithTheMaximumKeepingTheirLeftEdge) {
    SaveKeys::hpValue.write(GetParam().maxHP);
    SaveKeys::mpValue.write(GetParam().maxMP);
    engine::Node* header = findHeader(startBattle());
    ASSERT_NE(header, nullptr);
    // A second, untouched copy of the layout gives the bar's original position, because the battle
    // has already changed its own header.
    engine::Node* pristine = engine::LayoutLoader::load("image/Header_1.json");
    ASSERT_NE(pristine, nullptr);

    struct Side {
        int frameTag;
        int barTag;
        int maximum;
    };
    for (Side side : {Side{TAG_HP_FRAME, TAG_HP_BAR, GetParam().maxHP},
                      Side{TAG_MP_FRAME, TAG_MP_BAR, GetParam().maxMP}}) {
        engine::Node* frame = header->getChildByTag(side.frameTag);
        engine::Node* bar = header->getChildByTag(side.barTag);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(bar, nullptr);
        float frameWidth = frame->getContentSize().width;
        float barWidth = bar->getContentSize().width;
        // A maximum of 150 is the width as drawn: 300 gives 2, 225 gives 1.5 and 50 gives a third.
        float stretch = side.maximum / 150.0f;
        // The bar grows by (stretch - 1) bar widths, and its frame by as much.
        EXPECT_FLOAT_EQ(bar->getScaleX(), stretch);
        // The frame grows by the bar's added points and not by its factor: at 300 it gains one bar
        // width, at 50 it loses two thirds of one.
        EXPECT_FLOAT_EQ(frame->getScaleX() * frameWidth, frameWidth + (stretch - 1) * barWidth);
        // Half the scaled width is taken off because the position is the bar's middle. A bar
        // stretched to double must therefore move right by half its original width to keep this
        // edge.
        float leftEdge = bar->getPositionX() - bar->getScaleX() * barWidth / 2;
        float pristineLeftEdge = pristine->getChildByTag(side.barTag)->getPositionX() - barWidth / 2;
        EXPECT_FLOAT_EQ(leftEdge, pristineLeftEdge);
    }
}

INSTANTIATE_TEST_SUITE_P(Maximums, SceneGameBarTest,
                         ::testing::Values(BarCase{150, 150}, BarCase{300, 300}, BarCase{50, 225}));

TEST_F(SceneGameHudTest, DrawnWidthAtMaximum150DoubleAt300) {
    SaveKeys::hpValue.write(150);
    // Unequal maximums show that each bar is scaled by its own value.
    SaveKeys::mpValue.write(300);
    engine::Node* header = findHeader(startBattle());
    ASSERT_NE(header, nullptr);
    EXPECT_FLOAT_EQ(header->getChildByTag(TAG_HP_BAR)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(header->getChildByTag(TAG_HP_FRAME)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(header->getChildByTag(TAG_MP_BAR)->getScaleX(), 2.0f);
}

TEST_F(SceneGameHudTest, ExperienceBarShowsProgressTowardsTheNextLevel) {
    engine::ValueMap table = engine::PlistReader::readMap("data/experience.plist");
    int next = engine::valueAt(engine::valueAt(table, "level3").asValueMap(), "next").asInt();
    ASSERT_GT(next, 0);
    SaveKeys::playerLevel.write(3);
    // Whole-number division may drop a remainder (a step of 10 would give 2, or 20 percent), so
    // the check below works from this value and not from a flat 25.
    const int experience = next / 4;
    SaveKeys::experience.write(experience);
    engine::Node* header = findHeader(startBattle());
    ASSERT_NE(header, nullptr);
    auto* bar = dynamic_cast<engine::LoadingBar*>(header->getChildByTag(TAG_EXP_BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), static_cast<float>(experience) / next * 100);
}

TEST_F(SceneGameHudTest, ExperienceBarIsFullAtTheHighestLevel) {
    int entries = static_cast<int>(engine::PlistReader::readMap("data/experience.plist").size());
    // The highest level is one less than the number of entries in the table.
    SaveKeys::playerLevel.write(entries - 1);
    // With no experience saved, plain progress would leave the bar empty, so a full bar shows that
    // the highest level is treated separately.
    SaveKeys::experience.write(0);
    engine::Node* header = findHeader(startBattle());
    ASSERT_NE(header, nullptr);
    auto* bar = dynamic_cast<engine::LoadingBar*>(header->getChildByTag(TAG_EXP_BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

TEST_F(SceneGameHudTest, HeaderShowsTheBombStockAndHidesTheCombo) {
    SaveKeys::bombCapacityLevel.write(2);
    engine::Node* header = findHeader(startBattle());
    ASSERT_NE(header, nullptr);
    auto* bombs = dynamic_cast<engine::Label*>(header->getChildByTag(7));
    ASSERT_NE(bombs, nullptr);
    // Capacity level 2 is shown as three bombs.
    EXPECT_EQ(bombs->getString(), "×3");
    // The combo is hidden through its opacity, so the node itself must still be there.
    EXPECT_EQ(header->getChildByTag(3)->getOpacity(), 0);
}

TEST_F(SceneGameHudTest, ArenaHoldsTheRobotAndFiveWallBlocksOrderedByDepth) {
    SceneGame* game = startBattle();
    ASSERT_NE(game->getCharacter(), nullptr);
    engine::Node* map = game->getCharacter()->getParent();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(game->getCharacter()->getTag(), ArenaTags::TAG_CHARACTER);
    // The robot stands at the centre of the window.
    engine::Vec2 onScreen = map->convertToWorldSpace(game->getCharacter()->getPosition());
    // The middle of the visible area: 1136 / 2 across, and 106.5 + 639 / 2 = 426 up.
    EXPECT_FLOAT_EQ(onScreen.x, 568);
    EXPECT_FLOAT_EQ(onScreen.y, 426);

    int blocks = 0;
    float originY = engine::Director::instance().getVisibleOrigin().y;
    for (engine::Node* child : map->getChildren()) {
        if (child->getTag() == ArenaTags::TAG_BLOCK) {
            ++blocks;
            // Lower blocks get a higher order and so are drawn in front. On a map 1920 high with
            // the origin at 106.5, a block at height 960 gets 1066.5, cut to 1066.
            EXPECT_EQ(child->getLocalZOrder(),
                      static_cast<int>(map->getContentSize().height + originY - child->getPositionY()));
        }
    }
    EXPECT_EQ(blocks, 5);
    for (int tag : {ArenaTags::TAG_ENEMY_BATCH, ArenaTags::TAG_BATTLE_BATCH, ArenaTags::TAG_BALL_BATCH}) {
        EXPECT_NE(map->getChildByTag(tag), nullptr) << tag;
    }
}

} // namespace
