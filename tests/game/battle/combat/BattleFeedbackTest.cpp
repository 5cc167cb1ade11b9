/*
 * Tests what the player is shown when something happens in battle: reddened edges, a shaking
 * picture, arrows to bugs out of view, flying coins and the game-over caption. Each test starts a
 * battle, causes one event through the scene or by placing nodes, steps some frames and reads the
 * feedback layer or the director's draw offset. Sixty frames make a second, so the step counts are
 * part of what is checked.
 */
#include "CombatSceneFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/PartsGameDamageVignette.h"
#include "game/battle/PartsGameEnemyArrows.h"
#include "game/battle/PartsGameFeedbackLayer.h"
#include "game/battle/PartsGameItemSprite.h"
#include "game/battle/PartsGameScreenShake.h"
#include "game/store/GameSettings.h"
#include "game/store/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Enemy = PartsGameEnemySprite;

class BattleFeedbackTest : public zerbtest::CombatSceneTest {
protected:
    void TearDown() override {
        // The director outlives the test, so a shake cut off halfway would otherwise leave its
        // offset to the next one.
        engine::Director::instance().setDrawOffset({0, 0});
        CombatSceneTest::TearDown();
    }

    // Searches the scene's children by type, so startBattle must have run. Gives null when there
    // is no such layer.
    PartsGameFeedbackLayer* feedback() {
        for (engine::Node* child : game->getChildren()) {
            if (auto* layer = dynamic_cast<PartsGameFeedbackLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    /// The largest distance the picture moved from rest over `frames` frames.
    float largestShake(int frames) {
        // Keeps the maximum because a single sample could catch the shake near its rest position.
        // Each call also advances the battle by `frames` frames.
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            largest = std::max(largest, engine::Director::instance().getDrawOffset().length());
        }
        return largest;
    }
};

} // namespace

TEST_F(BattleFeedbackTest, EveryHitReddensTheEdgesBrieflyAndLowHealthPulses) {
    startBattle();
    ASSERT_NE(feedback(), nullptr);
    PartsGameDamageVignette* vignette = feedback()->getVignette();
    EXPECT_EQ(vignette->getFlashPicture()->getOpacity(), 0);

    game->enemyAttacksPlayer(1);
    // Read without a step in between: the hit itself must light the flash, not a later frame.
    EXPECT_GT(vignette->getFlashPicture()->getOpacity(), 150);
    step(30);
    EXPECT_EQ(vignette->getFlashPicture()->getOpacity(), 0) << "gone within half a second";
    EXPECT_FALSE(vignette->isWarning());

    // Below a quarter of the maximum health the warning pulses; a refill above ends it.
    data->setCharacterHP(data->getCharacterMaxHP() * 0.2f);
    // The health was set directly in the data manager, with no hit, so the vignette has to notice
    // it while the frames run. With a maximum of 50, the health is now 10, below the quarter at
    // 12.5.
    step(2);
    EXPECT_TRUE(vignette->isWarning());
    step(25);
    int high = vignette->getWarningPicture()->getOpacity();
    // The two samples only have to differ, so the distance between them matters: a pulse repeating
    // exactly every 30 frames would look constant here.
    step(30);
    EXPECT_NE(vignette->getWarningPicture()->getOpacity(), high) << "it pulses";
    data->setCharacterHP(data->getCharacterMaxHP() * 0.5f);
    step(2);
    EXPECT_FALSE(vignette->isWarning());
}

TEST_F(BattleFeedbackTest, ABombShakesThePictureButNoNodeUnlessShakingIsOff) {
    startBattle();
    engine::Vec2 mapAt = map->getPosition();
    // One bomb for each half of the test; a fresh battle has only one.
    data->setBomb(2);
    game->useBomb();
    EXPECT_GT(largestShake(10), 3);
    EXPECT_EQ(map->getPosition(), mapAt) << "only the picture moves";
    step(40);
    EXPECT_EQ(engine::Director::instance().getDrawOffset(), engine::Vec2(0, 0)) << "it comes to rest";

    GameSettings::setScreenShakeOn(false);
    EXPECT_FALSE(GameSettings::isScreenShakeOn());
    // The fallback is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(UserDefaults::getIntValue(GameSettings::SCREEN_SHAKE_KEY, 1), 0) << "saved under its own key";
    step(40);
    game->useBomb();
    EXPECT_EQ(largestShake(10), 0);
}

TEST_F(BattleFeedbackTest, OnlyAFullyChargedRockShakesWhenItBreaks) {
    startBattle();
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        // Held here too, so the test can still ask the rock whether it left the arena.
        engine::RefPtr<PartsGameRockSprite> rock(PartsGameRockSprite::create());
        rock->setTag(ArenaTags::TAG_ROCK_LAUNCHED);
        // One step below the maximum, 4 of 5 without upgrades, checks the limit itself and not
        // just a weak rock.
        rock->setRockCharge(full ? data->getRockMaxCharge() : data->getRockMaxCharge() - 1);
        rock->setPosition(robot->getPosition());
        rock->setRockVec({-1, 0}); // towards the arena's wall, where it breaks
        map->addChild(rock.get());
        float largest = 0;
        // Ends after ten seconds at the latest, so a rock that never breaks fails the assertion
        // below and does not hang the test. Shaking during the flight counts too.
        for (int i = 0; i < 600 && rock->getParent() != nullptr; ++i) {
            largest = std::max(largest, largestShake(1));
        }
        ASSERT_EQ(rock->getParent(), nullptr) << "the rock broke";
        largest = std::max(largest, largestShake(5));
        EXPECT_EQ(largest > 0, full);
        // Lets the picture settle, so one round's shake is not measured in the next.
        step(30);
    }
}

