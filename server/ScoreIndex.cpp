#include "server/ScoreIndex.h"

#include <limits>

namespace ranking {

void ScoreIndex::add(int64_t score, int64_t player) {
    m_tree.insert({-score, player});
}

void ScoreIndex::remove(int64_t score, int64_t player) {
    m_tree.erase({-score, player});
}

int64_t ScoreIndex::countBetterThan(int64_t score) const {
    // Every key below (-score, lowest player) belongs to a better score.
    return static_cast<int64_t>(m_tree.order_of_key({-score, std::numeric_limits<int64_t>::min()}));
}

} // namespace ranking
