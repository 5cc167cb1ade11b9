/*
 * Decides from the save data whether a mission's goal is met, and from a list whether it is
 * already cleared. The goals sit in a constant table indexed by mission number; each points at a
 * saved value, which isReached reads anew on every call. The two questions are independent:
 * neither method writes anything or consults the other.
 */
#include "game/screens/MissionConditions.h"

#include "game/store/LeadingDigits.h"
#include "game/store/SaveKeys.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

/// The rank letters that satisfy a rank goal.
constexpr std::string_view AT_LEAST_F = "fedcbas";
// Each set runs from the lowest accepted letter up to "s": "b" satisfies this one, "d" only
// AT_LEAST_F, and "g" none.
constexpr std::string_view AT_LEAST_C = "cbas";
constexpr std::string_view RANK_S = "s";

/// One goal: a saved count at or above a threshold, or a saved rank letter among `letters`.
struct Goal {
    // Exactly one of `count` and `rank` is set, and isReached chooses the kind of test by it.
    const IntKey* count;
    int threshold;
    const TextKey* rank;
    std::string_view letters;
};

// Stores the key's address, so the key must outlive the goal.
constexpr Goal countGoal(const IntKey& key, int threshold) {
    return {&key, threshold, nullptr, {}};
}

constexpr Goal rankGoal(const TextKey& key, std::string_view letters) {
    return {nullptr, 0, &key, letters};
}

using namespace SaveKeys;

// Position is the mission index, so reordering changes which mission a goal belongs to: index 12
// is a combo of 1000, index 13 the first hpRank goal. Too few entries would still compile and
// leave goals with neither key.
constexpr std::array<Goal, MissionConditions::COUNT> GOALS{{
    countGoal(battlesFinished, 10),   countGoal(battlesFinished, 30),    countGoal(battlesFinished, 50),
    countGoal(battlesFinished, 100),  countGoal(killTally, 100),         countGoal(killTally, 1000),
    countGoal(killTally, 10000),      countGoal(killTally, 50000),       countGoal(bestCombo, 10),
    countGoal(bestCombo, 50),         countGoal(bestCombo, 100),         countGoal(bestCombo, 300),
    countGoal(bestCombo, 1000),       rankGoal(hpRank, AT_LEAST_F),      rankGoal(hpRank, AT_LEAST_C),
    rankGoal(hpRank, RANK_S),         rankGoal(mpRank, AT_LEAST_F),      rankGoal(mpRank, AT_LEAST_C),
    rankGoal(mpRank, RANK_S),         rankGoal(powerRank, AT_LEAST_F),   rankGoal(powerRank, AT_LEAST_C),
    rankGoal(powerRank, RANK_S),      rankGoal(speedRank, AT_LEAST_F),   rankGoal(speedRank, AT_LEAST_C),
    rankGoal(speedRank, RANK_S),      rankGoal(chargeRank, AT_LEAST_F),  rankGoal(chargeRank, AT_LEAST_C),
    rankGoal(chargeRank, RANK_S),     rankGoal(recoverRank, AT_LEAST_F), rankGoal(recoverRank, AT_LEAST_C),
    rankGoal(recoverRank, RANK_S),    countGoal(bestStagesCleared, 10),  countGoal(bestStagesCleared, 20),
    countGoal(bestStagesCleared, 50), countGoal(bestStagesCleared, 100), countGoal(highScore, 10000),
    countGoal(highScore, 100000),     countGoal(highScore, 1000000),     countGoal(highScore, 10000000),
}};

} // namespace

bool MissionConditions::isReached(int index) {
    if (index < 0 || index >= COUNT) {
        return false;
    }
    const Goal& goal = GOALS[static_cast<size_t>(index)];
    if (goal.count != nullptr) {
        // Reaching the threshold exactly is enough: 10 finished battles meet goal 0.
        return goal.count->read() >= goal.threshold;
    }
    // Exactly one letter; anything else (an empty or longer text) is no rank at all.
    std::string letter = goal.rank->read();
    return letter.size() == 1 && goal.letters.find(letter[0]) != std::string_view::npos;
}

bool MissionConditions::isCleared(const std::vector<std::string>& clearedList, int index) {
    // An empty list clears nothing. Comparing numbers lets "07" match index 7.
    return std::any_of(clearedList.begin(), clearedList.end(),
                       [index](const std::string& item) { return LeadingDigits::toInt(item) == index; });
}