TEST_F(BattleFeedbackTest, ArrowsPointToTheNearestEightBugsOutOfViewInTheirColours) {
    startBattle();
    engine::Director& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    engine::Vec2 robotOnMap = robot->getPosition();
    // One bug in view, ten out of it to the right at growing distances, the nearest a red one.
    placeEnemy(Enemy::KIND_NORMAL, robotOnMap + engine::Vec2(100, 0));
    placeEnemy(Enemy::KIND_POWER, robotOnMap + engine::Vec2(700, 0));
    for (int k = 1; k < 10; ++k) {
        // The offsets run from (740, 30) to (1060, 270), each farther than the last. With the
        // power bug that makes ten, two more than there are arrows.
        placeEnemy(Enemy::KIND_NORMAL, robotOnMap + engine::Vec2(700 + 40.0f * k, 30.0f * k));
    }
    step();
    std::vector<engine::Sprite*> arrows = feedback()->getArrows()->getShownArrows();
    // Stops here on a wrong count, since the first two arrows are indexed below.
    ASSERT_EQ(arrows.size(), PartsGameEnemyArrows::MAX_ARROWS);
    for (engine::Sprite* arrow : arrows) {
        engine::Vec2 at = arrow->getPosition();
        EXPECT_GT(at.x, origin.x + visible.width - 60) << "on the right edge";
        EXPECT_LT(at.x, origin.x + visible.width);
        EXPECT_GT(at.y, origin.y);
        EXPECT_LT(at.y, origin.y + visible.height);
    }
    // Relies on the arrows being listed nearest first: index 0 belongs to the power bug at 700,
    // index 1 to the normal bug at 740.
    engine::Color3B nearest = arrows[0]->getColor();
    EXPECT_GT(nearest.r, nearest.g + 50) << "the nearest is the red power bug";
    EXPECT_LT(arrows[1]->getColor().r, nearest.r);

    // Bugs that come into view lose their arrows.
    for (PartsGameEnemySprite* bug : livingEnemies()) {
        bug->setPosition(robotOnMap + engine::Vec2(50, 50));
    }
    step();
    EXPECT_TRUE(feedback()->getArrows()->getShownArrows().empty());
}

TEST_F(BattleFeedbackTest, PickedUpCoinsFlyToTheCoinCounter) {
    startBattle();
    // Later counts are compared with this one, not with zero, so the layer's lasting children do
    // not matter.
    size_t before = feedback()->getChildrenCount();
    game->getItem(PartsGameItemSprite::TYPE_BIG_COIN);
    step();
    EXPECT_GT(feedback()->getChildrenCount(), before) << "coins in flight";
    step(60);
    EXPECT_EQ(feedback()->getChildrenCount(), before) << "they landed and are gone";
}

TEST_F(BattleFeedbackTest, GameOverShowsBetweenTheFallAndTheResult) {
    startBattle();
    data->setCharacterHP(1);
    // A hit of 5 against 1 health is sure to bring the robot down, and the frames below are
    // counted from here.
    game->enemyAttacksPlayer(5);
    ASSERT_EQ(data->getGameState(), 3);
    step(30);
    engine::Label* caption = feedback()->getGameOverCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "GAME OVER");
    step(60);
    EXPECT_EQ(caption->getOpacity(), 255) << "shown after the fall";
    // The result comes 5.5 s (330 frames) after the fall.
    step(324 - 90);
    EXPECT_EQ(caption->getOpacity(), 0) << "gone before the result";
    // The health is used up, well below a quarter, yet the low-health warning must not pulse once
    // the robot has fallen.
    EXPECT_FALSE(feedback()->getVignette()->isWarning());
}
