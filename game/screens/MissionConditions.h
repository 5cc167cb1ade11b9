#pragma once

#include <string>
#include <vector>

/// The goals of the thirty-nine missions, built into the game: mission k of "data/mission.plist"
/// is cleared when goal k holds for the saved progress (battles played, kill tally, best combo,
/// the six rank letters, best stages cleared, high score).
class MissionConditions {
public:
    /// Missions with a goal; entries of the data file beyond them can never be cleared.
    static constexpr int COUNT = 39;

    /// True when the saved progress, read now, meets the goal of mission `index`; false for an
    /// index without a goal.
    static bool isReached(int index);
    /// True when an item of the cleared list reads as `index` by its leading digits (an item
    /// that starts with no digit reads as 0).
    static bool isCleared(const std::vector<std::string>& clearedList, int index);
};
