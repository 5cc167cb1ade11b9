#pragma once

#include <string>
#include <vector>

struct IntKey;

/// What the shop sells: ten upgrades, item numbers 1 to 10 in list order, each with its titles
/// (one per level), its saved-level key, its prices by level and its description. Titles, keys
/// and the fixed descriptions of items 1 and 8 belong to the game; prices and the other
/// descriptions come from "data/shop.plist" (an array of one dictionary per item with "price",
/// an array of integers by level, and "desc").
class ShopCatalog {
public:
    static constexpr int ITEM_COUNT = 10;
    static constexpr const char* DATA_FILE = "data/shop.plist";

    /// Reads the prices and descriptions. What is missing or malformed is logged: an item past
    /// the tenth is left out, a level without a price is not for sale, a missing text shows
    /// nothing.
    void load(const std::string& file = DATA_FILE);
    /// Items read from the file, at most ITEM_COUNT.
    int getItemCount() const { return static_cast<int>(m_items.size()); }

    /// Levels an item can be bought to (its number of titles); 0 for an unknown item.
    static int getLevelCount(int item);
    /// The key under which the item's bought level is saved; nullptr for an unknown item.
    static const IntKey* getLevelKey(int item);
    /// The title of the level about to be bought, or of the top level once that is bought.
    static std::string getTitle(int item, int level);

    /// The price of buying the level after `level`: entry [level] of the item's prices, or 0
    /// (not for sale) once the top level is bought or when the file gave no price.
    int getPrice(int item, int level) const;
    /// The cell's text for an item at a saved level: the fixed texts by level for items 1 and 8,
    /// the file's text for the others.
    std::string getDescription(int item, int level) const;

private:
    struct Item {
        std::vector<int> prices;
        std::string description;
    };

    const Item* findItem(int item) const;

    std::vector<Item> m_items;
};
