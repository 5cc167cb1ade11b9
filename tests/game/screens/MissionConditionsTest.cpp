/*
 * Checks which missions count as reached for given saved values, and how a list of cleared items
 * is matched to an index. The table tests write one save key per case and compare the full list of
 * reached indices, so a mission reached by mistake fails as surely as one missed. FreshSaveState
 * is built before the writes, and the expectations rely on no value from an earlier case
 * remaining.
 */
#include "game/screens/MissionConditions.h"

#include "game/store/FreshSaveState.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<int> reachedMissions() {
    std::vector<int> reached;
    for (int index = 0; index < MissionConditions::COUNT; ++index) {
        if (MissionConditions::isReached(index)) {
            reached.push_back(index);
        }
    }
    return reached;
}

TEST(MissionConditions, NothingIsReachedAtFirst) {
    FreshSaveState state;
    EXPECT_EQ(reachedMissions(), std::vector<int>{});
}

TEST(MissionConditions, CountsReachTheirGoalsAtTheThreshold) {
    struct Case {
        const IntKey* key;
        int value;
        std::vector<int> reached;
    };
    // Goals on one key add up: 120 finished battles reach missions 0 to 3 together. Pairs such as
    // 9 and 10, or 9999 and 10000, pin a threshold from both sides and show that the exact value
    // is enough.
    const Case cases[] = {
        {&SaveKeys::battlesFinished, 9, {}},
        {&SaveKeys::battlesFinished, 10, {0}},
        {&SaveKeys::battlesFinished, 120, {0, 1, 2, 3}},
        {&SaveKeys::killTally, 999, {4}},
        {&SaveKeys::killTally, 50000, {4, 5, 6, 7}},
        {&SaveKeys::bestCombo, 299, {8, 9, 10}},
        {&SaveKeys::bestCombo, 1000, {8, 9, 10, 11, 12}},
        {&SaveKeys::bestStagesCleared, 20, {31, 32}},
        {&SaveKeys::bestStagesCleared, 100, {31, 32, 33, 34}},
        {&SaveKeys::highScore, 9999, {}},
        {&SaveKeys::highScore, 10000, {35}},
        {&SaveKeys::highScore, 10000000, {35, 36, 37, 38}},
        {&SaveKeys::bestKillCount, 100000, {}}, // the best of one battle counts for nothing
    };
    for (const Case& c : cases) {
        // A new state for each case is essential: the 120 battles of one case would otherwise add
        // missions 0 to 3 to the kill tally cases after it.
        FreshSaveState state;
        c.key->write(c.value);
        EXPECT_EQ(reachedMissions(), c.reached) << c.key->key << " = " << c.value;
    }
}

TEST(MissionConditions, RankLettersReachFCAndS) {
    struct Case {
        const TextKey* key;
        std::string letter;
        std::vector<int> reached;
    };
    // Each rank key owns three missions in a row, for F, C and S, and a better letter also reaches
    // the lower goals. "d" lies between F and C, so it gives only 13, while "a" on powerRank
    // passes C but not S and gives 19 and 20.
    const Case cases[] = {
        {&SaveKeys::hpRank, "g", {}},
        {&SaveKeys::hpRank, "f", {13}},
        {&SaveKeys::hpRank, "d", {13}},
        {&SaveKeys::hpRank, "s", {13, 14, 15}},
        {&SaveKeys::mpRank, "c", {16, 17}},
        {&SaveKeys::powerRank, "a", {19, 20}},
        {&SaveKeys::speedRank, "e", {22}},
        {&SaveKeys::chargeRank, "b", {25, 26}},
        {&SaveKeys::recoverRank, "s", {28, 29, 30}},
        // Not rank letters at all.
        {&SaveKeys::hpRank, "x", {}},
        {&SaveKeys::hpRank, "", {}},
        {&SaveKeys::hpRank, "S", {}},
        {&SaveKeys::hpRank, "sa", {}},
    };
    for (const Case& c : cases) {
        FreshSaveState state;
        c.key->write(c.letter);
        EXPECT_EQ(reachedMissions(), c.reached) << c.key->key << " = \"" << c.letter << '"';
    }
}

TEST(MissionConditions, IndicesWithoutAGoalAreNeverReached) {
    FreshSaveState state;
    // Large values are stored so that a false result comes from the index itself and not from an
    // empty save. The indices lie on both sides of the range used by the tables above, which ends
    // at 38.
    SaveKeys::battlesFinished.write(1000);
    SaveKeys::highScore.write(100000000);
    for (int index : {-1, 39, 40, 1000}) {
        EXPECT_FALSE(MissionConditions::isReached(index)) << index;
    }
}

TEST(MissionConditions, ClearedItemsReadByTheirLeadingDigits) {
    struct Case {
        std::vector<std::string> cleared;
        int index;
        bool isCleared;
    };
    // The whole leading number is compared, so "10" matches neither 1 nor 0, and "07" equals 7. A
    // minus sign counts too: "-1" is not item 1.
    const Case cases[] = {
        {{}, 0, false},
        {{"10", "2", "1"}, 2, true},
        {{"10", "2", "1"}, 0, false},
        {{"10", "2", "1"}, 3, false},
        {{"07"}, 7, true},
        {{"3x"}, 3, true},
        {{"abc"}, 0, true}, // no digits reads as 0
        {{""}, 0, true},
        {{"-1"}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissionConditions::isCleared(c.cleared, c.index), c.isCleared)
            << testing::PrintToString(c.cleared) << " " << c.index;
    }
}

} // namespace
