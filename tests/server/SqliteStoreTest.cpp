/*
 * Tests the SQLite store directly, without a server, on a database file in a temporary folder that
 * each test gets for itself. Some tests prepare the file first through a plain connection or
 * stream, then open the store on it and check what it keeps, upgrades or refuses. Others open a
 * second connection beside the store to read what it wrote to the file. Preparing connections sit
 * in their own block so that they are closed before the store opens.
 */
#include "server/SqliteCalls.h"
#include "server/SqliteRankingStore.h"
#include "server/support/StoreTest.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zerbtest;

namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
    // A new folder for each test keeps one test's file from reaching another. Stores and
    // connections are locals of the test body, so they are closed before TearDown removes the
    // folder.
    void SetUp() override { m_folder = makeTemporaryFolder(); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string path() const { return (m_folder / "ranking.db").string(); }

    std::filesystem::path m_folder;
};

} // namespace

TEST_F(SqliteStoreTest, UsesAWriteAheadLogAndRecordsItsSchemaVersion) {
    ranking::SqliteRankingStore store(path());
    sqlite::Connection reader = ranking::openDatabase(path(), 1000);
    sqlite::Statement journal = ranking::prepare(reader, "PRAGMA journal_mode");
    ASSERT_TRUE(ranking::nextRow(journal));
    EXPECT_EQ(journal.columnBytes(0), "wal");
    sqlite::Statement version = ranking::prepare(reader, "PRAGMA user_version");
    ASSERT_TRUE(ranking::nextRow(version));
    EXPECT_EQ(version.columnInteger(0), 2);
}

TEST_F(SqliteStoreTest, AFileOfTheFirstVersionKeepsItsRankingAndLosesTheScoreIndexOnDisk) {
    {
        sqlite::Connection connection = ranking::openDatabase(path(), 1000);
        // Builds a version 1 file by hand. The order matters: the players table comes before the
        // table that refers to it, and the player rows before the grant for '7'.
        for (const char* statement : {
                 "PRAGMA journal_mode = WAL",
                 "CREATE TABLE players (user_id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL,"
                 " best INTEGER, created_at INTEGER NOT NULL)",
                 "CREATE INDEX players_by_best ON players (best DESC, user_id DESC) WHERE best IS NOT NULL",
                 "CREATE TABLE reward_grants (grant_id INTEGER PRIMARY KEY, user_id TEXT NOT NULL"
                 " REFERENCES players (user_id), coins INTEGER NOT NULL CHECK (coins > 0),"
                 " granted_at INTEGER NOT NULL)",
                 "CREATE INDEX reward_grants_by_user ON reward_grants (user_id)",
                 "INSERT INTO players VALUES ('10', 'Bob', 10, 0), ('9', 'Ann', 10, 0), ('5', 'Cy', 30, 0),"
                 " ('7', 'Dee', NULL, 0)",
                 "INSERT INTO reward_grants (user_id, coins, granted_at) VALUES ('7', 300, 0)",
                 "PRAGMA user_version = 1",
             }) {
            ranking::execute(connection, statement);
        }
    }
    ranking::SqliteRankingStore store(path());
    // Equal scores: the greater user id as text ("9" > "10") comes first.
    const std::vector<ranking::ScoreEntry> top = store.topScores(10);
    // Ten were asked for, but Dee has no best score and is left out, so three of the four players
    // remain.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "Cy");
    EXPECT_EQ(top[1].name, "Ann");
    EXPECT_EQ(top[2].name, "Bob");
    // Bob is listed third but ranked 2: only Cy's 30 is greater than his 10, and Ann's equal score
    // does not count against him.
    EXPECT_EQ(store.rankOf("10"), 2);
    EXPECT_EQ(store.rankOf("7"), std::nullopt);
    EXPECT_EQ(store.takeRewards("7"), 300);

    sqlite::Connection reader = ranking::openDatabase(path(), 1000);
    // COUNT(*) yields one row even when nothing matches, so a missing index reads as 0 rather than
    // as no row.
    sqlite::Statement index =
        ranking::prepare(reader, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'players_by_best'");
    ASSERT_TRUE(ranking::nextRow(index));
    EXPECT_EQ(index.columnInteger(0), 0);
    sqlite::Statement version = ranking::prepare(reader, "PRAGMA user_version");
    ASSERT_TRUE(ranking::nextRow(version));
    EXPECT_EQ(version.columnInteger(0), 2);
}

TEST_F(SqliteStoreTest, RefusesADatabaseOfANewerServer) {
    {
        sqlite::Connection connection = ranking::openDatabase(path(), 1000);
        // One above the version 2 that the store writes itself.
        ranking::execute(connection, "PRAGMA user_version = 3");
    }
    EXPECT_THROW(ranking::SqliteRankingStore store(path()), ranking::StoreError);
}

TEST_F(SqliteStoreTest, RefusesAFileThatIsNotADatabase) {
    // The stream is a temporary, so the text is flushed and the file closed before the store opens
    // it.
    std::ofstream(path()) << "this is not a database, but an operator's notes that must survive";
    EXPECT_THROW(ranking::SqliteRankingStore store(path()), ranking::StoreError);
    std::ifstream kept(path());
    std::string text;
    // Refusing is not enough: the text must still be there, neither overwritten nor replaced by an
    // empty database.
    std::getline(kept, text);
    EXPECT_EQ(text, "this is not a database, but an operator's notes that must survive");
}

TEST_F(SqliteStoreTest, RefusesAFolderItCannotWriteIn) {
    // The folder "missing" is never created. SQLite can create a database file but not the folder
    // that should hold it.
    EXPECT_THROW(ranking::SqliteRankingStore store((m_folder / "missing" / "ranking.db").string()),
                 ranking::StoreError);
}

TEST_F(SqliteStoreTest, ValuesAreStoredAsTheyCameWithoutChangingTheStatements) {
    ranking::SqliteRankingStore store(path());
    // Pasted into a statement, the quote would end the text literal and the rest would run as SQL.
    // The table can still be read below and the name comes back unchanged.
    const std::string hostile = "Robert'); DROP TABLE players;--";
    ASSERT_TRUE(store.addPlayer("1", hostile));
    ASSERT_EQ(store.submitScore("1", 5), ranking::ScoreUpdate::Raised);
    // Pasted into a WHERE clause, this id would match every player and raise the score to 9. As a
    // bound value it matches nobody, and the score stays 5.
    ASSERT_EQ(store.submitScore("1' OR '1'='1", 9), ranking::ScoreUpdate::UnknownPlayer);
    const std::vector<ranking::ScoreEntry> top = store.topScores(5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, hostile);
    EXPECT_EQ(top[0].score, 5);
}
