// The pictures made at twice the density (Resources/2x) must stand in for the plain ones on a
// dense screen: the same frames in the same points, fonts with the same metrics, the same arena.

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/data/PlistReader.h"
#include "engine/label/BitmapFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/QuadRecorder.h"

#include <gtest/gtest.h>
#include <map>

using namespace engine;

namespace {

// Names relative to the resource root. The tests load the same name at both densities; only the
// density set in FileUtils changes between two loads.
const char* const SHEETS[] = {"image/common-hd.plist", "image/battle-hd.plist", "image/robo-hd.plist",
                              "image/zerb-hd.plist",   "image/ball-hd.plist",   "tiled/bg-hd.plist"};
const char* const FONTS[] = {"image/zerb_white.fnt", "image/dayend.fnt"};

// Each test loads the same files twice, after useDensity(1) and after useDensity(2), and compares
// the two results. The density and the caches belong to singletons, so a test that fails halfway
// still has to leave them as it found them, which TearDown does.
class DensePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        Director::instance().reset();
    }

    void TearDown() override {
        // Back to plain pictures first, so that a later test in this process does not inherit
        // density 2 or a dense picture from a cache.
        useDensity(1);
        AutoreleasePool::instance().drain();
    }

    /// Starts afresh with pictures of this density, as a screen of that scale would.
    static void useDensity(int density) {
        // The file names are the same at both densities, so an entry left in a cache could be
        // handed back for the other density and the test would compare a picture with itself.
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        BitmapFont::clearCache();
        FileUtils::instance().setPictureDensity(density);
    }

    // Plain copies of the numbers, not pointers to the frames, because the next useDensity empties
    // the cache the frames came from.
    struct FrameSize {
        Size rect;
        Size original;
        float density;
    };

    /// The frames of the sheet read at the current density, by the frame names of the plain sheet.
    static std::map<std::string, FrameSize> loadFrames(const char* sheet) {
        std::map<std::string, FrameSize> sizes;
        SpriteFrameCache& cache = SpriteFrameCache::instance();
        // EXPECT, not ASSERT: a fatal assertion returns without a value and so does not compile in
        // a function that returns one.
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        // Read once more only for the names of the frames; the sizes come from the cache.
        ValueMap file = PlistReader::readMap(sheet);
        for (const auto& [name, _] : valueAt(file, "frames").asValueMap()) {
            // A name the cache does not know is left out, so a frame missing at one density makes
            // the two maps differ in size.
            if (SpriteFrame* frame = cache.findSpriteFrame(name)) {
                sizes[name] = {frame->getRect().size, frame->getOriginalSize(),
                               frame->getTexture()->getDensity()};
            }
        }
        return sizes;
    }
};

} // namespace

TEST_F(DensePicturesTest, EverySheetHasTheSameFramesInTheSamePoints) {
    for (const char* sheet : SHEETS) {
        SCOPED_TRACE(sheet);
        useDensity(1);
        std::map<std::string, FrameSize> plain = loadFrames(sheet);
        useDensity(2);
        std::map<std::string, FrameSize> dense = loadFrames(sheet);
        // Equal counts here and every plain name found below together mean that the two sets of
        // names are the same.
        ASSERT_EQ(plain.size(), dense.size());
        EXPECT_FALSE(plain.empty());
        for (const auto& [name, size] : plain) {
            // Must come before the lookups: dense[name] would insert an empty entry for a missing
            // name.
            ASSERT_TRUE(dense.count(name)) << name;
            // Sizes are in points, not pixels: a frame of 40 by 20 points covers 80 by 40 pixels
            // at density 2, and both loads must say 40 by 20.
            EXPECT_EQ(dense[name].rect, size.rect) << name;
            EXPECT_EQ(dense[name].original, size.original) << name;
            EXPECT_EQ(size.density, 1) << name;
            EXPECT_EQ(dense[name].density, 2) << name;
        }
    }
}

TEST_F(DensePicturesTest, BitmapFontsKeepTheirMetricsInPoints) {
    for (const char* file : FONTS) {
        SCOPED_TRACE(file);
        useDensity(1);
        // The RefPtr keeps the plain font alive when useDensity(2) clears the font cache.
        RefPtr<BitmapFont> plain = BitmapFont::get(file);
        useDensity(2);
        RefPtr<BitmapFont> dense = BitmapFont::get(file);
        ASSERT_TRUE(plain && dense);
        // One point of tolerance leaves room for half points: 12.5 against 13 passes, 11.5 against
        // 13 does not.
        EXPECT_NEAR(dense->getLineHeight(), plain->getLineHeight(), 1);
        EXPECT_NEAR(dense->getBase(), plain->getBase(), 1);
        EXPECT_EQ(dense->getPage(0)->getDensity(), 2);
        // The same glyphs, each about as wide: a text keeps its length within a point per letter.
        for (char32_t c = U'!'; c <= U'~'; ++c) {
            const BitmapFont::Glyph* a = plain->findGlyph(c);
            const BitmapFont::Glyph* b = dense->findGlyph(c);
            ASSERT_TRUE(a && b) << static_cast<int>(c);
            // Checked per glyph, so the allowed error grows with the text: ten letters may differ
            // by up to ten points.
            EXPECT_NEAR(b->advance, a->advance, 1) << static_cast<int>(c);
        }
    }
}

TEST_F(DensePicturesTest, TheArenaIsTheSameMapOverADenseTileSet) {
    // Returns the size of the map and hands the draw calls out through the parameter. They are
    // copied because the recorder and the map are gone when the lambda ends.
    auto drawMap = [](std::vector<zerbtest::QuadRecorder::Call>& calls) {
        RefPtr<TMXTiledMap> map = TMXTiledMap::create("tiled/tile.tmx");
        EXPECT_TRUE(map);
        zerbtest::QuadRecorder recorder;
        map->visit(recorder, AffineTransform());
        calls = recorder.calls;
        return map->getContentSize();
    };
    std::vector<zerbtest::QuadRecorder::Call> plain, dense;
    useDensity(1);
    Size plainSize = drawMap(plain);
    useDensity(2);
    Size denseSize = drawMap(dense);
    EXPECT_EQ(denseSize, plainSize);
    ASSERT_EQ(dense.size(), plain.size());
    ASSERT_FALSE(dense.empty());
    EXPECT_EQ(dense[0].texture->getDensity(), 2);
    ASSERT_EQ(dense[0].quads.size(), plain[0].quads.size());
    // Samples quads 0, 97, 194 and so on. The size check above keeps the same index within the
    // dense list.
    for (size_t q = 0; q < plain[0].quads.size(); q += 97) {
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(dense[0].quads[q].corners[corner].position, plain[0].quads[q].corners[corner].position);
            // Texture coordinates are fractions of the picture, so they do not change with its
            // pixels: 64 of 256 and 128 of 512 are both 0.25.
            EXPECT_FLOAT_EQ(dense[0].quads[q].corners[corner].texCoord.x,
                            plain[0].quads[q].corners[corner].texCoord.x);
            EXPECT_FLOAT_EQ(dense[0].quads[q].corners[corner].texCoord.y,
                            plain[0].quads[q].corners[corner].texCoord.y);
        }
    }
}
