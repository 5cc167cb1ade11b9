/*
 * Opens the shop on damaged resources and checks that it still sells correctly, opens empty, or
 * refuses to open at all. A ResourceOverlay swaps or omits single files, the shop is then built
 * from that root, and the captured log is searched for the matching message. Overlay and log
 * capture therefore have to exist before the shop is created. The resource root is shared by the
 * whole process, so the overlay's destructor sets it back for whatever runs next.
 */
#include "game/screens/SceneShop.h"

#include "ShopTestFixture.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

using zerbtest::ShopTestFixture;

/// Resource path → fixture file, or "" to leave the file out.
using Replacements = std::map<std::string, std::string>;

const fs::path FIXTURES = fs::path(ZERB_TEST_FIXTURES) / "game" / "shop";

/// The game's resources with some files swapped for fixtures or left out: a temporary folder of
/// links to the real files, used as the resource root.
class ResourceOverlay {
public:
    explicit ResourceOverlay(const Replacements& replaced) {
        // mkdtemp replaces the six X in the buffer it is given, so the string has to be writable,
        // and afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "zerb-shop-resources-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        const fs::path resources = ZERB_RESOURCE_ROOT;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(resources)) {
            if (entry.is_directory()) {
                continue;
            }
            std::string relative = fs::relative(entry.path(), resources).string();
            fs::path target = m_root / relative;
            fs::create_directories(target.parent_path());
            // Keys are compared with the path relative to the resource root, such as
            // data/shop.plist. For an empty value neither branch makes a link, so the file is
            // missing from the overlay.
            auto swapped = replaced.find(relative);
            if (swapped == replaced.end()) {
                fs::create_symlink(entry.path(), target);
            } else if (!swapped->second.empty()) {
                fs::create_symlink(FIXTURES / swapped->second, target);
            }
        }
        engine::FileUtils::instance().setResourceRoot(m_root.string());
    }
    ~ResourceOverlay() {
        // The root is switched back first, so that FileUtils is not left pointing at a deleted
        // folder. remove_all deletes the links and not the files they lead to, and with an
        // error_code it reports a file system failure without throwing out of the destructor.
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    ResourceOverlay(const ResourceOverlay&) = delete;
    ResourceOverlay& operator=(const ResourceOverlay&) = delete;

private:
    fs::path m_root;
};

class SceneShopBrokenDataTest : public ShopTestFixture {};

TEST_F(SceneShopBrokenDataTest, ALevelWithoutAPriceIsNeverSoldForNothing) {
    ResourceOverlay resources(Replacements{{"data/shop.plist", "broken_items.plist"}});
    zerbtest::LogCapture log(engine::log::Level::Error);
    // The two purchases cost 100 and 200 coins, which leaves the 700 checked below.
    SaveKeys::coinBalance.write(1000);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(log.count("item 1 has 2 prices for 4 levels"), 1u);

    // Item 1 has prices for its first two levels only: after the second purchase the cell is
    // sold out instead of offering the third level for 0 coins.
    buy(1);
    EXPECT_EQ(text(1, TAG_PRICE), "200");
    expectEnabled(1, true);
    buy(1);
    EXPECT_EQ(SaveKeys::bombCapacityLevel.read(), 2);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 700);
    EXPECT_EQ(text(1, TAG_TITLE), "ボム所持数Lv.3");
    EXPECT_EQ(text(1, TAG_PRICE), "0");
    EXPECT_EQ(text(1, TAG_CAPTION), "購入ずみ");
    expectEnabled(1, false);
    EXPECT_EQ(delegate.values, (std::vector<int>{200, 0}));

    // Item 3 is not an item at all: its cell shows nothing to buy.
    EXPECT_EQ(text(3, TAG_CAPTION), "購入ずみ");
    expectEnabled(3, false);
}

TEST_F(SceneShopBrokenDataTest, OpensEmptyButClosableWithoutItsDataOrListFrame) {
    struct Case {
        Replacements replaced;
        std::string logged;
    };
    const Case cases[] = {
        {{{"data/shop.plist", ""}}, "holds 0 items instead of 10"},
        {{{"image/Shop_1.json", "Shop_no_list_frame.json"}}, "has no list frame (tag 5)"},
    };
    // Each pass ends with the shop closed and its overlay destroyed, so the cases do not see each
    // other's files.
    for (const Case& c : cases) {
        ResourceOverlay resources(c.replaced);
        zerbtest::LogCapture log;
        ASSERT_NE(open(), nullptr) << c.logged;
        EXPECT_EQ(log.count(c.logged), 1u) << c.logged;
        EXPECT_EQ(shop->getCell(1), nullptr);
        tap(worldPositionOf(layoutRoot()->getChildByTag(4)));
        step();
        EXPECT_EQ(scene->getChildByTag(1), nullptr) << c.logged;
    }
}

TEST_F(SceneShopBrokenDataTest, DoesNotOpenWithoutAWayToClose) {
    struct Case {
        std::string replacement;
        std::string logged;
    };
    const Case cases[] = {
        {"Shop_no_close.json", "has no close button (tag 4)"},
        {"", "layout image/Shop_1.json is unreadable"},
    };
    for (const Case& c : cases) {
        ResourceOverlay resources(Replacements{{"image/Shop_1.json", c.replacement}});
        zerbtest::LogCapture log(engine::log::Level::Error);
        // A failed creation gives a null pointer, so nothing has to be closed afterwards.
        EXPECT_EQ(SceneShop::create(), nullptr) << c.logged;
        EXPECT_EQ(log.count(c.logged), 1u) << c.logged;
    }
}

} // namespace
