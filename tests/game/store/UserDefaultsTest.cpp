/*
 * Checks how values travel through UserDefaults into the key-value store and back, and the text
 * helpers used on the way. Tests that touch the store use the fixture, which opens an empty one in
 * a temporary folder; those of `xorEncode` and `split` call pure functions and need none. Several
 * tests also read the raw store, since a round trip alone would succeed even if nothing were
 * scrambled.
 */
#include "game/store/UserDefaults.h"

#include "engine/storage/KeyValueStore.h"
#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so tests can share `KEY` without
    // seeing each other's values.
    FreshSaveState saveState;
};

const std::string KEY = "testkey";

TEST(XorEncode, EmptyTextAndEmptyKey) {
    EXPECT_EQ(UserDefaults::xorEncode("", "abc"), "");
    EXPECT_EQ(UserDefaults::xorEncode("text", ""), "text");
}

TEST(XorEncode, RepeatsTheKeyAndIsItsOwnInverse) {
    // 'a' ^ 'a' = 0, 'b' ^ 'b' = 0, then the key starts again at position 2.
    std::string encoded = UserDefaults::xorEncode("abab", "ab");
    // Built from a count because a literal of zero bytes would end at the first one and give an
    // empty string.
    EXPECT_EQ(encoded, std::string(4, '\0'));
    EXPECT_EQ(UserDefaults::xorEncode(encoded, "ab"), "abab");
}

TEST_F(UserDefaultsTest, ScrambledTextsRoundTripByteForByte) {
    const std::string& scrambler = UserDefaults::getScramblerKey();
    const std::string cases[] = {
        "12345",
        std::string(1, scrambler[0]), // scrambles to a single zero byte
        std::string("a\0b", 3),       // a zero byte in the plain text
        "名前😀",
        std::string(100, 'x'), // longer than the key
        "",
    };
    for (const std::string& text : cases) {
        UserDefaults::setStringValue(KEY, text);
        // The default differs from each case, so the empty text must come back as "" and not as
        // "default": a stored empty text counts as present.
        EXPECT_EQ(UserDefaults::getStringValue(KEY, "default"), text)
            << "text of " << text.size() << " bytes";
        EXPECT_EQ(*engine::KeyValueStore::instance().getString(KEY),
                  UserDefaults::xorEncode(text, scrambler));
    }
}

// XOR leaves a byte unchanged only where the key byte is zero, so this also requires the first
// five bytes of the key to be non-zero.
TEST_F(UserDefaultsTest, StoredTextDiffersFromThePlainTextAtEveryPosition) {
    UserDefaults::setStringValue(KEY, "12345");
    std::string stored = *engine::KeyValueStore::instance().getString(KEY);
    // Stops the test on a wrong length, which keeps the index into the five-letter literal below
    // in range.
    ASSERT_EQ(stored.size(), 5u);
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_NE(stored[i], "12345"[i]) << "position " << i;
    }
}

TEST_F(UserDefaultsTest, OneLetterEqualToTheKeyStartIsStoredAsOneZeroByte) {
    std::string letter(1, UserDefaults::getScramblerKey()[0]);
    UserDefaults::setStringValue(KEY, letter);
    // Equal bytes XOR to zero. The store must keep that byte as content and not take it for the
    // end of the text.
    EXPECT_EQ(*engine::KeyValueStore::instance().getString(KEY), std::string(1, '\0'));
    EXPECT_EQ(UserDefaults::getStringValue(KEY, "0"), letter);
}

// Defaults are given in plain form and must come back as they are; passing them through the
// scrambler on the way out would garble them.
TEST_F(UserDefaultsTest, AbsentKeysGiveTheDefaultUnscrambled) {
    EXPECT_EQ(UserDefaults::getStringValue(KEY, "0"), "0");
    EXPECT_EQ(UserDefaults::getStringValue(KEY, "g"), "g");
    EXPECT_EQ(UserDefaults::getStringValueNormal(KEY), "");
    EXPECT_EQ(UserDefaults::getIntValue(KEY, 7), 7);
    EXPECT_FLOAT_EQ(UserDefaults::getFloatValue(KEY, 3.5f), 3.5f);
    EXPECT_TRUE(UserDefaults::getBoolValue(KEY, true));
    EXPECT_TRUE(UserDefaults::getStringArray(KEY).empty());
}

