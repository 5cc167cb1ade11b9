#pragma once

#include "server/CommandLine.h"
#include "server/RankingStore.h"

#include <memory>
#include <string>

namespace ranking {

/// Opens the store the command line chose. A Redis login is taken from the environment
/// variables ZERB_REDIS_PASSWORD and ZERB_REDIS_USERNAME, so that it shows neither in the process
/// list nor in shell histories. Throws StoreError.
std::unique_ptr<RankingStore> openStore(const StoreChoice& choice);

/// A short description for the log, without any secret: "sqlite ranking.db".
std::string describeStore(const StoreChoice& choice);

} // namespace ranking
