// The robot's movement: regeneration, the walk or glide of one frame, walls and enemies in the
// way, and the map scroll that keeps the robot in view, clamped at the arena's edges.

#include "engine/core/Director.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/DataManagerGame.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameObstacleSprite.h"
#include "game/battle/SceneGame.h"
#include "game/store/Utility.h"

namespace {

/// How close the robot may come to the arena's edges.
constexpr float EDGE_MARGIN_X = 48;
constexpr float EDGE_MARGIN_Y = 66;
/// The robot's box for walls: 97 × 132 with its lower-left corner at R − (48, 66).
constexpr float WALL_BOX_LEFT = 48;
constexpr float WALL_BOX_BOTTOM = 66;
constexpr float WALL_BOX_WIDTH = 97;
constexpr float WALL_BOX_HEIGHT = 132;
/// The robot's box for enemies: 48 × 66 centred on it.
constexpr float ENEMY_BOX_WIDTH = 48;
constexpr float ENEMY_BOX_HEIGHT = 66;

/// Pushing into an enemy keeps this share of the step along that axis.
constexpr double ENEMY_SLOWDOWN = 0.3;
/// A released stick lets the robot glide on, each frame's step this share of the previous one.
constexpr float GLIDE_DECAY = 0.94f;

engine::Rect moved(const engine::Rect& rect, engine::Vec2 delta) {
    return {rect.origin + delta, rect.size};
}

/// The part of a wall block that stops the robot: 5 % to 95 % of its width, 45 % to 75 % of its
/// height, so the robot can walk in front of the block's foot and behind its top.
engine::Rect solidBand(const engine::Rect& block) {
    return {block.origin.x + block.size.width * 0.05f, block.origin.y + block.size.height * 0.45f,
            block.size.width * 0.9f, block.size.height * 0.3f};
}

float slowed(float component) {
    return static_cast<float>(static_cast<double>(component) * ENEMY_SLOWDOWN);
}

} // namespace

void SceneGame::updateCharacterMove(float dt) {
    moveCharacter(DataManagerGame::sharedDataManager()->getAngleLeft(), dt);
}

void SceneGame::moveCharacter(float angle, float dt) {
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    // Regeneration is not clamped: HP and MP may end one step above the maximum.
    if (data->getCharacterHP() < data->getCharacterMaxHP()) {
        data->setCharacterHP(data->getCharacterHP() + data->getRecoveryHP());
    }
    if (data->getCharacterMP() < data->getCharacterMaxMP() && !data->getIsTappedRight()) {
        data->setCharacterMP(data->getCharacterMP() + data->getRecoveryMP());
    }
    if (m_hpBar != nullptr && data->getCharacterMaxHP() > 0) {
        m_hpBar->setPercent(data->getCharacterHP() / data->getCharacterMaxHP() * 100);
    }
    if (m_mpBar != nullptr && data->getCharacterMaxMP() > 0) {
        m_mpBar->setPercent(data->getCharacterMP() / data->getCharacterMaxMP() * 100);
    }
    if (m_character == nullptr || m_map == nullptr) {
        return;
    }

    engine::Vec2 v;
    if (data->getIsTappedLeft()) {
        // v is the map's scroll, opposite to the robot's walk.
        float scrollDirection = angle <= 180 ? angle + 180 : angle - 180;
        v = Utility::getPositionDelta({0, 0}, dt * 60 * data->getCharacterMoveSpeed(), scrollDirection);
    } else {
        v = data->getCharacterVelocity() * GLIDE_DECAY;
    }
    v = checkCollisionWall(v);
    v = checkCollisionEnemy(v);
    data->setCharacterVelocity(v);
    checkEdge(v);
    data->setCharacterPoint(m_character->getPosition());

    // Whatever stands lower in the arena is drawn in front.
    const engine::Director& director = engine::Director::instance();
    float originY = director.getVisibleOrigin().y;
    m_character->setLocalZOrder(
        static_cast<int>(m_map->getContentSize().height + originY - data->getCharacterPoint().y));
}

engine::Vec2 SceneGame::checkCollisionWall(engine::Vec2 v) {
    if (m_character == nullptr || m_map == nullptr) {
        return v;
    }
    engine::Vec2 r = m_character->getPosition();
    engine::Rect box{r.x - WALL_BOX_LEFT, r.y - WALL_BOX_BOTTOM, WALL_BOX_WIDTH, WALL_BOX_HEIGHT};
    for (engine::Node* child : m_map->getChildren()) {
        if (child->getTag() != ArenaTags::TAG_BLOCK) {
            continue;
        }
        auto* block = dynamic_cast<PartsGameObstacleSprite*>(child);
        if (block == nullptr) {
            continue;
        }
        engine::Rect band = solidBand(block->getBlockRect());
        if (!moved(box, -v).intersectsRect(band)) {
            continue;
        }
        // Only the blocked component is dropped, so the robot slides along the wall.
        if (!moved(box, {0, -v.y}).intersectsRect(band)) {
            v.x = 0;
        } else if (!moved(box, {-v.x, 0}).intersectsRect(band)) {
            v.y = 0;
        }
        return v;
    }
    return v;
}

