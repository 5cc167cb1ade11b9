/*
 * Maps are loaded from fixture files or from text a test writes, and checked at three depths: the
 * node tree with its tile ids, the quads that drawing sends to a recorder, and the tile decoder on
 * its own. Textures go through the shared TextureCache, keyed by path. Map rows count from the top
 * while node positions count from the bottom, so the expected rectangles turn the row around. A
 * map that cannot be loaded gives null and one log line.
 */
#include "engine/tiled/TMXTiledMap.h"

#include "engine/tiled/TileDataDecoder.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
using zerbtest::boundsOf;
using zerbtest::QuadRecorder;

namespace {

class TMXTiledMapTest : public zerbtest::FixtureTest {};

/// The ground layer of every fixture map, row by row from the top (flags included).
const std::vector<uint32_t> GROUND = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0x80000001u};

// Reads the 4 × 3 grid of the fixture maps back into the raw form of the file. The layer returns
// the tile id and its flip flags apart, so joining them with OR makes 1 and the horizontal flag
// 0x80000001 again, as in GROUND.
std::vector<uint32_t> gridOf(const TMXLayer& layer) {
    std::vector<uint32_t> ids;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            uint32_t flags = 0;
            uint32_t gid = layer.getTileGIDAt({static_cast<float>(column), static_cast<float>(row)}, &flags);
            ids.push_back(gid | flags);
        }
    }
    return ids;
}

/// A temporary folder holding the fixture tile picture, for maps written by a test.
class MapFolder {
public:
    MapFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zerb-tmx-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer of pattern itself, so after the call
        // pattern holds the path of the new folder.
        m_folder = mkdtemp(pattern.data()) ? pattern : "";
        std::filesystem::copy_file(std::filesystem::path(ZERB_TEST_FIXTURES) / "engine/tiled/tiles.png",
                                   m_folder / "tiles.png");
    }
    // The picture and the map go with the folder, so the object has to live until the test has
    // loaded its map.
    ~MapFolder() { std::filesystem::remove_all(m_folder); }

    /// Writes "map.tmx" and returns its full path.
    std::string write(const std::string& tmx) const {
        // The name is the same on each call, so a new map overwrites the last one. The unnamed
        // stream closes here, before the caller loads the file.
        std::ofstream(m_folder / "map.tmx") << tmx;
        return (m_folder / "map.tmx").string();
    }

private:
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(TMXTiledMapTest, BuildsOneLayerChildPerLayerWithTheMapSizeInPoints) {
    TMXTiledMap* map = TMXTiledMap::create("tiled/csv.tmx");
    ASSERT_NE(map, nullptr);
    // 4 columns and 3 rows of 16 × 16 tiles make 64 × 48.
    EXPECT_EQ(map->getContentSize(), Size(64, 48));
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));

    std::vector<TMXLayer*> layers = map->getLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->getLayerName(), "ground");
    EXPECT_EQ(layers[1]->getLayerName(), "top") << "layers inside groups count, in file order";
    // Z-orders count up to -1 for the last layer: two layers get -2 and -1, which keeps both under
    // children added at the default of 0.
    EXPECT_EQ(layers[0]->getLocalZOrder(), -2);
    EXPECT_EQ(layers[1]->getLocalZOrder(), -1);
    EXPECT_EQ(map->getLayer("top"), layers[1]);
    EXPECT_EQ(map->getLayer("nothing"), nullptr);
    EXPECT_EQ(layers[0]->getLayerSize(), Size(4, 3));
    EXPECT_EQ(layers[1]->getOpacity(), 128);
    EXPECT_EQ(layers[1]->getPosition(), Vec2(2, -3));

    EXPECT_EQ(gridOf(*layers[0]), GROUND);
    // A cell outside the map reads as 0, the same as an empty cell. Columns run from 0 to 3, so 4
    // is the first one past the edge.
    EXPECT_EQ(layers[0]->getTileGIDAt({4, 0}), 0u);
    EXPECT_EQ(layers[0]->getTileGIDAt({-1, 0}), 0u);

    // Game nodes at z-order 0 are drawn over the layers.
    Node* robot = Node::create();
    map->addChild(robot);
    std::vector<Node*> order;
    for (Node* child : map->getChildren()) {
        order.push_back(child);
    }
    EXPECT_EQ(order, (std::vector<Node*>{layers[0], layers[1], robot}));
}

