/*
 * Checks how levels are turned into ranks by a table of rising thresholds, and which tables are
 * refused. The thresholds come from needTable(); loadedTable() turns them into a ready table for
 * the look-up tests, and the last test spoils one entry at a time. A threshold is the level at
 * which its rank has been left, so the ranks run from "g" up to "s", which has no entry.
 */
#include "game/growth/StatusRankTable.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Thresholds of the test: "g" is left at 4, "f" at 10, … "a" at 78.
engine::ValueMap needTable() {
    return {{"g", 4}, {"f", 10}, {"e", 18}, {"d", 28}, {"c", 40}, {"b", 56}, {"a", 78}};
}

StatusRankTable loadedTable() {
    StatusRankTable table;
    EXPECT_TRUE(table.load(needTable(), "test"));
    return table;
}

TEST(StatusRankTableTest, ALevelOnAThresholdAlreadyHasTheHigherRank) {
    struct Case {
        int level;
        const char* rank;
    };
    // Tries the levels around each threshold: 9 is still "f", 10 is already "e". Levels above 78
    // stay "s", and a negative one counts as "g".
    const Case cases[] = {
        {0, "g"},  {3, "g"},  {4, "f"},  {5, "f"},  {9, "f"},  {10, "e"}, {11, "e"},   {17, "e"},
        {18, "d"}, {19, "d"}, {27, "d"}, {28, "c"}, {29, "c"}, {39, "c"}, {40, "b"},   {41, "b"},
        {55, "b"}, {56, "a"}, {57, "a"}, {77, "a"}, {78, "s"}, {79, "s"}, {1000, "s"}, {-1, "g"},
    };
    StatusRankTable table = loadedTable();
    for (const Case& c : cases) {
        EXPECT_EQ(table.getRankOf(c.level), c.rank) << "level " << c.level;
    }
}

TEST(StatusRankTableTest, BeforePointsAreTheThresholdsOfTheRankBelow) {
    struct Case {
        const char* rank;
        int beforePoint;
        int needPoint;
    };
    // The two numbers enclose a rank: "e" runs from 10 to 18. "s" starts at 78 and has no next
    // threshold, so it needs 0; an unknown rank gives 0 for both.
    const Case cases[] = {
        {"g", 0, 4},   {"f", 4, 10},  {"e", 10, 18}, {"d", 18, 28}, {"c", 28, 40},
        {"b", 40, 56}, {"a", 56, 78}, {"s", 78, 0},  {"x", 0, 0},
    };
    StatusRankTable table = loadedTable();
    for (const Case& c : cases) {
        EXPECT_EQ(table.getBeforePoint(c.rank), c.beforePoint) << c.rank;
        EXPECT_EQ(table.getNeedPoint(c.rank), c.needPoint) << c.rank;
    }
}

TEST(StatusRankTableTest, AnIncompleteOrFallingTableIsRefusedWithALogLine) {
    struct Case {
        const char* what;
        const char* rank;
        engine::Value value;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", "c", engine::Value(), "rank \"c\" has no number"},
        {"a text", "g", engine::Value("four"), "rank \"g\" has no number"},
        {"zero first", "g", engine::Value(0), "rank \"g\" needs 0"},
        {"not rising", "b", engine::Value(40), "rank \"b\" needs 40, not more than the rank below (40)"},
    };
    for (const Case& c : cases) {
        zerbtest::LogCapture log;
        engine::ValueMap broken = needTable();
        // A null value stands for a missing entry, so the key is taken out instead of being set.
        if (c.value.isNull()) {
            broken.erase(c.rank);
        } else {
            broken[c.rank] = c.value;
        }
        StatusRankTable table;
        EXPECT_FALSE(table.load(broken, "data/needPoint.plist")) << c.what;
        EXPECT_EQ(log.count(std::string("data/needPoint.plist: ") + c.logged), 1u) << c.what;
    }
}

} // namespace
