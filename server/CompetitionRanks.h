#pragma once

#include "server/RankingStore.h"

#include <cstdint>
#include <vector>

namespace ranking {

/// The rank of each entry of a best-first list: equal scores share the rank of the first of them
/// and the next score skips the shared places (1, 2, 2, 4), which agrees with RankingStore::rankOf.
std::vector<int64_t> competitionRanks(const std::vector<ScoreEntry>& bestFirst);

} // namespace ranking
