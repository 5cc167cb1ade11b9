/*
 * Checks the catalogue behind the shop without opening a scene. Level counts, titles and
 * saved-level keys come from static functions and need no file, while prices and descriptions
 * belong to a catalogue object and are there after load(). Items are numbered from 1, and a level
 * is the number of levels already bought, so it also selects the next one for sale. The later
 * tests load damaged files and expect log messages with harmless values, not a failure.
 */
#include "game/screens/ShopCatalog.h"

#include "engine/platform/FileUtils.h"
#include "game/store/SaveKeys.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string FIXTURES = std::string(ZERB_TEST_FIXTURES) + "/game/shop/";

class ShopCatalogTest : public ::testing::Test {
protected:
    // load() without an argument reads the shipped file, so the resource root has to be set before
    // it.
    void SetUp() override { engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT); }
};

TEST_F(ShopCatalogTest, TitlesLevelsAndKeysOfTheTenUpgrades) {
    struct Case {
        int item;
        std::vector<std::string> titles;
        const IntKey* key;
    };
    const std::vector<Case> cases{
        {1,
         {"ボム所持数Lv.1", "ボム所持数Lv.2", "ボム所持数Lv.3", "ボム所持数Lv.4"},
         &SaveKeys::bombCapacityLevel},
        {2, {"チャージ強化Lv.1", "チャージ強化Lv.2"}, &SaveKeys::chargeUpgradeLevel},
        {3,
         {"連射速度Lv.1", "連射速度Lv.2", "連射速度Lv.3", "連射速度Lv.4", "連射速度Lv.5"},
         &SaveKeys::rapidFireLevel},
        {4, {"復活能力"}, &SaveKeys::revivalBought},
        {5, {"ダメージ半分"}, &SaveKeys::halfDamageBought},
        {6, {"2連射"}, &SaveKeys::doubleShotBought},
        {7, {"MP消費半分"}, &SaveKeys::halfManaCostBought},
        {8, {"2方向同時発射", "3方向同時発射"}, &SaveKeys::multiWayLevel},
        {9, {"リミッター解除1"}, &SaveKeys::limiterRelease1Bought},
        {10, {"リミッター解除2"}, &SaveKeys::limiterRelease2Bought},
    };
    for (const Case& c : cases) {
        const int levels = static_cast<int>(c.titles.size());
        EXPECT_EQ(ShopCatalog::getLevelCount(c.item), levels) << c.item;
        // Keys are compared by address: the catalogue has to hand out the very SaveKeys object,
        // since the level is read and written through it.
        EXPECT_EQ(ShopCatalog::getLevelKey(c.item), c.key) << c.item;
        for (int level = 0; level < levels; ++level) {
            EXPECT_EQ(ShopCatalog::getTitle(c.item, level), c.titles[level]) << c.item << " " << level;
        }
        // Once the top level is bought its title stays.
        EXPECT_EQ(ShopCatalog::getTitle(c.item, levels), c.titles.back()) << c.item;
        // Levels beyond the top are clamped, so even an excessive saved value shows the last
        // title.
        EXPECT_EQ(ShopCatalog::getTitle(c.item, levels + 3), c.titles.back()) << c.item;
    }
    // The numbers just outside 1 to 10 and a negative one give empty answers.
    for (int unknown : {0, 11, -1}) {
        EXPECT_EQ(ShopCatalog::getLevelCount(unknown), 0);
        EXPECT_EQ(ShopCatalog::getLevelKey(unknown), nullptr);
        EXPECT_EQ(ShopCatalog::getTitle(unknown, 0), "");
    }
}