TEST_F(TMXTiledMapTest, EveryEncodingGivesTheSameTiles) {
    for (const char* file :
         {"tiled/csv.tmx", "tiled/base64.tmx", "tiled/zlib.tmx", "tiled/gzip.tmx", "tiled/xml.tmx"}) {
        SCOPED_TRACE(file);
        TMXTiledMap* map = TMXTiledMap::create(file);
        ASSERT_NE(map, nullptr);
        TMXLayer* ground = map->getLayer("ground");
        ASSERT_NE(ground, nullptr);
        // The comparison is with the constant and not between the files, so a mistake shared by
        // all the encodings shows up too.
        EXPECT_EQ(gridOf(*ground), GROUND);
    }
}

TEST_F(TMXTiledMapTest, DrawsTilesFromTheTopRowWithTheirTilesetPicturesAndFlips) {
    TMXTiledMap* map = TMXTiledMap::create("tiled/csv.tmx");
    map->setPosition(100, 200);
    scene->addChild(map);
    TMXLayer* ground = map->getLayer("ground");
    Texture* tiles = TextureCache::instance().getTextureForKey("tiled/tiles.png");
    Texture* other = TextureCache::instance().getTextureForKey("tiled/sub/other.png");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(other, nullptr) << "an external tileset's picture is relative to the .tsx";
    // A layer can draw from several tilesets; getTexture() gives the first entry of getTextures().
    EXPECT_EQ(ground->getTexture(), tiles);
    EXPECT_EQ(ground->getTextures(), (std::vector<Texture*>{tiles, other}));

    QuadRecorder recorder;
    draw(recorder);
    // Ground: 9 tiles of tiles.png, 2 of other.png; top: 2 tiles of tiles.png.
    ASSERT_EQ(recorder.calls.size(), 3u);
    // The 12 ground cells hold one empty cell, so 11 quads come out, grouped by texture: ids 1 to
    // 8 and the flipped 1 first, then 9 and 10.
    EXPECT_EQ(recorder.calls[0].texture, tiles);
    EXPECT_EQ(recorder.calls[0].quads.size(), 9u);
    EXPECT_EQ(recorder.calls[1].texture, other);
    EXPECT_EQ(recorder.calls[1].quads.size(), 2u);
    EXPECT_EQ(recorder.calls[2].quads.size(), 2u);

    // Tile 1 at column 0 of the top row; its picture is the top-left quarter of the left half.
    const Quad& first = recorder.calls[0].quads[0];
    // The top row of three lies two tiles above the map's origin: 200 + 2 × 16 = 232.
    EXPECT_EQ(boundsOf(first), Rect(100, 232, 16, 16));
    // Corner 0 is the bottom left, 1 the bottom right and 3 the top right. Texture v counts from
    // the top of the picture, so a 16 × 16 tile of the 64 × 32 picture has its bottom edge at v
    // 0.5.
    EXPECT_EQ(first.corners[0].texCoord, Vec2(0, 0.5f));
    EXPECT_EQ(first.corners[3].texCoord, Vec2(0.25f, 0));
    // Tile 1 flipped horizontally at column 3 of the bottom row.
    const Quad& flipped = recorder.calls[0].quads[8];
    // Column 3 starts at 100 + 3 × 16 = 148, and the bottom row lies at the map's own y of 200.
    // The quad keeps its place; the flip shows in the texture coordinates alone, where the left
    // corner now takes u 0.25 and the right one 0.
    EXPECT_EQ(boundsOf(flipped), Rect(148, 200, 16, 16));
    EXPECT_EQ(flipped.corners[0].texCoord, Vec2(0.25f, 0.5f));
    EXPECT_EQ(flipped.corners[1].texCoord, Vec2(0, 0.5f));
    // Tile 9 is the first tile of the second tileset.
    EXPECT_EQ(boundsOf(recorder.calls[1].quads[0]), Rect(100, 200, 16, 16));
    EXPECT_EQ(recorder.calls[1].quads[0].corners[1].texCoord, Vec2(0.5f, 1));

    // Top layer: tile 2 flipped vertically, tile 3 flipped diagonally; half transparent; moved by its offset.
    const Quad& vertical = recorder.calls[2].quads[0];
    // The map at (100, 200) plus the layer's position (2, -3) gives (102, 197). One tile right and
    // one up from there is (118, 213), so this is column 1 of the middle row.
    EXPECT_EQ(boundsOf(vertical), Rect(118, 213, 16, 16));
    EXPECT_EQ(vertical.corners[0].texCoord, Vec2(0.25f, 0));
    // The layer's opacity reaches the quads as the alpha of their corners.
    EXPECT_EQ(vertical.corners[0].color.a, 128);
    const Quad& diagonal = recorder.calls[2].quads[1];
    // Swapped axes: the bottom-left corner shows the picture's top-right, the top-right its bottom-left.
    EXPECT_EQ(diagonal.corners[0].texCoord, Vec2(0.75f, 0));
    EXPECT_EQ(diagonal.corners[3].texCoord, Vec2(0.5f, 0.5f));
    // The swap mirrors the picture along the line from its top left to its bottom right, so the
    // bottom-right corner keeps its own texture coordinate.
    EXPECT_EQ(diagonal.corners[1].texCoord, Vec2(0.75f, 0.5f));
}

