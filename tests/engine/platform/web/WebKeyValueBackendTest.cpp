/*
 * Tests a key-value store that keeps its entries in a browser-like storage area, with the
 * desktop's SQLite store as the reference for what each getter returns. Every WebKeyValueBackend
 * gets its own SharedArea, and all of these pass their calls on to the fixture's one
 * MemoryStorageArea. Dropping a backend and calling reload() therefore acts as a page reload,
 * while two backends alive together act as two open pages. Values lie in the storage as text
 * behind a mark of their kind, such as "i:250", and some tests read that text directly. Failing
 * writes are switched on in the SharedArea, not in the backend.
 */
#include "engine/platform/web/WebKeyValueBackend.h"
#include "engine/platform/desktop/SqliteKeyValueBackend.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <variant>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueBackend;
using engine::MemoryStorageArea;
using engine::StorageArea;
using engine::WebKeyValueBackend;
using namespace std::string_literals;

/// Shares one area between backends, as the browser's storage outlives a page.
class SharedArea : public StorageArea {
public:
    explicit SharedArea(std::shared_ptr<MemoryStorageArea> area) : m_area(std::move(area)) {}
    std::optional<std::string> get(const std::string& key) override { return m_area->get(key); }
    bool set(const std::string& key, const std::string& value) override {
        // A refused write returns false before it reaches the shared area, so the old value stays
        // there. `refuseWrites` stops every key, while `refusedKey` stops one and lets the others
        // through, which a batch needs to fail halfway and still put back what it wrote.
        return !refuseWrites && key != refusedKey && m_area->set(key, value);
    }
    void remove(const std::string& key) override { m_area->remove(key); }
    std::vector<std::string> keys() override { return m_area->keys(); }
    /// As the browser's storage, it outlives the page.
    bool isPersistent() const override { return true; }

    bool refuseWrites = false;
    /// A key the browser refuses to store (its quota ran out at it).
    std::string refusedKey;

private:
    std::shared_ptr<MemoryStorageArea> m_area;
};

class WebKeyValueBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zerb-webstore-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so it needs the string's own writable buffer, and
        // `pattern` holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    /// A backend on the page's storage as a fresh page load finds it.
    std::unique_ptr<WebKeyValueBackend> reload() {
        auto area = std::make_unique<SharedArea>(m_storage);
        // Taken before the move, which leaves `area` null. The pointer is good only while the
        // returned backend lives, and the next reload() points it at another area.
        m_lastArea = area.get();
        return std::make_unique<WebKeyValueBackend>(std::move(area));
    }
    std::unique_ptr<KeyValueBackend> desktop() {
        return engine::SqliteKeyValueBackend::open((m_folder / "save.db").string());
    }

    fs::path m_folder;
    std::shared_ptr<MemoryStorageArea> m_storage = std::make_shared<MemoryStorageArea>();
    SharedArea* m_lastArea = nullptr;
};

using Written = std::variant<int, float, bool, std::string>;

void write(KeyValueBackend& store, const std::string& key, const Written& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The types are compared exactly, so a bool reaches setBool() and is not converted to
            // an int on the way. `if constexpr` is needed because a text would not compile as an
            // argument of setInt().
            if constexpr (std::is_same_v<T, int>) {
                store.setInt(key, v);
            } else if constexpr (std::is_same_v<T, float>) {
                store.setFloat(key, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                store.setBool(key, v);
            } else {
                store.setString(key, v);
            }
        },
        value);
}

std::string everyByte() {
    std::string bytes;
    // The counter is an int because a single unsigned byte could never exceed 0xFF, and the loop
    // would not end.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

// Each value, written as its kind, reads back through every getter exactly as from the desktop's
// SQLite store: the two builds of the game agree on every saved value.
TEST_F(WebKeyValueBackendTest, EveryKindReadsBackThroughEveryGetterAsOnTheDesktopAfterAReload) {
    // The s suffix matters: it keeps the zero bytes, so "a\0b\0\0" has 5 characters, and it makes
    // the value a std::string, where a bare literal could turn into a bool inside the variant. The
    // cases press on conversions: 1e20 does not fit an int, and "12abc" is a number only at its
    // start. No expected results are listed, since SQLite supplies them.
    const std::vector<std::pair<std::string, Written>> cases = {
        {"zero", 0},
        {"negative", -1},
        {"largest", INT_MAX},
        {"smallest", INT_MIN},
        {"real", 0.1f},
        {"truncated", 2.9f},
        {"negative real", -2.9f},
        {"whole real", 7.0f},
        {"huge real", 1e20f},
        {"tiny real", -1e20f},
        {"yes", true},
        {"no", false},
        {"empty text", ""s},
        {"digits", "12abc"s},
        {"letters", "abc"s},
        {"decimal", "1.5x"s},
        {"spaced", "  42"s},
        {"long digits", "99999999999999"s},
        {"exponent", "2e3z"s},
        {"zero bytes", "a\0b\0\0"s},
        {"every byte", everyByte()},
        {"scrambled", "\x1b\x11\x07\x15\x0f\x12"s},
    };
    std::unique_ptr<KeyValueBackend> sqlite = desktop();
    {
        // The inner block destroys this backend before the next reload(), so the values read below
        // can come only from the storage and not from memory of the writes.
        std::unique_ptr<WebKeyValueBackend> page = reload();
        for (const auto& [key, value] : cases) {
            write(*page, key, value);
            write(*sqlite, key, value);
        }
    }
    std::unique_ptr<WebKeyValueBackend> page = reload();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(page->getInt(key), sqlite->getInt(key));
        EXPECT_EQ(page->getFloat(key), sqlite->getFloat(key));
        EXPECT_EQ(page->getBool(key), sqlite->getBool(key));
        if (std::holds_alternative<float>(value)) {
            // SQLite writes reals with 15 digits; only the value of the text matters.
            EXPECT_EQ(std::stod(*page->getString(key)), std::stod(*sqlite->getString(key)));
        } else {
            EXPECT_EQ(page->getString(key), sqlite->getString(key));
        }
    }
    // Compares the order as well as the names.
    EXPECT_EQ(page->getKeys(), sqlite->getKeys());
}

