/*
 * Checks the trace of the save store, a file with one JSON object for each recorded frame that
 * changed something. The test changes the store between calls to the trace, closes it and reads
 * the file back.
 */
#include "host/desktop/SaveTrace.h"

#include "engine/storage/KeyValueStore.h"
#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<engine::Json> linesOf(const std::string& path) {
    std::vector<engine::Json> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        lines.push_back(engine::Json::parse(line));
    }
    return lines;
}

TEST(SaveTrace, WritesTheStartAndEveryFrameThatChangedTheStoreWithItsExactBytes) {
    FreshSaveState folder;
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    std::string path = folder.getFolder() + "/trace.jsonl";
    {
        // The inner block ends the trace's life before the file is read, so that everything it
        // wrote is there.
        SaveTrace trace(path);
        trace.recordIfChanged(0);
        store.setInt("coins", 12);
        trace.recordIfChanged(1);
        // Nothing has changed since frame 1, so this call must add no line; that is why four calls
        // leave three lines.
        trace.recordIfChanged(2);
        // The same value again changes nothing; a text with a zero byte does.
        store.setInt("coins", 12);
        // The length is given because the text would otherwise end at its zero byte. Both bytes
        // must appear in the trace, as "1100".
        store.setString("rank", std::string("\x11\0", 2));
        trace.recordIfChanged(3);
    }
    std::vector<engine::Json> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], engine::Json::parse(R"({"frame":0,"saved":{}})"));
    // Keys and values in hexadecimal: "coins" holds the text "12".
    EXPECT_EQ(lines[1], engine::Json::parse(R"({"frame":1,"saved":{"636f696e73":"3132"}})"));
    EXPECT_EQ(lines[2]["frame"], 3);
    EXPECT_EQ(lines[2]["saved"]["72616e6b"], "1100");
    // The store hasn't changed since frame 3, so its present state must equal the last line, with
    // "coins" still in it.
    EXPECT_EQ(lines[2]["saved"], SaveTrace::storedState());
}

} // namespace