TEST_F(TMXTiledMapTest, OnlyTilesInTheVisibleAreaAreDrawnAndFilteringCanBeSet) {
    TMXTiledMap* map = TMXTiledMap::create("tiled/csv.tmx");
    // With this layer hidden the quad count below is that of the ground alone.
    map->getLayer("top")->setVisible(false);
    // Only the leftmost column lies inside the design area.
    map->setPosition(1136 - 16, 0);
    scene->addChild(map);
    QuadRecorder recorder;
    draw(recorder);
    // Column 0 of the ground holds ids 1, 5 and 9, one in each row.
    EXPECT_EQ(recorder.quadCount(), 3u);

    Texture* texture = map->getLayer("ground")->getTexture();
    texture->setAliasTexParameters();
    EXPECT_FALSE(texture->isAntiAlias());
    // Filtering belongs to the texture, not to the layer. The layers' first textures include the
    // one made aliased above, so setting it through them turns that same object back.
    for (TMXLayer* layer : map->getLayers()) {
        layer->getTexture()->setAntiAliasTexParameters();
    }
    EXPECT_TRUE(texture->isAntiAlias());
}

TEST_F(TMXTiledMapTest, BrokenOrUnsupportedMapsGiveNothingWithALogLine) {
    for (const char* file : {"tiled/truncated.tmx", "tiled/short_csv.tmx", "tiled/damaged_zlib.tmx",
                             "tiled/isometric.tmx", "tiled/missing_image.tmx", "tiled/missing_tsx.tmx",
                             "tiled/garbage.tmx", "tiled/not_a_map.tmx", "tiled/none.tmx"}) {
        SCOPED_TRACE(file);
        // A new capture for each file starts the count at zero, so exactly one line must name this
        // file.
        zerbtest::LogCapture log;
        EXPECT_EQ(TMXTiledMap::create(file), nullptr);
        EXPECT_EQ(log.count(std::string("cannot load the map ") + file), 1u);
    }
}

