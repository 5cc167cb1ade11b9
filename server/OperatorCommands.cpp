/*
 * Carries out operator commands directly on a store, printing to the streams it is given and
 * returning the exit status. StoreError is not caught here, so the caller has to handle a failing
 * store.
 */
#include "server/OperatorCommands.h"

#include "server/CompetitionRanks.h"
#include "server/UserId.h"

namespace ranking {

int runGrant(RankingStore& store, const std::string& userId, int64_t coins, std::ostream& output,
             std::ostream& errors) {
    // The store requires coins above zero, and the amount is passed on as it came.
    if (!store.grantReward(userId, coins)) {
        errors << "no player has the user id " << maskUserId(userId) << "; nothing was granted\n";
        return 1;
    }
    output << "granted " << coins << " coins to " << maskUserId(userId)
           << "; the player's next reward check collects them\n";
    return 0;
}

int runTop(RankingStore& store, std::size_t limit, bool showIds, std::ostream& output) {
    const StoreStatistics statistics = store.statistics();
    output << "players: " << statistics.players << ", with a score: " << statistics.rankedPlayers << "\n";
    output << "rank\tscore\tuser id\tname\n";
    const std::vector<ScoreEntry> top = store.topScores(limit);
    // Positions equal ranks only because topScores starts at the best player; ranks[i] belongs to
    // top[i].
    const std::vector<int64_t> ranks = competitionRanks(top);
    for (std::size_t i = 0; i < top.size(); ++i) {
        output << ranks[i] << '\t' << top[i].score << '\t'
               << (showIds ? top[i].userId : maskUserId(top[i].userId)) << '\t' << top[i].name << '\n';
    }
    return 0;
}

} // namespace ranking
