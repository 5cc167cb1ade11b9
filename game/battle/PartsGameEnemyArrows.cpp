#include "game/battle/PartsGameEnemyArrows.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/battle/ArenaTags.h"
#include "game/battle/PartsGameEnemySprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* PICTURE = "edge_arrow.png";
/// How far in from the screen's edges the arrows' centres stay; more at the top, under the header.
constexpr float SIDE_INSET = 30;
constexpr float BOTTOM_INSET = 30;
constexpr float TOP_INSET = 130;
/// A bug counts as out of view once its centre is this far past the edge.
constexpr float OUT_OF_VIEW_MARGIN = 20;
/// Bugs' colours are dark; the arrows mix them with white so that they stand out on the grass.
constexpr float WHITE_SHARE = 0.35f;

engine::Color3B arrowColor(engine::Color3B bug) {
    auto lift = [](uint8_t c) {
        return static_cast<uint8_t>(static_cast<float>(c) + (255.0f - static_cast<float>(c)) * WHITE_SHARE);
    };
    return {lift(bug.r), lift(bug.g), lift(bug.b)};
}

} // namespace

PartsGameEnemyArrows* PartsGameEnemyArrows::create(engine::Node* arena) {
    auto* arrows = new PartsGameEnemyArrows();
    return engine::autoreleaseOrDelete(arrows, arrows->init(arena));
}

bool PartsGameEnemyArrows::init(engine::Node* arena) {
    if (!Node::init() || arena == nullptr) {
        return false;
    }
    m_arena = arena;
    for (size_t i = 0; i < MAX_ARROWS; ++i) {
        engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(PICTURE);
        if (arrow == nullptr) {
            return false;
        }
        arrow->setVisible(false);
        addChild(arrow);
        m_arrows.push_back(arrow);
    }
    scheduleUpdate();
    return true;
}

std::vector<PartsGameEnemyArrows::Target> PartsGameEnemyArrows::offScreenBugs() const {
    std::vector<Target> found;
    engine::Node* bugs = m_arena->getChildByTag(ArenaTags::TAG_ENEMY_BATCH);
    if (bugs == nullptr) {
        return found;
    }
    engine::Director& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    engine::Rect view(origin.x - OUT_OF_VIEW_MARGIN, origin.y - OUT_OF_VIEW_MARGIN,
                      visible.width + 2 * OUT_OF_VIEW_MARGIN, visible.height + 2 * OUT_OF_VIEW_MARGIN);
    // Distances from the robot, or from the screen's centre once it is gone.
    engine::Vec2 from(origin.x + visible.width / 2, origin.y + visible.height / 2);
    if (engine::Node* robot = m_arena->getChildByTag(ArenaTags::TAG_CHARACTER)) {
        from = convertToNodeSpace(m_arena->convertToWorldSpace(robot->getPosition()));
    }
    found.reserve(bugs->getChildrenCount());
    // The same two transforms for every bug: worked out once, applied one after the other.
    engine::AffineTransform bugsToWorld = bugs->getNodeToWorldTransform();
    engine::AffineTransform worldToArrows = getWorldToNodeTransform();
    for (engine::Node* child : bugs->getChildren()) {
        if (child->getTag() != ArenaTags::TAG_ENEMY) {
            continue;
        }
        auto* bug = dynamic_cast<PartsGameEnemySprite*>(child);
        if (bug == nullptr) {
            continue;
        }
        engine::Vec2 at = worldToArrows.apply(bugsToWorld.apply(bug->getPosition()));
        if (!view.containsPoint(at)) {
            found.push_back({at, (at - from).length(), bug});
        }
    }
    size_t shown = std::min(found.size(), MAX_ARROWS);
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(shown), found.end(),
                      [](const Target& a, const Target& b) { return a.distance < b.distance; });
    found.resize(shown);
    return found;
}

void PartsGameEnemyArrows::pointArrow(engine::Sprite* arrow, const Target& target) const {
    engine::Director& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    // From the middle of the arrows' frame towards the bug, as far as the frame reaches.
    float left = origin.x + SIDE_INSET;
    float right = origin.x + visible.width - SIDE_INSET;
    float bottom = origin.y + BOTTOM_INSET;
    float top = origin.y + visible.height - TOP_INSET;
    engine::Vec2 centre((left + right) / 2, (bottom + top) / 2);
    engine::Vec2 towards = target.position - centre;
    float reach = 1e9f;
    if (towards.x != 0) {
        reach = std::min(reach, ((right - left) / 2) / std::abs(towards.x));
    }
    if (towards.y != 0) {
        reach = std::min(reach, ((top - bottom) / 2) / std::abs(towards.y));
    }
    reach = std::min(reach, 1.0f);
    arrow->setPosition(centre + towards * reach);
    // The picture points right; rotation is clockwise.
    arrow->setRotation(-std::atan2(towards.y, towards.x) * 180 / std::numbers::pi_v<float>);
    arrow->setColor(arrowColor(target.bug->getParams().color));
    arrow->setVisible(true);
}

void PartsGameEnemyArrows::update(float) {
    std::vector<Target> targets = offScreenBugs();
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        if (i < targets.size()) {
            pointArrow(m_arrows[i], targets[i]);
        } else {
            m_arrows[i]->setVisible(false);
        }
    }
}

std::vector<engine::Sprite*> PartsGameEnemyArrows::getShownArrows() const {
    std::vector<engine::Sprite*> shown;
    for (engine::Sprite* arrow : m_arrows) {
        if (arrow->isVisible()) {
            shown.push_back(arrow);
        }
    }
    return shown;
}
