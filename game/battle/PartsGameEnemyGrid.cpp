/*
 * Keeps one uniform cell grid per enemy batch in a static map keyed by the batch pointer; entering
 * bugs create the grid and the last one to leave destroys it. Each entry holds a copy of the bug's
 * position, and that position alone decides its cell, so erase and move must be given the position
 * the bug was listed under. Searches clamp their box to a range of cells, test the entries there
 * and sort the hits, because the order inside a cell is arbitrary.
 */
#include "game/battle/PartsGameEnemyGrid.h"

#include "game/battle/PartsGameEnemySprite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

constexpr int TAG_ENEMY = 1000000;

std::unordered_map<const engine::Node*, std::unique_ptr<PartsGameEnemyGrid>>& grids() {
    static std::unordered_map<const engine::Node*, std::unique_ptr<PartsGameEnemyGrid>> byBatch;
    return byBatch;
}

} // namespace

PartsGameEnemyGrid::PartsGameEnemyGrid(engine::Size area)
    : m_columns(cellsAlong(area.width)), m_rows(cellsAlong(area.height)),
      m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows)) {}

PartsGameEnemyGrid* PartsGameEnemyGrid::find(const engine::Node* batch) {
    auto it = grids().find(batch);
    return it == grids().end() ? nullptr : it->second.get();
}

void PartsGameEnemyGrid::enter(const engine::Node* batch, PartsGameEnemySprite* enemy) {
    // The first bug of a batch makes an empty slot here, which is filled just below; a batch
    // without a parent gets a zero size and so a single cell.
    std::unique_ptr<PartsGameEnemyGrid>& grid = grids()[batch];
    if (!grid) {
        const engine::Node* map = batch->getParent();
        grid = std::make_unique<PartsGameEnemyGrid>(map != nullptr ? map->getContentSize() : engine::Size{});
    }
    grid->insert(enemy, enemy->getPosition());
    const engine::Size& content = enemy->getContentSize();
    // This maximum only grows while the grid lives. A large bug that leaves keeps the search
    // margin wide, which costs time but misses nothing.
    grid->m_largestContent.width = std::max(grid->m_largestContent.width, content.width);
    grid->m_largestContent.height = std::max(grid->m_largestContent.height, content.height);
}

void PartsGameEnemyGrid::leave(const engine::Node* batch, PartsGameEnemySprite* enemy) {
    auto it = grids().find(batch);
    if (it == grids().end()) {
        return;
    }
    it->second->erase(enemy, enemy->getPosition());
    // Dropping the empty grid also means that the next bug to enter builds a new one from the
    // map's size at that time.
    if (it->second->m_count == 0) {
        grids().erase(it);
    }
}

void PartsGameEnemyGrid::move(PartsGameEnemySprite* enemy, engine::Vec2 from, engine::Vec2 to) {
    size_t cell = cellOf(to);
    // A step from x = 60 to x = 70 crosses the cell edge at 64 and changes the list; within one
    // cell only the stored copy of the position is updated.
    if (cellOf(from) != cell) {
        erase(enemy, from);
        insert(enemy, to);
        return;
    }
    for (Entry& entry : m_cells[cell]) {
        if (entry.enemy == enemy) {
            entry.position = to;
            return;
        }
    }
}

int32_t PartsGameEnemyGrid::cellsAlong(float length) {
    // A map without a size (or a broken one) gets a single cell: slow, but the same answers.
    if (!(length > 0)) {
        return 1;
    }
    // A width of 1000 gives 15.625, rounded up to 16 cells. The limit is applied while the value
    // is still a float, so a huge length cannot overflow the cast.
    return static_cast<int32_t>(
        std::min(std::ceil(length / CELL_SIZE), static_cast<float>(MAX_CELLS_PER_SIDE)));
}

int32_t PartsGameEnemyGrid::cellIndex(float coordinate, int32_t cells) {
    // Written as a negated comparison so that NaN lands in cell 0 together with the negative
    // coordinates.
    if (!(coordinate >= 0)) {
        return 0;
    }
    float index = coordinate / CELL_SIZE;
    // With 16 cells, 130 falls in cell 2 and 1024 gives 16, which is clamped to 15. Comparing
    // before the cast keeps far coordinates from overflowing the integer.
    return index >= static_cast<float>(cells) ? cells - 1 : static_cast<int32_t>(index);
}