TEST_F(ShopCatalogTest, PricesAndTextsOfTheShippedFile) {
    zerbtest::LogCapture log;
    ShopCatalog catalog;
    catalog.load();
    // The capture sees no line at all, so the shipped file has to load without complaint.
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(catalog.getItemCount(), 10);

    struct Case {
        int item;
        int level;
        int price;
    };
    // Price 0 means that nothing is for sale. Item 1 has levels 0 to 3, so level 4 gives 0 just as
    // level -1 does, and so does the unknown item 11 below.
    const Case prices[] = {
        {1, 0, 300}, {1, 3, 3500}, {1, 4, 0},     {1, -1, 0}, {3, 4, 6000},
        {3, 5, 0},   {8, 1, 8000}, {9, 0, 12000}, {9, 1, 0},  {10, 0, 15000},
    };
    for (const Case& c : prices) {
        EXPECT_EQ(catalog.getPrice(c.item, c.level), c.price) << c.item << " at " << c.level;
    }
    EXPECT_EQ(catalog.getPrice(11, 0), 0);

    struct Text {
        int item;
        int level;
        std::string description;
    };
    // Descriptions stay at the last level once all are bought: item 1 gives the same text at
    // levels 3 and 4.
    const Text texts[] = {
        {1, 0, "ボムの最大所持数が2つになる。"},
        {1, 1, "ボムの最大所持数が3つになる。"},
        {1, 2, "ボムの最大所持数が4つになる。"},
        {1, 3, "ボムの最大所持数が5つになる。"},
        {1, 4, "ボムの最大所持数が5つになる。"},
        {8, 0, "一度で2方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま"},
        {8, 1, "一度で3方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま"},
        {8, 2, "一度で3方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま"},
        {5, 0, "ロボットがうける\nダメージが\nいつでも半分になる。"},
        {5, 1, "ロボットがうける\nダメージが\nいつでも半分になる。"},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(catalog.getDescription(t.item, t.level), t.description) << t.item << " at " << t.level;
    }
}

TEST_F(ShopCatalogTest, BrokenItemsAreLoggedAndNotForSale) {
    zerbtest::LogCapture log(engine::log::Level::Error);
    ShopCatalog catalog;
    catalog.load(FIXTURES + "broken_items.plist");
    ASSERT_EQ(catalog.getItemCount(), 10);
    EXPECT_EQ(log.count("item 1 has 2 prices for 4 levels"), 1u);
    EXPECT_EQ(log.count("item 2 has no \"desc\" text"), 1u);
    EXPECT_EQ(log.count("item 3 is not a dictionary"), 1u);
    // An entry of the wrong type is logged twice, once for its type and once for the prices it
    // therefore lacks.
    EXPECT_EQ(log.count("item 3 has 0 prices for 5 levels"), 1u);
    // Items 1 and 8 take their fixed texts and need none from the file.
    EXPECT_EQ(log.count("item 8 has no"), 0u);

    EXPECT_EQ(catalog.getPrice(1, 1), 200);
    // Level 2 is the first one beyond the two listed prices. It gives 0 while level 1 keeps its
    // 200, so the usable part of the item survives.
    EXPECT_EQ(catalog.getPrice(1, 2), 0);
    EXPECT_EQ(catalog.getPrice(3, 0), 0);
    EXPECT_EQ(catalog.getDescription(2, 0), "");
    EXPECT_EQ(catalog.getDescription(4, 0), "d4");
}

TEST_F(ShopCatalogTest, AFileOfTheWrongLengthIsLogged) {
    struct Case {
        std::string file;
        int items;
        std::string logged;
    };
    // Surplus items are logged and cut off at ten, but the others still load. An unreadable file
    // and a missing one both end as an empty catalogue.
    const Case cases[] = {
        {"eleven_items.plist", 10, "holds 11 items instead of 10"},
        {"not_a_plist.plist", 0, "holds 0 items instead of 10"},
        {"missing.plist", 0, "holds 0 items instead of 10"},
    };
    for (const Case& c : cases) {
        zerbtest::LogCapture log(engine::log::Level::Error);
        ShopCatalog catalog;
        catalog.load(FIXTURES + c.file);
        EXPECT_EQ(catalog.getItemCount(), c.items) << c.file;
        EXPECT_EQ(log.count(c.logged), 1u) << c.file;
        // The first price tells the cases apart: 100 from the file that loads, 0 where there are
        // no items.
        EXPECT_EQ(catalog.getPrice(1, 0), c.items > 0 ? 100 : 0) << c.file;
    }
}

} // namespace