TEST_F(WebKeyValueBackendTest, TextsKeepTheirBytesUnderTheirOwnKeysAndOtherEntriesAreNotKeys) {
    // Put straight into the storage without a kind mark, as another script on the same address
    // might do. The backend must neither list nor read it, and removeKey() must leave it in place.
    m_storage->set("someone else's", "value");
    std::unique_ptr<WebKeyValueBackend> page = reload();
    page->setString("userId", "\x01\x02\xff"s);
    page->setInt("coins", 250);
    EXPECT_EQ(m_storage->get("userId"), "t:\x01\x02\xff"s);
    EXPECT_EQ(m_storage->get("coins"), "i:250");

    EXPECT_EQ(page->getKeys(), (std::vector<std::string>{"coins", "userId"}));
    EXPECT_FALSE(page->hasKey("someone else's"));
    EXPECT_EQ(page->getString("someone else's"), std::nullopt);
    page->removeKey("someone else's");
    EXPECT_EQ(m_storage->get("someone else's"), "value");

    // Text replaces the number under the same key. Were the kinds stored apart, the old "i:250"
    // would still be there after the removal below.
    page->setString("coins", "many");
    EXPECT_EQ(page->getString("coins"), "many");
    page->removeKey("coins");
    page->removeKey("never written");
    EXPECT_FALSE(page->hasKey("coins"));
    EXPECT_EQ(page->getInt("never written"), std::nullopt);
}

TEST_F(WebKeyValueBackendTest, AWriteTheBrowserRefusesIsLoggedAndKeepsTheOldValue) {
    std::unique_ptr<WebKeyValueBackend> page = reload();
    page->setInt("coins", 10);
    // Switched on after the first write, so there is an old value to keep.
    m_lastArea->refuseWrites = true;
    zerbtest::LogCapture log;
    page->setInt("coins", 20);
    EXPECT_EQ(log.count("cannot save coins"), 1u);
    EXPECT_EQ(page->getInt("coins"), 10);
}

TEST_F(WebKeyValueBackendTest, ABatchReachesTheStorageAtItsEndWithAllItsWritesOrNone) {
    std::unique_ptr<WebKeyValueBackend> page = reload();
    page->setInt("coins", 10);
    page->setInt("level", 1);
    page->setInt("help", 1);
    // Saved now because the reload() below points m_lastArea at the other page's area, while the
    // refusal must later hit the one that `page` writes to.
    SharedArea* area = m_lastArea;
    // Another page of the same address sees the storage as a reload would.
    std::unique_ptr<WebKeyValueBackend> other = reload();

    // The batch changes two keys, adds one and removes one, so that reads inside it have to
    // combine its pending changes with what is stored.
    page->beginBatch();
    page->setInt("coins", 5);
    page->setInt("level", 2);
    page->setString("rank", "f");
    page->removeKey("help");
    EXPECT_EQ(page->getInt("coins"), 5) << "the batch reads its own writes";
    EXPECT_FALSE(page->hasKey("help"));
    EXPECT_EQ(page->getKeys(), (std::vector<std::string>{"coins", "level", "rank"}));
    EXPECT_EQ(other->getInt("coins"), 10) << "nothing reaches the storage before the end";
    EXPECT_TRUE(other->hasKey("help"));
    page->commitBatch();
    EXPECT_EQ(other->getInt("coins"), 5);
    EXPECT_EQ(other->getInt("level"), 2);
    EXPECT_EQ(other->getString("rank"), "f");
    EXPECT_FALSE(other->hasKey("help"));

    // The browser refuses the second write of the next batch: the first is taken back.
    page->beginBatch();
    page->setInt("coins", 1);
    page->setInt("level", 9);
    // Set after both setInt() calls and still in time, because a batch touches the storage only in
    // commitBatch(). There coins goes from 5 to 1, level is refused, and coins has to return to 5.
    area->refusedKey = "level";
    zerbtest::LogCapture log;
    page->commitBatch();
    EXPECT_EQ(log.count("none of them is kept"), 1u);
    // Read through the other page, which shows what is really stored and not what `page` may still
    // hold from its batch.
    EXPECT_EQ(other->getInt("coins"), 5);
    EXPECT_EQ(other->getInt("level"), 2);
}

} // namespace
