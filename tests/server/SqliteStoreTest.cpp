#include "server/SqliteCalls.h"
#include "server/SqliteRankingStore.h"
#include "server/support/StoreTest.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zerbtest;

namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(version.columnInteger(0), 1);
}

TEST_F(SqliteStoreTest, RefusesADatabaseOfANewerServer) {
    {
        sqlite::Connection connection = ranking::openDatabase(path(), 1000);
        ranking::execute(connection, "PRAGMA user_version = 2");
    }
    EXPECT_THROW(ranking::SqliteRankingStore store(path()), ranking::StoreError);
}

TEST_F(SqliteStoreTest, RefusesAFileThatIsNotADatabase) {
    std::ofstream(path()) << "this is not a database, but an operator's notes that must survive";
    EXPECT_THROW(ranking::SqliteRankingStore store(path()), ranking::StoreError);
    std::ifstream kept(path());
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "this is not a database, but an operator's notes that must survive");
}

TEST_F(SqliteStoreTest, RefusesAFolderItCannotWriteIn) {
    EXPECT_THROW(ranking::SqliteRankingStore store((m_folder / "missing" / "ranking.db").string()),
                 ranking::StoreError);
}

TEST_F(SqliteStoreTest, ValuesAreStoredAsTheyCameWithoutChangingTheStatements) {
    ranking::SqliteRankingStore store(path());
    const std::string hostile = "Robert'); DROP TABLE players;--";
    ASSERT_TRUE(store.addPlayer("1", hostile));
    ASSERT_EQ(store.submitScore("1", 5), ranking::ScoreUpdate::Raised);
    ASSERT_EQ(store.submitScore("1' OR '1'='1", 9), ranking::ScoreUpdate::UnknownPlayer);
    const std::vector<ranking::ScoreEntry> top = store.topScores(5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, hostile);
    EXPECT_EQ(top[0].score, 5);
}