size_t PartsGameEnemyGrid::cellOf(engine::Vec2 position) const {
    // With 16 columns, the point (130, 70) is column 2 of row 1, so cell 18.
    return static_cast<size_t>(cellIndex(position.y, m_rows)) * static_cast<size_t>(m_columns) +
           static_cast<size_t>(cellIndex(position.x, m_columns));
}

void PartsGameEnemyGrid::insert(PartsGameEnemySprite* enemy, engine::Vec2 position) {
    m_cells[cellOf(position)].push_back({enemy, position});
    ++m_count;
}

void PartsGameEnemyGrid::erase(PartsGameEnemySprite* enemy, engine::Vec2 position) {
    Cell& cell = m_cells[cellOf(position)];
    auto found =
        std::find_if(cell.begin(), cell.end(), [&](const Entry& entry) { return entry.enemy == enemy; });
    if (found == cell.end()) {
        return;
    }
    *found = cell.back();
    // The last entry has taken the place of the removed one, so nothing is shifted; the order
    // inside the cell is lost, which the searches make up for by sorting.
    cell.pop_back();
    --m_count;
}

template <class Visit>
void PartsGameEnemyGrid::forEachIn(const engine::Rect& box, Visit visit) const {
    int32_t firstColumn = cellIndex(box.getMinX(), m_columns);
    int32_t lastColumn = cellIndex(box.getMaxX(), m_columns);
    int32_t firstRow = cellIndex(box.getMinY(), m_rows);
    int32_t lastRow = cellIndex(box.getMaxY(), m_rows);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            // The visitor must not move, list or remove bugs, since that could change the vector
            // being walked.
            for (const Entry& entry : m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_columns) +
                                              static_cast<size_t>(column)]) {
                visit(entry);
            }
        }
    }
}

void PartsGameEnemyGrid::sortInDrawingOrder(std::vector<PartsGameEnemySprite*>& enemies) {
    // The batch draws its children by ascending z-order, then order of arrival; both together are
    // unique, so this is exactly the order of a walk over the batch.
    std::sort(enemies.begin(), enemies.end(),
              [](const PartsGameEnemySprite* a, const PartsGameEnemySprite* b) {
                  if (a->getLocalZOrder() != b->getLocalZOrder()) {
                      return a->getLocalZOrder() < b->getLocalZOrder();
                  }
                  return a->getOrderOfArrival() < b->getOrderOfArrival();
              });
}

void PartsGameEnemyGrid::findLivingInside(const engine::Rect& box,
                                          std::vector<PartsGameEnemySprite*>& out) const {
    out.clear();
    forEachIn(box, [&](const Entry& entry) {
        // The stored position is tested first, so bugs outside the box are never dereferenced.
        if (box.containsPoint(entry.position) && entry.enemy->getTag() == TAG_ENEMY) {
            out.push_back(entry.enemy);
        }
    });
    sortInDrawingOrder(out);
}

void PartsGameEnemyGrid::findLivingTouching(const engine::Rect& box,
                                            std::vector<PartsGameEnemySprite*>& out) const {
    out.clear();
    // A bug's half-size box reaches a quarter of its content size from its position; one point
    // more keeps rounding from dropping a bug that stands right at the edge of a cell.
    float reachX = m_largestContent.width * 0.25f + 1;
    float reachY = m_largestContent.height * 0.25f + 1;
    // The cells are chosen from the widened box, but the hit test below uses the original one.
    // With a largest content width of 80 the box grows by 21 on each side.
    engine::Rect reach(box.getMinX() - reachX, box.getMinY() - reachY, box.size.width + 2 * reachX,
                       box.size.height + 2 * reachY);
    forEachIn(reach, [&](const Entry& entry) {
        PartsGameEnemySprite* enemy = entry.enemy;
        // Being listed depends on being in the scene, not on the tag, so other tags have to be
        // filtered out here.
        if (enemy->getTag() != TAG_ENEMY) {
            return;
        }
        const engine::Size& content = enemy->getContentSize();
        const engine::Vec2& position = entry.position;
        engine::Rect enemyBox(position.x - content.width * 0.25f, position.y - content.height * 0.25f,
                              content.width * 0.5f, content.height * 0.5f);
        if (enemyBox.intersectsRect(box)) {
            out.push_back(enemy);
        }
    });
    sortInDrawingOrder(out);
}