TEST_F(UserDefaultsTest, AStoredTextWhoseScrambledFormEqualsTheDefaultIsStillUnscrambled) {
    // The plain text whose scrambled form is "0": comparing stored bytes with the default would
    // wrongly hand back "0" for it.
    std::string plain = UserDefaults::xorEncode("0", UserDefaults::getScramblerKey());
    // Writing XORs `plain` a second time, so the store now holds exactly "0", the same text as the
    // default passed below.
    UserDefaults::setStringValue(KEY, plain);
    EXPECT_EQ(UserDefaults::getStringValue(KEY, "0"), plain);
}

TEST_F(UserDefaultsTest, TypedValuesRoundTripAndSurviveReopening) {
    UserDefaults::setIntValue("int", -42);
    UserDefaults::setFloatValue("float", 0.1f);
    UserDefaults::setBoolValue("bool", true);
    UserDefaults::setStringValue("scrambled", "1234");
    UserDefaults::setStringValueNormal("plain", "hello");
    // Every write is on disk: a store opened afresh on the same file sees it all.
    engine::KeyValueStore::instance().open(saveState.getStorePath());
    // The defaults passed here differ from the values written, so a lost write cannot go
    // unnoticed.
    EXPECT_EQ(UserDefaults::getIntValue("int", 0), -42);
    EXPECT_FLOAT_EQ(UserDefaults::getFloatValue("float", 0), 0.1f);
    EXPECT_TRUE(UserDefaults::getBoolValue("bool", false));
    EXPECT_EQ(UserDefaults::getStringValue("scrambled", "0"), "1234");
    EXPECT_EQ(UserDefaults::getStringValueNormal("plain"), "hello");
}

TEST_F(UserDefaultsTest, StringArrays) {
    struct Case {
        std::vector<std::string> items;
        std::string storedPlain;
        std::vector<std::string> readBack;
    };
    // Items are joined with commas, and an empty item leaves its comma in place: "" and "3" are
    // stored as ",3". `storedPlain` is the joined text before scrambling.
    const Case cases[] = {
        {{"0", "1", "0"}, "0,1,0", {"0", "1", "0"}},
        {{}, "", {}},
        {{"17"}, "17", {"17"}},
        {{"", "3"}, ",3", {"", "3"}},
        // One empty item is stored as the empty text, which reads back as no items.
        {{""}, "", {}},
    };
    for (const Case& c : cases) {
        UserDefaults::setStringArray(KEY, c.items);
        std::string stored = *engine::KeyValueStore::instance().getString(KEY);
        // The written form and the read-back are checked separately, so a joining error cannot be
        // hidden by a matching splitting error.
        EXPECT_EQ(stored, UserDefaults::xorEncode(c.storedPlain, UserDefaults::getScramblerKey()))
            << c.storedPlain;
        EXPECT_EQ(UserDefaults::getStringArray(KEY), c.readBack) << c.storedPlain;
    }
}

// Each delimiter separates two pieces, even empty ones, so two delimiters in "1,,3" give three
// pieces; the empty text is the exception and gives none. Each character of `delimiters` separates
// on its own, and without delimiters the text stays whole.
TEST(Split, Rules) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"1,,3", ",", {"1", "", "3"}},
        {"1,", ",", {"1", ""}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"a,b", "", {"a,b"}},
        {"a;b,c", ",;", {"a", "b", "c"}},
        {"123,name", ",", {"123", "name"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDefaults::split(c.text, c.delimiters), c.pieces) << '"' << c.text << '"';
    }
}

} // namespace
