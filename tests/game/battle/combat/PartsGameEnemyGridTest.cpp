/*
 * Holds the grid's lookups of living bugs against a plain walk over the enemy batch. Two scans go
 * through the batch child by child to build the expected lists, and the grid is asked about the
 * same boxes before each simulated frame while the crowd walks, dies and leaves. The lists are
 * compared as vectors, so drawing order counts as much as content. A second test follows the grid
 * as a single bug comes, moves and goes.
 */
#include "game/battle/PartsGameEnemyGrid.h"

#include "CombatTestFixture.h"
#include "game/battle/ArenaTags.h"
#include "game/store/Utility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zerbtest::CombatTest;
using Enemy = PartsGameEnemySprite;

class EnemyGridTest : public CombatTest {
protected:
    /// What a walk over the batch in drawing order finds: living bugs whose position lies in `box`.
    std::vector<Enemy*> scanInside(const engine::Rect& box) {
        std::vector<Enemy*> found;
        for (engine::Node* child : enemyBatch->getChildren()) {
            if (child->getTag() == ArenaTags::TAG_ENEMY && box.containsPoint(child->getPosition())) {
                found.push_back(dynamic_cast<Enemy*>(child));
            }
        }
        return found;
    }

    /// Living bugs whose half-size box meets `box`, in drawing order.
    std::vector<Enemy*> scanTouching(const engine::Rect& box) {
        std::vector<Enemy*> found;
        for (engine::Node* child : enemyBatch->getChildren()) {
            // The box is centred on the position and takes no account of the scale: a content size
            // of 100 by 80 gives a box of 50 by 40.
            const engine::Size& size = child->getContentSize();
            engine::Rect half(child->getPositionX() - size.width * 0.25f,
                              child->getPositionY() - size.height * 0.25f, size.width * 0.5f,
                              size.height * 0.5f);
            if (child->getTag() == ArenaTags::TAG_ENEMY && half.intersectsRect(box)) {
                found.push_back(dynamic_cast<Enemy*>(child));
            }
        }
        return found;
    }
};

TEST_F(EnemyGridTest, TheGridFindsWhatAWalkOverTheBatchFinds) {
    // An empty source replaces the fixture's scripted draws, and the fixed seed keeps the crowd
    // the same on each run.
    engine::Random::setSource({});
    engine::Random::seed(5);
    // A crowd of every kind around the robot, some on cell borders and on the same point, and a
    // few beyond the map's edges, where the grid's border cells take them.
    engine::Size arena = enemyBatch->getParent()->getContentSize();
    for (int i = 0; i < 300; ++i) {
        float x = ROBOT_AT.x - 400 + static_cast<float>(engine::Random::next() % 800);
        float y = ROBOT_AT.y - 300 + static_cast<float>(engine::Random::next() % 600);
        // Twelve bugs, i = 0, 25 and so on to 275, share the point (1280, 896). The other branches
        // reach x = -31 to -306 and y = 1922 to 2197.
        if (i % 25 == 0) {
            x = 128 * 10;
            y = 128 * 7;
        } else if (i % 25 == 1) {
            x = -30 - static_cast<float>(i);
        } else if (i % 25 == 2) {
            y = arena.height + static_cast<float>(i);
        }
        addEnemy(i % Enemy::KIND_COUNT, {x, y});
    }
    PartsGameEnemyGrid* grid = PartsGameEnemyGrid::find(enemyBatch);
    ASSERT_NE(grid, nullptr);
    // The list is never cleared here, so the comparisons hold only if each lookup replaces the old
    // contents.
    std::vector<Enemy*> found;
    for (int frame = 0; frame < 90; ++frame) {
        // About one bug in five starts dying halfway. The tag changes first, which takes the bug
        // out of both scans at once although it stays on the batch for a while.
        if (frame == 30) {
            for (engine::Node* child : enemyBatch->getChildren()) {
                if (engine::Random::next() % 5 == 0) {
                    child->setTag(ArenaTags::TAG_ENEMY_DYING);
                    dynamic_cast<Enemy*>(child)->deadEnemy();
                }
            }
        }
        for (engine::Node* child : enemyBatch->getChildren()) {
            engine::Rect box = child->getBoundingBox();
            grid->findLivingInside(box, found);
            ASSERT_EQ(found, scanInside(box)) << "frame " << frame;
            grid->findLivingTouching(Utility::getSpriteRect(child), found);
            ASSERT_EQ(found, scanTouching(Utility::getSpriteRect(child))) << "frame " << frame;
        }
        step(1);
    }
    EXPECT_EQ(grid->size(), enemyBatch->getChildrenCount());
}

TEST_F(EnemyGridTest, ABugIsListedOnlyWhileItIsOnTheBatchInTheRunningScene) {
    Enemy* enemy = addEnemy(Enemy::KIND_NORMAL, {100, 100});
    ASSERT_NE(PartsGameEnemyGrid::find(enemyBatch), nullptr);
    // Moving the bug must be enough for the grid to find it, with no update in between.
    enemy->setPosition(1000, 1000);
    std::vector<Enemy*> found;
    PartsGameEnemyGrid::find(enemyBatch)->findLivingInside({990, 990, 20, 20}, found);
    EXPECT_EQ(found, std::vector<Enemy*>{enemy});
    enemy->removeFromParent();
    EXPECT_EQ(PartsGameEnemyGrid::find(enemyBatch), nullptr);
}

} // namespace
