#pragma once

#include "server/RankingStore.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace ranking {

/// The "grant" command: queues `coins` for the player. Returns the process exit status: 0, or 1
/// with a message on `errors` when the player is unknown.
int runGrant(RankingStore& store, const std::string& userId, int64_t coins, std::ostream& output,
             std::ostream& errors);

/// The "top" command: a summary line, then one tab-separated line per player (rank, score, user
/// id, name), best first. User ids are masked unless `showIds`. Returns 0.
int runTop(RankingStore& store, std::size_t limit, bool showIds, std::ostream& output);

} // namespace ranking
