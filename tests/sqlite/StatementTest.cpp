/*
 * Checks the SQLite wrapper against real databases: how long a statement holds its read, whether
 * bound values come back with their type and bytes, and how failures are reported. Each test gets
 * a temporary folder, though the second keeps its main database in memory and uses the folder only
 * for a path that cannot be opened. In both tests a Use object marks the span in which a prepared
 * statement is stepped, so one statement can serve several times.
 */
#include "sqlite/Statement.h"
#include "sqlite/Connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zerb-sqlite-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string path() const { return (m_folder / "test.db").string(); }

    fs::path m_folder;
};

TEST_F(StatementTest, AUseEndsTheStatementsReadSoThatACheckpointCanEmptyTheLog) {
    sqlite::Connection writer(path());
    ASSERT_TRUE(writer.isOpen());
    ASSERT_TRUE(
        writer.execute("PRAGMA journal_mode = WAL; CREATE TABLE t(v); INSERT INTO t VALUES (1), (2)"));
    sqlite::Connection other(path());
    auto checkpointIsBlocked = [&] {
        sqlite::Statement checkpoint(other, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite::Statement::Use use(checkpoint);
        EXPECT_EQ(checkpoint.step(), SQLITE_ROW);
        return checkpoint.columnInteger(0) != 0;
    };

    sqlite::Statement select(writer, "SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(select.isPrepared());
    {
        sqlite::Statement::Use use(select);
        ASSERT_EQ(select.step(), SQLITE_ROW) << "one row read, the other left";
        EXPECT_TRUE(checkpointIsBlocked()) << "a statement in the middle of its rows holds its read";
    }
    EXPECT_FALSE(checkpointIsBlocked());
    // Reset, with its bindings cleared: the next use starts from the first row.
    sqlite::Statement::Use use(select);
    ASSERT_EQ(select.step(), SQLITE_ROW);
    EXPECT_EQ(select.columnInteger(0), 1);
}

TEST_F(StatementTest, ValuesKeepTheirBytesAndKindsAndFailuresAreReported) {
    sqlite::Connection connection(":memory:");
    ASSERT_TRUE(connection.execute("CREATE TABLE t(k TEXT PRIMARY KEY, v)"));
    sqlite::Statement insert(connection, "INSERT INTO t VALUES (?1, ?2)");
    // The explicit length 3 keeps the zero byte and the "b"; without it the string would end after
    // "a".
    const std::string zeros("a\0b", 3);
    struct Case {
        const char* key;
        std::function<bool(sqlite::Statement&)> bind;
        int kind;
        std::string bytes;
    };
    // Column v has no declared type, so SQLite converts nothing on insert and each value keeps the
    // kind it was bound with. The expected bytes of the numbers are their text form: -7 reads back
    // as "-7".
    const Case cases[] = {
        {"integer", [](sqlite::Statement& s) { return s.bindInteger(2, -7); }, SQLITE_INTEGER, "-7"},
        {"real", [](sqlite::Statement& s) { return s.bindReal(2, 2.5); }, SQLITE_FLOAT, "2.5"},
        {"text", [](sqlite::Statement& s) { return s.bindText(2, "abc"); }, SQLITE_TEXT, "abc"},
        {"zeros", [&](sqlite::Statement& s) { return s.bindBytes(2, zeros); }, SQLITE_BLOB, zeros},
        {"empty", [](sqlite::Statement& s) { return s.bindBytes(2, ""); }, SQLITE_BLOB, ""},
    };
    for (const Case& c : cases) {
        // One Use for each round: the insert has to be reset before it can take new bindings and
        // run again.
        sqlite::Statement::Use use(insert);
        ASSERT_TRUE(insert.bindText(1, c.key));
        ASSERT_TRUE(c.bind(insert));
        EXPECT_EQ(insert.step(), SQLITE_DONE) << c.key;
        EXPECT_EQ(connection.changes(), 1);
    }
    sqlite::Statement select(connection, "SELECT v FROM t WHERE k = ?1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        sqlite::Statement::Use use(select);
        select.bindText(1, c.key);
        ASSERT_EQ(select.step(), SQLITE_ROW);
        EXPECT_EQ(select.columnType(0), c.kind) << "an empty BLOB is not NULL";
        EXPECT_EQ(select.columnBytes(0), c.bytes);
    }

    {
        sqlite::Statement::Use use(insert);
        insert.bindText(1, "integer");
        // The key "integer" is already in the table. The mask keeps the primary code whether or
        // not extended codes are on: SQLITE_CONSTRAINT_PRIMARYKEY is 1555, and 1555 & 0xff is 19,
        // SQLITE_CONSTRAINT.
        EXPECT_EQ(insert.step() & 0xff, SQLITE_CONSTRAINT);
        EXPECT_NE(insert.getErrorMessage().find("UNIQUE"), std::string::npos);
    }
    EXPECT_FALSE(sqlite::Statement(connection, "SELECT FROM nowhere").isPrepared());
    // SQLite does not create missing parent folders, so this open fails, and the connection must
    // still be able to give its code and message.
    sqlite::Connection missing((m_folder / "no folder" / "x.db").string());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.getErrorCode() & 0xff, SQLITE_CANTOPEN);
    EXPECT_FALSE(missing.getErrorMessage().empty());

    // A moved connection keeps working; the one it came from is closed.
    sqlite::Connection moved = std::move(connection);
    EXPECT_FALSE(connection.isOpen()); // NOLINT(bugprone-use-after-move): the state checked here
    EXPECT_TRUE(moved.execute("SELECT 1"));
}

} // namespace