engine::Vec2 SceneGame::checkCollisionEnemy(engine::Vec2 v) {
    if (m_character == nullptr || m_map == nullptr) {
        return v;
    }
    engine::Vec2 r = m_character->getPosition();
    engine::Rect box =
        moved({r.x - ENEMY_BOX_WIDTH / 2, r.y - ENEMY_BOX_HEIGHT / 2, ENEMY_BOX_WIDTH, ENEMY_BOX_HEIGHT}, -v);
    for (engine::Node* batch : m_map->getChildren()) {
        if (batch->getTag() != ArenaTags::TAG_ENEMY_BATCH) {
            continue;
        }
        for (engine::Node* enemy : batch->getChildren()) {
            if (enemy->getTag() != ArenaTags::TAG_ENEMY) {
                continue;
            }
            engine::Size size = enemy->getContentSize() * 0.5f;
            engine::Vec2 p = enemy->getPosition();
            engine::Rect enemyBox{p.x - size.width / 2, p.y - size.height / 2, size.width, size.height};
            if (!box.intersectsRect(enemyBox)) {
                continue;
            }
            // Enemies do not block the robot; they slow it on the axis it pushes into them.
            float dx = box.getMidX() - enemyBox.getMidX();
            float dy = box.getMidY() - enemyBox.getMidY();
            if (dx * dx >= dy * dy) {
                v.x = slowed(v.x);
            } else {
                v.y = slowed(v.y);
            }
            return v;
        }
    }
    return v;
}

void SceneGame::checkEdge(engine::Vec2 v) {
    if (m_character == nullptr || m_map == nullptr) {
        return;
    }
    const engine::Director& director = engine::Director::instance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size view = director.getVisibleSize();
    const engine::Size size = m_map->getContentSize();
    const engine::Vec2 entry = m_map->getPosition();
    PartsGameCharacterSprite* robot = m_character;

    // The map stops where its edge reaches the view's; the robot then walks on by itself.
    if (m_map->getPositionX() >= origin.x) {
        m_map->setPositionX(origin.x);
        if (v.x > 0) {
            if (robot->getPositionX() - EDGE_MARGIN_X > 0) {
                robot->setPositionX(robot->getPositionX() - v.x);
            }
            v.x = 0;
        }
    } else if (m_map->getPositionX() + size.width <= origin.x + view.width) {
        m_map->setPositionX(origin.x + view.width - size.width);
        if (v.x < 0) {
            if (robot->getPositionX() + EDGE_MARGIN_X < size.width) {
                robot->setPositionX(robot->getPositionX() - v.x);
            }
            v.x = 0;
        }
    }
    if (m_map->getPositionY() >= origin.y) {
        m_map->setPositionY(origin.y);
        if (v.y > 0) {
            if (robot->getPositionY() - EDGE_MARGIN_Y > 0) {
                robot->setPositionY(robot->getPositionY() - v.y);
            }
            v.y = 0;
        }
    } else if (m_map->getPositionY() + size.height <= origin.y + view.height) {
        m_map->setPositionY(origin.y + view.height - size.height);
        if (v.y < 0) {
            if (robot->getPositionY() + EDGE_MARGIN_Y < size.height) {
                robot->setPositionY(robot->getPositionY() - v.y);
            }
            v.y = 0;
        }
    }

    // While the robot is away from the edges the map scrolls and the robot stays put on screen.
    float x = robot->getPositionX();
    if (view.width / 2 <= x && x <= size.width - view.width / 2) {
        m_map->setPositionX(entry.x + v.x);
    }
    float y = robot->getPositionY();
    if (view.height / 2 <= y && y <= size.height - view.height / 2) {
        m_map->setPositionY(entry.y + v.y);
    }

    // Near an edge the robot is held 48 or 66 points from the border.
    if (robot->getPositionX() < EDGE_MARGIN_X) {
        robot->setPosition(EDGE_MARGIN_X, robot->getPositionY() - v.y);
    } else if (robot->getPositionX() + EDGE_MARGIN_X > size.width) {
        robot->setPosition(size.width - EDGE_MARGIN_X, robot->getPositionY() - v.y);
    } else if (robot->getPositionY() < EDGE_MARGIN_Y) {
        robot->setPosition(robot->getPositionX() - v.x, EDGE_MARGIN_Y);
    } else if (robot->getPositionY() + EDGE_MARGIN_Y > size.height) {
        robot->setPosition(robot->getPositionX() - v.x, size.height - EDGE_MARGIN_Y);
    } else {
        robot->setPosition(robot->getPosition() - v);
    }
}
