/*
 * Checks that pending notifications are kept in a JSON file and survive a new store object on the
 * same path. A restart is played by constructing another store, so the tests compare what reached
 * the disk and not what one object remembers.
 */
#include "host/desktop/NotificationStore.h"

#include "engine/base/Log.h"
#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class NotificationStoreTest : public ::testing::Test {
protected:
    std::string file() const { return folder.getFolder() + "/notifications.json"; }
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // store opens the file.
    void writeFile(const std::string& content) const { std::ofstream(file()) << content; }

    FreshSaveState folder;
};

TEST_F(NotificationStoreTest, OneEntryPerIdThatSurvivesRestarts) {
    {
        NotificationStore store(file());
        store.show(1, "first", 100, 1000);
        store.show(2, "second 😀", 50, 1000);
        // Showing id 1 again replaces its entry. The due time is now plus delay: 2000 + 200 =
        // 2200, and 1000 + 50 = 1050 for id 2. Cancelling the unknown id 3 changes nothing.
        store.show(1, "first again", 200, 2000);
        store.cancel(3);
    }
    NotificationStore reread(file());
    const std::map<int, NotificationStore::Notification> expected = {{1, {"first again", 2200}},
                                                                     {2, {"second 😀", 1050}}};
    EXPECT_EQ(reread.getPending(), expected);

    reread.cancel(1);
    EXPECT_EQ(NotificationStore(file()).getPending().count(1), 0u);
    EXPECT_EQ(NotificationStore(file()).getPending().size(), 1u);
}

TEST_F(NotificationStoreTest, ACorruptFileIsLoggedKeptAsideAndReplaced) {
    // Text that is not JSON, a root of the wrong type, and the right key holding the wrong type.
    const std::string corrupt[] = {"{not json", "[]", R"({"notifications": 5})"};
    for (const std::string& content : corrupt) {
        writeFile(content);
        std::vector<std::string> warnings;
        engine::log::setSink([&](engine::log::Level level, const std::string&, const std::string& text) {
            if (level >= engine::log::Level::Warning) {
                warnings.push_back(text);
            }
        });
        NotificationStore store(file());
        // The sink refers to this round's warnings, so it must go before they do.
        engine::log::setSink({});
        EXPECT_TRUE(store.getPending().empty()) << content;
        EXPECT_FALSE(warnings.empty()) << content;
        EXPECT_TRUE(std::filesystem::exists(file() + ".corrupt")) << content;
        store.show(1, "works again", 10, 0);
        EXPECT_EQ(NotificationStore(file()).getPending().size(), 1u) << content;
    }
}

TEST_F(NotificationStoreTest, MalformedEntriesAreDroppedOthersKept) {
    writeFile(
        R"({"notifications": [{"id": 1, "text": "ok", "due": 5}, {"id": "x"}, 7, {"id": 2, "text": 3, "due": 1}]})");
    NotificationStore store(file());
    ASSERT_EQ(store.getPending().size(), 1u);
    EXPECT_EQ(store.getPending().at(1).text, "ok");
}

} // namespace