TEST_F(TMXTiledMapTest, DegenerateOrAbsurdSizesAreRefusedBeforeAnyArithmetic) {
    MapFolder folder;

    // A 2 × 2 map on the 64 × 32 fixture picture; each case changes one part of it.
    struct Case {
        const char* map;
        const char* tileset;
        const char* image;
        const char* layer;
        bool loads;
    };
    // The first case changes nothing and must load, which shows that the refusals below come from
    // the changed attribute. The picture holds 4 × 2 tiles of 16 × 16, so 5 columns or 9 tiles
    // claim more than it has. Sizes that are not finite, negative, zero, tiny or huge are refused
    // as well.
    const Case cases[] = {
        {"", "", "", "", true},
        {"", "tilewidth=\"1e-24\"", "", "", false},
        {"", "tilewidth=\"nan\"", "", "", false},
        {"", "tileheight=\"1e9\"", "", "", false},
        {"", "spacing=\"-1\"", "", "", false},
        {"", "margin=\"inf\"", "", "", false},
        {"", "", "width=\"1e30\"", "", false},
        {"", "", "height=\"0\"", "", false},
        {"", "columns=\"5\"", "", "", false},
        {"", "tilecount=\"9\"", "", "", false},
        {"", "tilecount=\"-1\"", "", "", false},
        {"tilewidth=\"1e-24\"", "", "", "", false},
        {"tileheight=\"1e9\"", "", "", "", false},
        {"width=\"nan\"", "", "", "", false},
        {"width=\"1e-24\"", "", "", "", false},
        {"", "", "", "offsetx=\"nan\"", false},
        {"", "", "", "offsety=\"1e30\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + c.tileset + c.image + c.layer);
        // Later attributes of the same name are ignored by the reader, so each case's go first.
        std::string tmx = std::string("<map ") + c.map +
                          " width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">"
                          "<tileset firstgid=\"1\" name=\"t\" " +
                          c.tileset + " tilewidth=\"16\" tileheight=\"16\"><image source=\"tiles.png\" " +
                          c.image + "/></tileset><layer name=\"g\" " + c.layer +
                          " width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3,4</data></layer></map>";
        std::string file = folder.write(tmx);
        // The cases share one picture path, which is also the cache key, so emptying the cache
        // keeps a texture from an earlier case out of this one.
        TextureCache::instance().removeAllTextures();
        zerbtest::LogCapture log;
        TMXTiledMap* map = TMXTiledMap::create(file);
        EXPECT_EQ(map != nullptr, c.loads);
        // A refusal logs once, and the map that loads must not log this line at all.
        EXPECT_EQ(log.count("cannot load the map"), c.loads ? 0u : 1u);
    }
}

TEST_F(TMXTiledMapTest, ALayerWithoutANumericOpacityIsOpaque) {
    MapFolder folder;
    std::string file = folder.write("<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                                    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\">"
                                    "<image source=\"tiles.png\"/></tileset>"
                                    "<layer name=\"g\" width=\"1\" height=\"1\" opacity=\"nan\"><data "
                                    "encoding=\"csv\">1</data></layer></map>");
    TMXTiledMap* map = TMXTiledMap::create(file);
    ASSERT_NE(map, nullptr);
    // NaN compares false with every number, so it can slip through a plain clamp, and converting
    // it to an integer is undefined in C++. The expected result is full opacity, 255.
    EXPECT_EQ(map->getLayer("g")->getOpacity(), 255);
}

TEST_F(TMXTiledMapTest, DecoderRejectsMalformedData) {
    struct Case {
        const char* text;
        const char* encoding;
        const char* compression;
        size_t count;
        bool ok;
    };
    // The count is exact: two or four ids where three are wanted both fail. A line break after a
    // comma is allowed. 99999999999 is over the 32-bit limit of 4294967295. Base64 text must come
    // in groups of four characters, so seven fail, as does a character outside its alphabet. Eight
    // characters with two pads give four bytes, which is one id.
    const Case cases[] = {
        {"1,2,\n3", "csv", "", 3, true},          {"1,2", "csv", "", 3, false},
        {"1,x,3", "csv", "", 3, false},           {"1,2,3,4", "csv", "", 3, false},
        {"99999999999", "csv", "", 1, false},     {"AQAAAA==", "base64", "", 1, true},
        {"AQAAAA=", "base64", "", 1, false},      {"AQ*AAA==", "base64", "", 1, false},
        {"AQAAAA==", "base64", "zstd", 1, false}, {"AQAAAA==", "base64", "zlib", 1, false},
        {"AQAAAA==", "hex", "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto ids = TileDataDecoder::decode(c.text, c.encoding, c.compression, c.count, error);
        EXPECT_EQ(ids.has_value(), c.ok) << error;
        // The error text and the result must agree: a failure sets a message and a success leaves
        // it empty.
        EXPECT_EQ(error.empty(), c.ok);
    }
}
