/*
 * Checks that property lists are read into nested engine values, and that unusable input gives an
 * empty or null result with a log line instead of a failure. Most cases read fixture files through
 * readMap() or readVector(), while the nesting test builds its text in memory and calls parse().
 * Log captures are scoped so that they count the lines of the calls made during their lifetime.
 */
#include "engine/data/PlistReader.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::PlistReader;
using engine::Value;
using engine::valueAt;
using zerbtest::LogCapture;

std::string fixture(const std::string& name) {
    // The macro is turned into a std::string first so that + joins text; the slash is added here.
    return std::string(ZERB_TEST_FIXTURES) + "/engine/data/" + name;
}

TEST(PlistReaderTest, ReadsNestedDictionariesAndArraysWithTheirKinds) {
    engine::ValueMap root = PlistReader::readMap(fixture("nested.plist"));

    const engine::ValueVector& stages = valueAt(root, "stages").asValueVector();
    ASSERT_EQ(stages.size(), 2u);
    const engine::ValueMap& first = stages[0].asValueMap();
    EXPECT_EQ(valueAt(first, "kind"), Value(3));
    EXPECT_EQ(valueAt(first, "interval"), Value(1.25));
    EXPECT_EQ(valueAt(first, "boss"), Value(true));
    EXPECT_EQ(valueAt(stages[1].asValueMap(), "kind"), Value(-7));
    EXPECT_EQ(valueAt(stages[1].asValueMap(), "boss"), Value(false));

    EXPECT_EQ(valueAt(root, "title"), Value("Rock & Roll ステージ"));
    // A text of one space is content and must survive, where trimming would make it equal to the
    // empty one below.
    EXPECT_EQ(valueAt(root, "space"), Value(" "));
    EXPECT_EQ(valueAt(root, "empty"), Value(""));
    EXPECT_EQ(valueAt(root, "created").getType(), Value::Type::String);

    const engine::ValueVector& matrix = valueAt(root, "matrix").asValueVector();
    ASSERT_EQ(matrix.size(), 2u);
    EXPECT_EQ(matrix[0].asValueVector().size(), 2u);
    EXPECT_EQ(matrix[0].asValueVector()[1], Value(2));
    // An empty array still has to come back as a vector value and not as null.
    EXPECT_EQ(matrix[1].getType(), Value::Type::Vector);
    EXPECT_TRUE(matrix[1].asValueVector().empty());
}

TEST(PlistReaderTest, BrokenFilesGiveAnEmptyContainerAndOneLogLine) {
    for (const char* name :
         {"truncated.plist", "binary.plist", "not-a-plist.xml", "empty.plist", "absent.plist"}) {
        SCOPED_TRACE(name);
        // A new capture for each file keeps the count of one from adding up over the loop.
        LogCapture log;
        EXPECT_TRUE(PlistReader::readMap(fixture(name)).empty());
        EXPECT_EQ(log.lines.size(), 1u);
        // readFile() reports failure as a null value, where readMap() gives an empty map. It runs
        // after the line count because it reads the file once more.
        EXPECT_TRUE(PlistReader::readFile(fixture(name)).isNull());
    }
}

TEST(PlistReaderTest, ARootOfTheWrongKindIsLoggedAndGivesAnEmptyContainer) {
    LogCapture log;
    EXPECT_TRUE(PlistReader::readMap(fixture("array-root.plist")).empty());
    EXPECT_EQ(log.count("does not hold a dictionary"), 1u);
    // The same file is fine when an array is asked for, so the wrong kind lies in the request and
    // not in the file.
    EXPECT_EQ(PlistReader::readVector(fixture("array-root.plist")).size(), 2u);
    EXPECT_TRUE(PlistReader::readVector(fixture("nested.plist")).empty());
    EXPECT_EQ(log.count("does not hold an array"), 1u);
}

// Builds well-formed text with the integer 1 inside the given number of arrays, so depth is the
// one thing that can make the parser object.
std::string nestedArrays(int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) {
        text += "<array>";
    }
    text += "<integer>1</integer>";
    for (int i = 0; i < depth; ++i) {
        text += "</array>";
    }
    return text + "</plist>";
}

TEST(PlistReaderTest, NestingBeyondTheDepthLimitIsCutOffAndAbsurdNestingRefusedNotOverflowed) {
    EXPECT_EQ(PlistReader::parse(nestedArrays(200), "deep").getType(), Value::Type::Vector);
    // Starts after the 200-level parse, so whatever that one logs stays out of the count below.
    LogCapture log;
    EXPECT_TRUE(PlistReader::parse(nestedArrays(100000), "absurd").isNull());
    EXPECT_EQ(log.count("nest deeper"), 1u);
}

} // namespace
