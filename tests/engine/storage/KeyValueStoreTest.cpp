/*
 * Checks the key-value store against real SQLite files in a temporary folder, from plain reads and
 * writes to damaged files, read-only folders, locks and batches. The store is a singleton, so the
 * fixture gives each test a new folder and closes the store afterwards. What the store reports is
 * often checked against the file itself, through a second SQLite connection or by comparing raw
 * bytes. Where saving is impossible, the tests expect a log line and a store that can still be
 * used.
 */
#include "engine/storage/KeyValueStore.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using zerbtest::LogCapture;

// Reads raw bytes, with zeros and line ends kept as they are. A file that cannot be opened gives
// an empty string.
std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeWholeFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes have been
    // handed to the file when the function returns. Old content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string allHighBytes() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end. The 128 bytes in this order are not valid UTF-8, so they must be kept as plain
    // bytes.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

/// A value of every kind and its SQLite kind in the file.
struct KindCase {
    std::string key;
    std::variant<int, float, bool, std::string> value;
    std::string kind;
};

std::vector<KindCase> everyKind() {
    using namespace std::string_literals;
    // The `s` suffix keeps zeros inside the literals: "a\0b\0\0"s has five bytes, where a C string
    // would end after the first. Strings are expected as blobs, so "12345" is not turned into a
    // number, and bools share the integer kind.
    return {
        {"zero", 0, "integer"},
        {"negative", -1, "integer"},
        {"largest", INT_MAX, "integer"},
        {"smallest", INT_MIN, "integer"},
        {"real", 0.1f, "real"},
        {"negative real", -2.75f, "real"},
        {"yes", true, "integer"},
        {"no", false, "integer"},
        {"empty text", ""s, "blob"},
        {"text", "12345"s, "blob"},
        {"zero bytes", "a\0b\0\0"s, "blob"},
        {"only a zero", "\0"s, "blob"},
        {"high bytes", allHighBytes(), "blob"},
    };
}

void writeEveryKind(KeyValueStore& store) {
    for (const KindCase& c : everyKind()) {
        // The exact type held by the variant picks the setter. Since `if constexpr` drops the
        // other branches, each setter is compiled with its own type alone and no bool slips into
        // setInt.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int>) {
                    store.setInt(c.key, value);
                } else if constexpr (std::is_same_v<T, float>) {
                    store.setFloat(c.key, value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    store.setBool(c.key, value);
                } else {
                    store.setString(c.key, value);
                }
            },
            c.value);
    }
}

