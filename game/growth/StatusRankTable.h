#pragma once

#include "engine/data/Value.h"

#include <array>
#include <map>
#include <string>

/// The rank thresholds of the statuses ("data/needPoint.plist"): for each rank letter "g" to "a",
/// the total level at which a status leaves that rank for the next one. Rank "s", the top, has
/// no threshold.
class StatusRankTable {
public:
    /// The rank letters, lowest first.
    static constexpr std::array<const char*, 8> RANKS{"g", "f", "e", "d", "c", "b", "a", "s"};

    /// Takes the thresholds from a table read from `nameForLog`. False, with a log line, when a
    /// letter "g" to "a" is missing or not a number, or when the thresholds do not rise from a
    /// positive "g": ranks and progress would make no sense with such a table.
    bool load(const engine::ValueMap& table, const std::string& nameForLog);

    /// The rank a level earns, tested from the top down: a level equal to a threshold already
    /// has the higher rank.
    std::string getRankOf(int level) const;
    /// The threshold of the rank below `rank`; 0 for "g" (and for an unknown letter).
    int getBeforePoint(const std::string& rank) const;
    /// The threshold at which `rank` is left; 0 for "s", which is never left, and for an unknown
    /// letter.
    int getNeedPoint(const std::string& rank) const;

private:
    std::map<std::string, int> m_needPoints;
};
