#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

class PartsGameEnemySprite;

/// Where the bugs of one enemy batch stand, bucketed in square cells over the arena map, so that
/// a bug or a rock finds the bugs near it without walking the whole batch. Its answers are
/// exactly those of a walk over the batch's children in drawing order: the same bugs, in the same
/// order.
///
/// A bug is listed while it is in the running scene as a child of the batch (it enters on
/// onEnter and leaves on onExit) and reports its moves from setPosition. A batch's grid exists
/// while at least one bug is listed in it; it covers the content of the batch's parent (the arena
/// map) as that is when the first bug enters, and bugs beyond it share its border cells.
class PartsGameEnemyGrid {
public:
    /// Cell edge in design points, about the size of a bug's box: a search looks into 2 × 2 to
    /// 3 × 3 cells and reads few bugs that stand outside its box.
    static constexpr float CELL_SIZE = 64;
    /// Cells along each side at most, whatever the map's size says.
    static constexpr int32_t MAX_CELLS_PER_SIDE = 256;

    /// A grid over `area` (from the origin), with no bug listed.
    explicit PartsGameEnemyGrid(engine::Size area);

    /// The grid of `batch`, or nullptr when no bug of it is listed.
    static PartsGameEnemyGrid* find(const engine::Node* batch);
    static void enter(const engine::Node* batch, PartsGameEnemySprite* enemy);
    static void leave(const engine::Node* batch, PartsGameEnemySprite* enemy);

    /// Moves the bug's entry from the cell of `from` to the cell of `to`.
    void move(PartsGameEnemySprite* enemy, engine::Vec2 from, engine::Vec2 to);

    /// Living bugs (tag 1000000) whose position lies inside `box` or on its border, in the
    /// batch's drawing order; `out` is replaced.
    void findLivingInside(const engine::Rect& box, std::vector<PartsGameEnemySprite*>& out) const;
    /// Living bugs whose centred box of half their content size meets `box` (touching edges
    /// count), in the batch's drawing order; `out` is replaced.
    void findLivingTouching(const engine::Rect& box, std::vector<PartsGameEnemySprite*>& out) const;

    size_t size() const { return m_count; }

private:
    /// A listed bug and its position, kept beside it so that a search reads the bug itself only
    /// when it stands in the box.
    struct Entry {
        PartsGameEnemySprite* enemy;
        engine::Vec2 position;
    };
    using Cell = std::vector<Entry>;

    /// The column or row of `coordinate` among `cells`; coordinates beyond the area on either
    /// side, and broken ones, fall in the border cells.
    static int32_t cellIndex(float coordinate, int32_t cells);
    static int32_t cellsAlong(float length);
    size_t cellOf(engine::Vec2 position) const;
    void insert(PartsGameEnemySprite* enemy, engine::Vec2 position);
    void erase(PartsGameEnemySprite* enemy, engine::Vec2 position);
    /// Calls `visit` for the entry of every listed bug in the cells that `box` covers.
    template <class Visit>
    void forEachIn(const engine::Rect& box, Visit visit) const;
    static void sortInDrawingOrder(std::vector<PartsGameEnemySprite*>& enemies);

    int32_t m_columns;
    int32_t m_rows;
    /// Row by row, from the bottom left.
    std::vector<Cell> m_cells;
    size_t m_count = 0;
    /// The largest content size of a listed bug: how far a bug's box may reach from its cell.
    engine::Size m_largestContent;
};