/// A fresh folder per test with the store opened on "save.db" inside it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zerb-store-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so it needs a string it may change. If it
        // fails, the fatal check keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_path = (m_folder / "save.db").string();
    }
    void TearDown() override {
        // The store outlives the test, so it must let go of the file before the folder is deleted.
        store().close();
        fs::remove_all(m_folder);
    }

    KeyValueStore& store() { return KeyValueStore::instance(); }
    std::vector<fs::path> filesInFolder() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            files.push_back(entry.path().filename());
        }
        return files;
    }
    std::vector<fs::path> movedAsideFiles() const {
        std::vector<fs::path> moved;
        for (const fs::path& file : filesInFolder()) {
            // SQLite may keep "-wal" and "-shm" files beside a database. A name such as
            // "save.db.corrupt-1-wal" is a companion of a moved file and must not count as a
            // second one.
            if (file.string().starts_with("save.db.corrupt-") && !file.string().ends_with("-wal") &&
                !file.string().ends_with("-shm")) {
                moved.push_back(m_folder / file);
            }
        }
        return moved;
    }
    /// SQLite's own name for the stored kind of `key` ("integer", "real", "blob").
    std::string storedKind(const std::string& key) const {
        // Uses a connection of its own, so it sees what has been saved to the file and not writes
        // the store still holds in an open batch. A key without a row gives an empty string.
        sqlite3* connection = nullptr;
        EXPECT_EQ(sqlite3_open(m_path.c_str(), &connection), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(connection, "SELECT typeof(value) FROM entries WHERE key = ?1", -1, &query,
                           nullptr);
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // SQLite's text pointer is valid only until the statement is finalized, so it is copied
        // into a string first.
        std::string kind =
            sqlite3_step(query) == SQLITE_ROW ? (const char*)sqlite3_column_text(query, 0) : "";
        sqlite3_finalize(query);
        sqlite3_close(connection);
        return kind;
    }

    /// The values of everyKind() are in the store, each with its own kind in the file.
    void expectEveryKind() {
        std::vector<KindCase> cases = everyKind();
        for (const KindCase& c : cases) {
            SCOPED_TRACE(c.key);
            if (const int* value = std::get_if<int>(&c.value)) {
                EXPECT_EQ(store().getInt(c.key), *value);
            } else if (const float* real = std::get_if<float>(&c.value)) {
                // Exact comparison works for floats: SQLite keeps a real as a double, and a float
                // widened to double and narrowed again is the same float.
                EXPECT_EQ(store().getFloat(c.key), *real);
            } else if (const bool* flag = std::get_if<bool>(&c.value)) {
                EXPECT_EQ(store().getBool(c.key), *flag);
            } else {
                EXPECT_EQ(store().getString(c.key), std::get<std::string>(c.value));
            }
            EXPECT_EQ(storedKind(c.key), c.kind);
        }
        // The count catches keys that are in the store but not in the table.
        EXPECT_EQ(store().getKeys().size(), cases.size());
    }

    fs::path m_folder;
    std::string m_path;
};

TEST_F(KeyValueStoreTest, EveryKindSurvivesReopeningTheFileWithItsOwnSqliteKind) {
    store().open(m_path);
    writeEveryKind(store());
    // Closing first makes the checks read what the file holds.
    store().close();
    store().open(m_path);
    expectEveryKind();
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveNothingAndReadingCreatesNothing) {
    store().open(m_path);
    EXPECT_EQ(store().getInt("absent"), std::nullopt);
    EXPECT_EQ(store().getFloat("absent"), std::nullopt);
    EXPECT_EQ(store().getBool("absent"), std::nullopt);
    EXPECT_EQ(store().getString("absent"), std::nullopt);
    EXPECT_FALSE(store().hasKey("absent"));
    // None of the reads above, nor hasKey, may have left a row behind.
    EXPECT_TRUE(store().getKeys().empty());
}

TEST_F(KeyValueStoreTest, OverwritingChangesTheKindAndRemovingForgetsTheKey) {
    store().open(m_path);
    store().setString("coins", "many");
    store().setInt("coins", 250);
    // The kind belongs to the value and not to the key, so the row turns from blob to integer.
    EXPECT_EQ(storedKind("coins"), "integer");
    EXPECT_EQ(store().getInt("coins"), 250);
    store().setInt("level", 3);
    EXPECT_EQ(store().getKeys(), (std::vector<std::string>{"coins", "level"}));

    store().removeKey("coins");
    // Removing a key that is not there must leave the others alone.
    store().removeKey("never written");
    EXPECT_FALSE(store().hasKey("coins"));
    EXPECT_EQ(store().getKeys(), std::vector<std::string>{"level"});
}

TEST_F(KeyValueStoreTest, AValueOfAnotherKindIsConvertedAsSqliteConvertsIt) {
    store().open(m_path);
    store().setFloat("real", 2.9f);
    store().setFloat("negative real", -2.9f);
    store().setString("digits", "12abc");
    store().setString("letters", "abc");
    store().setString("decimal", "1.5x");
    store().setInt("integer", 7);
    store().setBool("flag", true);

    // Reals are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, not -3. Text gives the number
    // it starts with: "12abc" is 12, and "abc" is 0 and therefore false.
    EXPECT_EQ(store().getInt("real"), 2);
    EXPECT_EQ(store().getInt("negative real"), -2);
    EXPECT_EQ(store().getBool("real"), true);
    EXPECT_EQ(store().getInt("digits"), 12);
    EXPECT_EQ(store().getInt("letters"), 0);
    EXPECT_EQ(store().getBool("letters"), false);
    EXPECT_EQ(store().getFloat("decimal"), 1.5f);
    EXPECT_EQ(store().getFloat("integer"), 7.0f);
    EXPECT_EQ(store().getString("integer"), "7");
    EXPECT_EQ(store().getInt("flag"), 1);
}

