/*
 * Checks the typed save keys from two sides. The tests of the key table look only at names, key
 * texts and addresses and need no store. The tests with the fixture read and write values through
 * UserDefaults, so they need the empty temporary store that FreshSaveState opens before the test
 * body starts.
 */
#include "game/store/SaveKeys.h"

#include "game/store/FreshSaveState.h"
#include "game/store/UserDefaults.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// Builds a new saved state for each test and removes it afterwards, so coins written by one test
// cannot turn up as a default in the next.
class SaveKeysTest : public ::testing::Test {
protected:
    FreshSaveState saveState;
};

// AnyKey holds a pointer to one of several key types. The generic lambda is compiled for each of
// them, so a new key type needs a `key` member that converts to `const char*`.
const char* keyText(const SaveKeys::AnyKey& key) {
    return std::visit([](const auto* k) { return k->key; }, key);
}

TEST(SaveKeys, FortySixDistinctKeysWithDistinctNames) {
    std::set<std::string> texts;
    std::set<std::string> names;
    for (const SaveKeys::NamedKey& entry : SaveKeys::all) {
        texts.insert(keyText(entry.key));
        names.insert(entry.name);
    }
    // A set drops duplicates: two entries sharing one key text would leave 45 here, and one
    // setting would overwrite the other. A new key changes both counts.
    EXPECT_EQ(texts.size(), 46u);
    EXPECT_EQ(names.size(), 46u);
}

// Compares addresses, so a slot must point at the very key object and not at a copy with the same
// text.
TEST(SaveKeys, StatusAndShopListsFollowTheirIndices) {
    EXPECT_EQ(SaveKeys::statusLevels[0], &SaveKeys::hpLevel);
    EXPECT_EQ(SaveKeys::statusRanks[5], &SaveKeys::chargeRank);
    EXPECT_EQ(SaveKeys::shopItemLevels[0], &SaveKeys::bombCapacityLevel);
    EXPECT_EQ(SaveKeys::shopItemLevels[9], &SaveKeys::limiterRelease2Bought);
}

TEST_F(SaveKeysTest, AFreshInstallationReadsTheDefaults) {
    EXPECT_EQ(SaveKeys::userId.read(), "0");
    EXPECT_EQ(SaveKeys::helpFinished.read(), 0);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 0);
    EXPECT_EQ(SaveKeys::playerLevel.read(), 1);
    EXPECT_EQ(SaveKeys::hpValue.read(), 50);
    EXPECT_EQ(SaveKeys::mpValue.read(), 50);
    EXPECT_FLOAT_EQ(SaveKeys::powerValue.read(), 1.0f);
    EXPECT_FLOAT_EQ(SaveKeys::speedValue.read(), 3.5f);
    EXPECT_FLOAT_EQ(SaveKeys::recoverValue.read(), 0.1f);
    EXPECT_FLOAT_EQ(SaveKeys::chargeValue.read(), 1.0f);
    for (const TextKey* rank : SaveKeys::statusRanks) {
        EXPECT_EQ(rank->read(), "g");
    }
    EXPECT_TRUE(SaveKeys::clearedMissions.read().empty());
}

TEST_F(SaveKeysTest, TypedKeysWriteThroughTheSettingsStore) {
    SaveKeys::coinBalance.write(120);
    SaveKeys::speedValue.write(5.25f);
    SaveKeys::hpRank.write("s");
    SaveKeys::clearedMissions.write({"0", "17"});
    // The fallbacks 0 and "g" differ from what was written, so a value stored under another key
    // text would show up as its fallback.
    EXPECT_EQ(UserDefaults::getIntValue(SaveKeys::coinBalance.key, 0), 120);
    EXPECT_FLOAT_EQ(UserDefaults::getFloatValue(SaveKeys::speedValue.key, 0), 5.25f);
    EXPECT_EQ(UserDefaults::getStringValue(SaveKeys::hpRank.key, "g"), "s");
    EXPECT_EQ(UserDefaults::getStringArray(SaveKeys::clearedMissions.key),
              (std::vector<std::string>{"0", "17"}));
}

TEST_F(SaveKeysTest, AddingStaysWithinTheIntegerRange) {
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // INT_MAX - 5 plus 10 does not fit an int, and signed overflow is undefined in C++. The sum
    // has to stop at INT_MAX, and likewise at INT_MIN on the way down.
    const Case cases[] = {
        {0, 250, 250},
        {100, -30, 70},
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN},
    };
    for (const Case& c : cases) {
        SaveKeys::coinBalance.write(c.start);
        SaveKeys::coinBalance.add(c.delta);
        EXPECT_EQ(SaveKeys::coinBalance.read(), c.expected) << c.start << " + " << c.delta;
    }
}

} // namespace
