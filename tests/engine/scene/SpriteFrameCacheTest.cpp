/*
 * Loads a sheet that mixes one good frame with four whose numbers are out of range, and follows
 * the cache's generation counter as frames are added and removed. A bad frame is dropped on its
 * own without failing the sheet. The cache is a singleton, so the counter is compared with earlier
 * readings rather than with fixed numbers.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/ui/FixtureTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SpriteFrameCacheTest : public zerbtest::FixtureTest {};

} // namespace

TEST_F(SpriteFrameCacheTest, FramesWithAbsurdSizesOrOffsetsAreLeftOutWithALogLine) {
    zerbtest::LogCapture log;
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/absurd_sheet.plist"));
    ASSERT_NE(cache.findSpriteFrame("good.png"), nullptr);
    EXPECT_EQ(cache.findSpriteFrame("good.png")->getRect(), Rect(0, 0, 40, 20));
    for (const char* name : {"huge.png", "huge_original.png", "nan_offset.png", "negative.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cache.findSpriteFrame(name), nullptr);
        EXPECT_EQ(log.count(std::string("frame ") + name + " has sizes or offsets beyond"), 1u);
    }
    // One line for each of the four frames left out, so good.png and the sheet itself log nothing.
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(SpriteFrameCacheTest, TheGenerationChangesWhenFramesComeOrGo) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    uint64_t before = cache.getGeneration();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/absurd_sheet.plist"));
    uint64_t loaded = cache.getGeneration();
    EXPECT_GT(loaded, before);
    // Adding the sheet again still reports success, but the counter stays, so whoever compares
    // generations sees no change.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/absurd_sheet.plist"));
    EXPECT_EQ(cache.getGeneration(), loaded) << "a sheet read before is not read again";
    cache.removeAll();
    EXPECT_GT(cache.getGeneration(), loaded);
}