TEST_F(KeyValueStoreTest, IntegersBeyondThirtyTwoBitsAreClamped) {
    store().open(m_path);
    store().setFloat("huge", 1e20f);
    store().setFloat("tiny", -1e20f);
    // 99999999999999 fits into 64 bits but not into 32, while 1e20 is beyond both, so the clamp is
    // tested from two sides.
    store().setString("long digits", "99999999999999");
    EXPECT_EQ(store().getInt("huge"), INT_MAX);
    EXPECT_EQ(store().getInt("tiny"), INT_MIN);
    EXPECT_EQ(store().getInt("long digits"), INT_MAX);
}

TEST_F(KeyValueStoreTest, DamagedFilesAreKeptAsideAndWhatTheyStillHoldGoesIntoAFreshStore) {
    struct Case {
        std::string name;
        std::function<void(const std::string& path)> spoil;
        /// Checks the fresh store for the values the damaged file still held.
        std::function<void()> expectCopied;
    };
    auto nothingCopied = [this] { EXPECT_TRUE(store().getKeys().empty()); };
    const std::vector<Case> cases = {
        {"garbage",
         [](const std::string& path) { writeWholeFile(path, std::string(5000, '\x5a') + "garbage"); },
         nothingCopied},
        {"empty header", [](const std::string& path) { writeWholeFile(path, "SQLite format 3"); },
         nothingCopied},
        {"another program's database",
         [](const std::string& path) {
             // This is a sound SQLite database, but it lacks the `entries` table. It must be moved
             // aside like a broken file, not written into.
             sqlite3* connection = nullptr;
             sqlite3_open(path.c_str(), &connection);
             sqlite3_exec(connection, "CREATE TABLE scores(name, points)", nullptr, nullptr, nullptr);
             sqlite3_close(connection);
         },
         nothingCopied},
        {"damaged pages",
         [](const std::string& path) {
             KeyValueStore& store = KeyValueStore::instance();
             store.open(path);
             {
                 // One batch saves the 300 rows together. Its block has to end before the store is
                 // closed, because the rows reach the file at the end of the batch.
                 KeyValueStore::Batch fill;
                 for (int i = 0; i < 300; ++i) {
                     store.setString("key " + std::to_string(i), std::string(100, 'x'));
                 }
             }
             store.close();
             // Two leaves in the middle of the table: the rows on the others are still there.
             std::string bytes = readWholeFile(path);
             ASSERT_GT(bytes.size(), 8 * 4096u);
             // With pages of 4096 bytes this overwrites bytes 16384 to 24575, the fifth and sixth
             // page. The size check above makes sure that whole pages remain on both sides.
             std::fill(bytes.begin() + 4 * 4096, bytes.begin() + 6 * 4096, '\xff');
             writeWholeFile(path, bytes);
         },
         [this] {
             // How many rows survive depends on how they fall on the pages, so the count is only
             // bounded; those that do survive must be complete.
             std::vector<std::string> keys = store().getKeys();
             EXPECT_GT(keys.size(), 0u) << "the rows on the pages left whole";
             EXPECT_LT(keys.size(), 300u);
             for (const std::string& key : keys) {
                 EXPECT_EQ(store().getString(key), std::string(100, 'x')) << key;
             }
         }},
        // A newer write version in the header (byte 18) makes SQLite open the file read-only, so
        // every write used to fail although the folder takes new files.
        {"newer write version",
         [](const std::string& path) {
             KeyValueStore& store = KeyValueStore::instance();
             store.open(path);
             writeEveryKind(store);
             store.close();
             std::string bytes = readWholeFile(path);
             // SQLite itself writes 1 for a rollback journal or 2 for a write-ahead log here, so 3
             // is a version it does not know.
             bytes[18] = 3;
             writeWholeFile(path, bytes);
         },
         [this] { expectEveryKind(); }},
        // Keys out of order pass the quick check, but the high score can no longer be found by its key.
        {"keys out of order",
         [](const std::string& path) {
             // copy_file throws if the target exists; the loop below has emptied the folder just
             // before.
             fs::copy_file(ZERB_TEST_FIXTURES "/engine/storage/keys_out_of_order.db", path);
         },
         [this] {
             EXPECT_EQ(store().getInt("gvhnrotlkhndgioblknsnkl"), 500);
             EXPECT_EQ(store().getInt("vhoesgksdmrgvjsdklrgnlsk"), 1200);
             // The length is given because the value has a zero inside: without it the string
             // would end after seven of its ten bytes.
             EXPECT_EQ(store().getString("vunefvwefvbiwurhviuhriuhreuhvruhrufh"),
                       std::string("GAGBDCE\0HQ", 10));
             EXPECT_EQ(store().getKeys().size(), 5u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder, so a file moved aside by the case before is not
        // counted. The store is closed at this point, as the end of the loop leaves it.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        c.spoil(m_path);
        // Read before the store opens the path, since opening moves this file away and puts a
        // fresh one in its place.
        std::string spoiled = readWholeFile(m_path);

        LogCapture log;
        store().open(m_path);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count("was damaged"), 1u);
        std::vector<fs::path> moved = movedAsideFiles();
        ASSERT_EQ(moved.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes.
        EXPECT_TRUE(readWholeFile(moved.front()) == spoiled) << "the file kept aside is not the spoiled one";
        EXPECT_TRUE(store().isPersistent());

        c.expectCopied();
        // The fresh store must also take new values and still have them after being opened again,
        // which a store in memory would not.
        store().setInt("coins", 5);
        store().close();
        store().open(m_path);
        EXPECT_EQ(store().getInt("coins"), 5);
        store().close();
    }
}

TEST_F(KeyValueStoreTest, AReadOnlyMediumLendsItsValuesToAStoreInMemory) {
    // The permission bits set below do not stop root, so the store would be able to save and the
    // test would fail.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; run the tests as another user";
    }
    store().open(m_path);
    store().setInt("coins", 700);
    store().close();
    std::string before = readWholeFile(m_path);
    fs::permissions(m_path, fs::perms::owner_read);
    // The execute bit stays, because without it the file inside could not be reached at all.
    // Without the write bit SQLite can create no journal and the store can move nothing aside.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    store().open(m_path);
    EXPECT_EQ(log.count("cannot save to"), 1u);
    EXPECT_FALSE(store().isPersistent());
    EXPECT_EQ(store().getInt("coins"), 700);
    store().setInt("coins", 800);
    EXPECT_EQ(store().getInt("coins"), 800) << "the session goes on in memory";
    store().close();
    // The folder must be writable again before TearDown, which could not delete the file
    // otherwise. The checks since the permissions were taken away are EXPECTs, so a failed one
    // does not skip this step.
    fs::permissions(m_folder, fs::perms::owner_all);
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(readWholeFile(m_path) == before) << "the file on the medium is untouched";
    EXPECT_TRUE(movedAsideFiles().empty());
}

TEST_F(KeyValueStoreTest, AFolderThatCannotHoldTheFileGivesAStoreInMemory) {
    LogCapture log;
    // The parent folder does not exist, so no file can be created there.
    store().open((m_folder / "missing folder" / "save.db").string());
    EXPECT_EQ(log.count("kept in memory"), 1u);
    EXPECT_FALSE(store().isPersistent());
    store().setString("user", "42");
    EXPECT_EQ(store().getString("user"), "42");
}

TEST_F(KeyValueStoreTest, AFailedWriteIsLoggedAndKeepsTheOldValue) {
    store().open(m_path);
    store().setInt("coins", 100);

    // Another connection holding the write lock makes every write of the store fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    // The lock has to be held by a second connection, since a connection does not block itself.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store().setInt("coins", 999);
        EXPECT_EQ(log.count("cannot save coins"), 1u);
    }
    // Releasing the lock lets the store write again; the last two lines check that the failure did
    // not leave it stuck.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(store().getInt("coins"), 100);
    store().setInt("coins", 101);
    EXPECT_EQ(store().getInt("coins"), 101);
}

TEST_F(KeyValueStoreTest, ABatchReachesTheFileAtItsEndWithAllItsWritesAndNestedOnesJoinIt) {
    store().open(m_path);
    store().setInt("coins", 10);
    store().setInt("help", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    // Reads through the second connection, which sees saved values only and so tells the file's
    // state from the batch's. The statement is finalized on each call because an unfinished read
    // could hold a lock or an old view of the data.
    auto readByOther = [&](const std::string& key) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM entries WHERE key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<int> value;
        if (sqlite3_step(query) == SQLITE_ROW) {
            value = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
        return value;
    };
    {
        KeyValueStore::Batch levelUp;
        store().setInt("coins", 5);
        {
            // A batch opened inside another adds its writes to the outer one, and the save waits
            // for the outer one's end.
            KeyValueStore::Batch joined;
            store().setInt("level", 2);
            store().removeKey("help");
        }
        EXPECT_EQ(readByOther("level"), std::nullopt) << "an inner batch's end saves nothing yet";
        // The file still has 10, although the store already answers 5 two lines below.
        EXPECT_EQ(readByOther("coins"), 10);
        EXPECT_EQ(readByOther("help"), 1);
        EXPECT_EQ(store().getInt("coins"), 5) << "the batch reads its own writes";
        EXPECT_FALSE(store().hasKey("help"));
    }
    // The two writes and the removal become visible together once the outer batch has ended.
    EXPECT_EQ(readByOther("coins"), 5);
    EXPECT_EQ(readByOther("level"), 2);
    EXPECT_EQ(readByOther("help"), std::nullopt);
    sqlite3_close(other);
}

TEST_F(KeyValueStoreTest, ABatchThatCannotBeSavedLeavesEveryValueAsItWas) {
    store().open(m_path);
    store().setInt("coins", 10);
    store().setInt("level", 1);
    // Another connection holding the write lock: the batch cannot begin.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        {
            // The batch has a block of its own inside the log capture, so it has ended, and its
            // failure has been logged, before the lines are counted.
            KeyValueStore::Batch purchase;
            store().setInt("coins", 5);
            store().setInt("level", 2);
        }
        EXPECT_EQ(log.count("none of them is kept"), 1u);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Neither write may remain, not even in what the store itself answers.
    EXPECT_EQ(store().getInt("coins"), 10);
    EXPECT_EQ(store().getInt("level"), 1);

    {
        // The same batch without the lock must succeed, so the failed one has left no open
        // transaction behind. Closing and opening again shows that it reached the file.
        KeyValueStore::Batch purchase;
        store().setInt("coins", 5);
        store().setInt("level", 2);
    }
    store().close();
    store().open(m_path);
    EXPECT_EQ(store().getInt("coins"), 5);
    EXPECT_EQ(store().getInt("level"), 2);
}

TEST_F(KeyValueStoreTest, TheFileIsOpenedAgainOnFirstUseAfterClose) {
    store().open(m_path);
    store().setBool("help finished", true);
    store().close();
    // close() keeps the path, and the read below opens the file again from it without a call to
    // open().
    EXPECT_EQ(store().getPath(), m_path);
    EXPECT_EQ(store().getBool("help finished"), true);
}

} // namespace
