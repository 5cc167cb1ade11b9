/*
 * Keeps players sorted by score in a tree that can tell how many keys come before a given one,
 * which is what a rank needs.
 */
#include "server/ScoreIndex.h"

namespace ranking {

bool ScoreIndex::RankingOrder::operator()(const Key& a, const Key& b) const {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    // An empty id sorts first within its score, and two empty ones compare as equal, as a strict
    // order requires.
    if (a.userId.empty() || b.userId.empty()) {
        return !a.userId.empty() < !b.userId.empty();
    }
    return a.userId > b.userId;
}

void ScoreIndex::add(int64_t score, const std::string& userId) {
    m_tree.insert({score, userId});
}

void ScoreIndex::remove(int64_t score, const std::string& userId) {
    m_tree.erase({score, userId});
}

// With scores 300, 200 and 200, the key of 200 with an empty id has one key before it, so the
// result is 1.
int64_t ScoreIndex::countBetterThan(int64_t score) const {
    // Every key before the first one of this score belongs to a better score.
    return static_cast<int64_t>(m_tree.order_of_key({score, {}}));
}

std::vector<std::pair<std::string, int64_t>> ScoreIndex::top(std::size_t limit) const {
    std::vector<std::pair<std::string, int64_t>> listed;
    for (auto key = m_tree.begin(); key != m_tree.end() && listed.size() < limit; ++key) {
        listed.emplace_back(key->userId, key->score);
    }
    return listed;
}

} // namespace ranking
