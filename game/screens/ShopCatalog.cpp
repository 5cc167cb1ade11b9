/*
 * Combines built-in titles and texts with prices and descriptions read from a file, and answers
 * queries by item number and saved level. A saved level counts the purchases made, so it is also
 * the index of the level on offer. Item numbers start at 1 and each table is indexed by item - 1,
 * so the tables and the file must keep the same order. load must run before getPrice or a file
 * description is asked for; titles, level counts and keys work without it.
 */
#include "game/screens/ShopCatalog.h"

#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "game/store/SaveKeys.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

/// Titles by saved level; the last one stays once the item is sold out. The number of titles is
/// the number of levels.
const std::array<std::vector<std::string>, ShopCatalog::ITEM_COUNT> TITLES{{
    {"ボム所持数Lv.1", "ボム所持数Lv.2", "ボム所持数Lv.3", "ボム所持数Lv.4"},
    {"チャージ強化Lv.1", "チャージ強化Lv.2"},
    {"連射速度Lv.1", "連射速度Lv.2", "連射速度Lv.3", "連射速度Lv.4", "連射速度Lv.5"},
    {"復活能力"},
    {"ダメージ半分"},
    {"2連射"},
    {"MP消費半分"},
    {"2方向同時発射", "3方向同時発射"},
    {"リミッター解除1"},
    {"リミッター解除2"},
}};

// These numbers must follow the places of the two items in TITLES.
constexpr int BOMB_ITEM = 1;
constexpr int MULTI_WAY_ITEM = 8;

/// Item 1 by saved level; the last text stands for every higher level.
const std::array<const char*, 4> BOMB_DESCRIPTIONS{
    "ボムの最大所持数が2つになる。",
    "ボムの最大所持数が3つになる。",
    "ボムの最大所持数が4つになる。",
    "ボムの最大所持数が5つになる。",
};

/// Item 8 by saved level; the last text stands for every higher level.
const std::array<const char*, 2> MULTI_WAY_DESCRIPTIONS{
    "一度で2方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま",
    "一度で3方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま",
};

// Clamps the level into the table: a negative one gives the first text, and level 4 of the four
// bomb texts gives index 3. The table must not be empty, because size() - 1 would wrap around.
std::string fixedDescription(std::span<const char* const> texts, int level) {
    size_t index = level < 0 ? 0 : static_cast<size_t>(level);
    return texts[std::min(index, texts.size() - 1)];
}

bool isKnownItem(int item) {
    return item >= 1 && item <= ShopCatalog::ITEM_COUNT;
}

// Items with built-in texts need no "desc" in the file, so load does not report it as missing for
// them.
bool usesFileDescription(int item) {
    return item != BOMB_ITEM && item != MULTI_WAY_ITEM;
}

} // namespace

void ShopCatalog::load(const std::string& file) {
    m_items.clear();
    engine::ValueVector entries = engine::PlistReader::readVector(file);
    // A wrong count is only reported. Twelve entries give the first ten items, and seven give
    // items 1 to 7.
    if (entries.size() != static_cast<size_t>(ITEM_COUNT)) {
        engine::log::error("shop", "%s holds %zu items instead of %d", file.c_str(), entries.size(),
                           ITEM_COUNT);
    }
    for (size_t index = 0; index < entries.size() && index < static_cast<size_t>(ITEM_COUNT); ++index) {
        int item = static_cast<int>(index) + 1;
        if (entries[index].getType() != engine::Value::Type::Map) {
            engine::log::error("shop", "%s: item %d is not a dictionary", file.c_str(), item);
        }
        const engine::ValueMap& entry = entries[index].asValueMap();
        Item parsed;
        for (const engine::Value& price : engine::valueAt(entry, "price").asValueVector()) {
            // The price is stored before it is checked, so a bad one keeps its place and the
            // prices after it still match their levels.
            parsed.prices.push_back(price.asInt());
            if (parsed.prices.back() < 1) {
                engine::log::error("shop", "%s: item %d costs %d at level %zu; that level is not for sale",
                                   file.c_str(), item, parsed.prices.back(), parsed.prices.size() - 1);
            }
        }
        // Item 3 has five titles; with three prices in the file, its levels 3 and 4 get price 0
        // from getPrice. Surplus prices are not reported and are never reached.
        if (parsed.prices.size() < static_cast<size_t>(getLevelCount(item))) {
            engine::log::error("shop",
                               "%s: item %d has %zu prices for %d levels; the levels without a price "
                               "are not for sale",
                               file.c_str(), item, parsed.prices.size(), getLevelCount(item));
        }
        const engine::Value& description = engine::valueAt(entry, "desc");
        if (usesFileDescription(item) && description.getType() != engine::Value::Type::String) {
            engine::log::error("shop", "%s: item %d has no \"desc\" text", file.c_str(), item);
        }
        parsed.description = description.asString();
        // An entry with errors is added all the same, because findItem relies on position: leaving
        // one out would give each later item its neighbour's prices.
        m_items.push_back(std::move(parsed));
    }
}

// The titles define the levels, so adding a title also adds a level that needs a price in the
// file.
int ShopCatalog::getLevelCount(int item) {
    return isKnownItem(item) ? static_cast<int>(TITLES[item - 1].size()) : 0;
}

const IntKey* ShopCatalog::getLevelKey(int item) {
    return isKnownItem(item) ? SaveKeys::shopItemLevels[item - 1] : nullptr;
}

// For item 2, level 1 gives the second title, and level 2, when both are bought, is clamped to
// that same title.
std::string ShopCatalog::getTitle(int item, int level) {
    if (!isKnownItem(item)) {
        return "";
    }
    const std::vector<std::string>& titles = TITLES[item - 1];
    size_t index = level < 0 ? 0 : static_cast<size_t>(level);
    return titles[std::min(index, titles.size() - 1)];
}

// The level is checked against both the titles and the prices read. A stored price below 1 is
// returned as it is, and SceneShop::purchase treats it like 0.
int ShopCatalog::getPrice(int item, int level) const {
    const Item* found = findItem(item);
    if (found == nullptr || level < 0 || level >= getLevelCount(item) ||
        static_cast<size_t>(level) >= found->prices.size()) {
        return 0;
    }
    return found->prices[level];
}

std::string ShopCatalog::getDescription(int item, int level) const {
    if (item == BOMB_ITEM) {
        return fixedDescription(BOMB_DESCRIPTIONS, level);
    }
    if (item == MULTI_WAY_ITEM) {
        return fixedDescription(MULTI_WAY_DESCRIPTIONS, level);
    }
    const Item* found = findItem(item);
    return found != nullptr ? found->description : "";
}

// Checks against the items actually read, which can be fewer than ITEM_COUNT. The pointer refers
// into m_items and is valid only until the next load.
const ShopCatalog::Item* ShopCatalog::findItem(int item) const {
    if (item < 1 || item > getItemCount()) {
        return nullptr;
    }
    return &m_items[item - 1];
}
