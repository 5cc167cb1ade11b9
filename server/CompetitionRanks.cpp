/*
 * Ranks a sorted list in one pass by comparing each score with its neighbour, so equal scores must
 * be adjacent; an empty list gives no ranks.
 */
#include "server/CompetitionRanks.h"

namespace ranking {

std::vector<int64_t> competitionRanks(const std::vector<ScoreEntry>& bestFirst) {
    std::vector<int64_t> ranks;
    ranks.reserve(bestFirst.size());
    for (std::size_t i = 0; i < bestFirst.size(); ++i) {
        const bool tied = i > 0 && bestFirst[i].score == bestFirst[i - 1].score;
        ranks.push_back(tied ? ranks.back() : static_cast<int64_t>(i) + 1);
    }
    return ranks;
}

} // namespace ranking
