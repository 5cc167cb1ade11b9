#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
}

class PartsGameEnemySprite;

/// Where the bugs of one enemy batch stand, bucketed in square cells, so that a bug or a rock
/// finds the bugs near it without walking the whole batch. Its answers are exactly those of a
/// walk over the batch's children in drawing order: the same bugs, in the same order.
///
/// A bug is listed while it is in the running scene as a child of the batch (it enters on
/// onEnter and leaves on onExit) and reports its moves from setPosition. A batch's grid exists
/// while at least one bug is listed in it.
class PartsGameEnemyGrid {
public:
    /// Cell edge in design points, about the size of a bug's box: a search looks into 2 × 2 to
    /// 3 × 3 cells and reads few bugs that stand outside its box.
    static constexpr float CELL_SIZE = 64;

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
    using CellKey = uint64_t;

    /// A listed bug and its position, kept beside it so that a search reads the bug itself only
    /// when it stands in the box.
    struct Entry {
        PartsGameEnemySprite* enemy;
        engine::Vec2 position;
    };

    static CellKey keyOf(engine::Vec2 position);
    static CellKey keyOf(int32_t column, int32_t row);
    static int32_t cellIndex(float coordinate);
    void insert(PartsGameEnemySprite* enemy, engine::Vec2 position);
    void erase(PartsGameEnemySprite* enemy, engine::Vec2 position);
    /// Calls `visit` for the entry of every listed bug in the cells that `box` covers.
    template <class Visit>
    void forEachIn(const engine::Rect& box, Visit visit) const;
    static void sortInDrawingOrder(std::vector<PartsGameEnemySprite*>& enemies);

    std::unordered_map<CellKey, std::vector<Entry>> m_cells;
    size_t m_count = 0;
    /// The largest content size of a listed bug: how far a bug's box may reach from its cell.
    engine::Size m_largestContent;
};
