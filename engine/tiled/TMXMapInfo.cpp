/*
 * Loads a TMX map into a plain value, with no scene nodes made. TMXMapInfo::read drives the work:
 * it parses the XML, checks the map element, then fills the tilesets and after them the layers.
 * The helpers share one convention: they return false or null at the first problem and put the
 * reason in the caller's error string, which read logs once together with the map's name. Cell
 * data goes through TileDataDecoder, while tileset pictures are loaded through the texture cache
 * during reading.
 */
#include "engine/tiled/TMXMapInfo.h"

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/tiled/TileDataDecoder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Larger maps are surely broken files; refusing them keeps memory use sane.
constexpr long long MAX_TILES = 4 * 1024 * 1024;

/// Reading stops at the first problem; the message says what it was.
struct ReadError {
    std::string message;
};

// Returns null with `error` filled both for a missing file and for bad XML. In the second case the
// document is already null, so it simply falls through to the return.
std::unique_ptr<XmlDocument> parseXml(const std::string& file, std::string& error) {
    std::optional<std::string> content = FileUtils::instance().getStringFromFile(file);
    if (!content) {
        error = "no file " + file;
        return nullptr;
    }
    std::string parseError;
    std::unique_ptr<XmlDocument> document = XmlDocument::parse(*content, parseError);
    if (!document) {
        error = file + " is not valid XML (" + parseError + ")";
    }
    return document;
}

/// "name" of a tileset, for messages.
std::string tilesetLabel(const TMXTileset& tileset) {
    return "tileset \"" + tileset.name + "\"";
}

/// Reads the tileset element `node` (from the TMX or a TSX); pictures are relative to `folder`.
/// Every size is checked before it is used in arithmetic, so a broken file is refused instead of
/// overflowing.
bool readTileset(XmlElement node, uint32_t firstGid, const std::string& folder, TMXTileset& tileset,
                 std::string& error) {
    tileset.firstGid = firstGid;
    tileset.name = node.attributeText("name");
    tileset.tileSize = {node.attributeFloat("tilewidth"), node.attributeFloat("tileheight")};
    tileset.spacing = node.attributeFloat("spacing");
    tileset.margin = node.attributeFloat("margin");
    // The lower bound of 1 also keeps the divisors of the column and row counts below above zero.
    if (!isWithin(tileset.tileSize.width, 1, MAX_FILE_LENGTH) ||
        !isWithin(tileset.tileSize.height, 1, MAX_FILE_LENGTH)) {
        error = tilesetLabel(tileset) + " needs a tile size of 1 to " + std::to_string(int(MAX_FILE_LENGTH)) +
                " pixels";
        return false;
    }
    if (!isWithin(tileset.spacing, 0, MAX_FILE_LENGTH) || !isWithin(tileset.margin, 0, MAX_FILE_LENGTH)) {
        error = tilesetLabel(tileset) + " has a bad spacing or margin";
        return false;
    }
    XmlElement image = node.firstChild("image");
    std::string source = image.attributeText("source");
    if (source.empty()) {
        error = tilesetLabel(tileset) + " has no single picture (collections of pictures are not supported)";
        return false;
    }
    // `folder` belongs to the file that holds the tileset element, so a picture named in a TSX is
    // looked up beside that TSX and not beside the map.
    tileset.texture = TextureCache::instance().addImage(folder + source);
    if (!tileset.texture) {
        error = tilesetLabel(tileset) + ": cannot read its picture " + folder + source;
        return false;
    }
    // A size stated in the file wins; the loaded texture's own size only fills in for a missing
    // attribute.
    float imageWidth = image.attributeFloat("width", tileset.texture->getContentSize().width);
    float imageHeight = image.attributeFloat("height", tileset.texture->getContentSize().height);
    if (!isWithin(imageWidth, 1, MAX_FILE_LENGTH) || !isWithin(imageHeight, 1, MAX_FILE_LENGTH)) {
        error = tilesetLabel(tileset) + ": its picture is not 1 to " + std::to_string(int(MAX_FILE_LENGTH)) +
                " pixels a side";
        return false;
    }
    // With the sizes above, at most 32768 tiles fit a side, so the products below fit an int.
    int fittingColumns = std::max(0, static_cast<int>((imageWidth - 2 * tileset.margin + tileset.spacing) /
                                                      (tileset.tileSize.width + tileset.spacing)));
    int fittingRows = std::max(0, static_cast<int>((imageHeight - 2 * tileset.margin + tileset.spacing) /
                                                   (tileset.tileSize.height + tileset.spacing)));
    // Both attributes are optional and default to what fits. When nothing fits, the default of 0
    // columns is refused by the next check.
    tileset.columns = node.attributeInt("columns", fittingColumns);
    tileset.tileCount = node.attributeInt("tilecount", fittingColumns * fittingRows);
    if (tileset.columns <= 0 || tileset.columns > fittingColumns) {
        error = tilesetLabel(tileset) + ": its picture holds no whole tile or fewer columns than it says";
        return false;
    }
    // Zero tiles passes; only a negative count or one beyond the picture's capacity is refused.
    if (tileset.tileCount < 0 || tileset.tileCount > fittingColumns * fittingRows) {
        error = tilesetLabel(tileset) + ": its picture holds fewer tiles than it says";
        return false;
    }
    return true;
}

bool readTilesets(XmlElement map, const std::string& tmxFile, std::vector<TMXTileset>& tilesets,
                  std::string& error) {
    std::string folder = FileUtils::directoryOf(tmxFile);
    for (XmlElement node = map.firstChild("tileset"); node; node = node.nextSibling("tileset")) {
        // The first gid is taken from the map's own element even when the tileset is external,
        // because it depends on the map that uses the set.
        uint32_t firstGid = node.attributeUnsigned("firstgid");
        // Id 0 marks an empty cell in TMX, so no tileset can start there.
        if (firstGid == 0) {
            error = "a tileset has no firstgid";
            return false;
        }
        TMXTileset tileset;
        std::string source = node.attributeText("source");
        if (source.empty()) {
            if (!readTileset(node, firstGid, folder, tileset, error)) {
                return false;
            }
        } else {
            // The strings are simply joined, so the folder has to end with its separator already.
            // The TSX path found here then supplies the folder for the tileset's picture.
            std::string tsxFile = folder + source;
            std::unique_ptr<XmlDocument> tsx = parseXml(tsxFile, error);
            if (!tsx) {
                return false;
            }
            XmlElement root = tsx->root("tileset");
            if (!root) {
                error = tsxFile + " is not a tileset";
                return false;
            }
            if (!readTileset(root, firstGid, FileUtils::directoryOf(tsxFile), tileset, error)) {
                return false;
            }
        }
        tilesets.push_back(std::move(tileset));
    }
    // The order in the file is not relied on. With ascending first gids, the owner of an id is the
    // last tileset that starts at or below it: with sets starting at 1 and 101, id 150 belongs to
    // the second, as its tile 49 counted from 0.
    std::sort(tilesets.begin(), tilesets.end(),
              [](const TMXTileset& a, const TMXTileset& b) { return a.firstGid < b.firstGid; });
    return true;
}

bool readLayer(XmlElement node, TMXMapInfo::Layer& layer, std::string& error) {
    layer.name = node.attributeText("name");
    layer.width = node.attributeInt("width");
    layer.height = node.attributeInt("height");
    layer.visible = node.attributeInt("visible", 1) != 0;
    float opacity = node.attributeFloat("opacity", 1);
    // NaN needs its own test because clamp's comparisons are all false for it and would let it
    // through.
    layer.opacity = std::isnan(opacity) ? 1 : std::clamp(opacity, 0.0f, 1.0f);
    layer.offset = {node.attributeFloat("offsetx"), node.attributeFloat("offsety")};
    // Widened before multiplying, since a broken file could give 100000 × 100000, which overflows
    // an int. The signs are tested separately below because two negative sides give a positive
    // product.
    long long tiles = static_cast<long long>(layer.width) * layer.height;
    if (layer.width <= 0 || layer.height <= 0 || tiles > MAX_TILES) {
        error = "layer \"" + layer.name + "\" has a bad size";
        return false;
    }
    if (!isWithin(layer.offset.x, -MAX_FILE_LENGTH, MAX_FILE_LENGTH) ||
        !isWithin(layer.offset.y, -MAX_FILE_LENGTH, MAX_FILE_LENGTH)) {
        error = "layer \"" + layer.name + "\" has a bad offset";
        return false;
    }
    XmlElement data = node.firstChild("data");
    if (!data) {
        error = "layer \"" + layer.name + "\" has no data";
        return false;
    }
    // The infinite flag on the map element is refused in read; this test looks at the layer's data
    // itself, whatever that flag says.
    if (data.firstChild("chunk")) {
        error = "layer \"" + layer.name + "\" is infinite (chunked), which is not supported";
        return false;
    }
    std::string encoding = data.attributeText("encoding");
    if (encoding.empty()) {
        // The oldest form: one <tile gid="…"/> element per cell.
        for (XmlElement tile = data.firstChild("tile"); tile; tile = tile.nextSibling("tile")) {
            // Every tile element adds an entry, whatever its gid, so that position in the list
            // keeps matching position in the layer.
            layer.gids.push_back(tile.attributeUnsigned("gid"));
        }
        if (layer.gids.size() != static_cast<size_t>(tiles)) {
            error = "layer \"" + layer.name + "\" holds " + std::to_string(layer.gids.size()) +
                    " tiles instead of " + std::to_string(tiles);
            return false;
        }
        return true;
    }
    std::string decodeError;
    // `tiles` is between 1 and MAX_TILES by now, so the cast loses nothing and the decoder's byte
    // count of four per tile stays at 16 MiB or less.
    std::optional<std::vector<uint32_t>> gids = TileDataDecoder::decode(
        data.text(), encoding, data.attributeText("compression"), static_cast<size_t>(tiles), decodeError);
    if (!gids) {
        error = "layer \"" + layer.name + "\": " + decodeError;
        return false;
    }
    layer.gids = std::move(*gids);
    return true;
}

/// Tile layers of `parent` in file order, descending into groups.
bool readLayers(XmlElement parent, std::vector<TMXMapInfo::Layer>& layers, std::string& error) {
    // Elements other than layers and groups are skipped without an error. A group appends to the
    // same vector at the point where it stands, so layer A, a group holding B, then layer C gives
    // A, B, C.
    for (XmlElement node = parent.firstChild(); node; node = node.nextSibling()) {
        std::string_view name = node.name();
        if (name == "layer") {
            TMXMapInfo::Layer layer;
            if (!readLayer(node, layer, error)) {
                return false;
            }
            layers.push_back(std::move(layer));
        } else if (name == "group" && !readLayers(node, layers, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<TMXMapInfo> TMXMapInfo::read(const std::string& tmxFile) {
    std::string error;
    std::unique_ptr<XmlDocument> document = parseXml(tmxFile, error);
    // Each failure after this point returns through here, which keeps it to one log line per
    // failed load.
    auto fail = [&](const std::string& why) {
        log::error("tiled", "cannot load the map %s: %s", tmxFile.c_str(), why.c_str());
        return std::nullopt;
    };
    if (!document) {
        return fail(error);
    }
    XmlElement map = document->root("map");
    if (!map) {
        return fail("it is not a TMX map (no <map> element)");
    }
    std::string orientation = map.attributeText("orientation", "orthogonal");
    if (orientation != "orthogonal") {
        return fail("orientation \"" + orientation + "\" is not supported (only orthogonal)");
    }
    if (map.attributeInt("infinite") != 0) {
        return fail("infinite maps are not supported");
    }
    TMXMapInfo info;
    info.mapSize = {map.attributeFloat("width"), map.attributeFloat("height")};
    info.tileSize = {map.attributeFloat("tilewidth"), map.attributeFloat("tileheight")};
    // The product is taken in double: each side alone may reach MAX_TILES, and their product would
    // then be too large for an int.
    if (!isWithin(info.mapSize.width, 1, MAX_TILES) || !isWithin(info.mapSize.height, 1, MAX_TILES) ||
        static_cast<double>(info.mapSize.width) * info.mapSize.height > MAX_TILES ||
        !isWithin(info.tileSize.width, 1, MAX_FILE_LENGTH) ||
        !isWithin(info.tileSize.height, 1, MAX_FILE_LENGTH)) {
        return fail("the map has no valid width, height, tilewidth and tileheight");
    }
    // The || stops at the first failure, so `error` keeps that reason and no layer is decoded once
    // a tileset has failed.
    if (!readTilesets(map, tmxFile, info.tilesets, error) || !readLayers(map, info.layers, error)) {
        return fail(error);
    }
    return info;
}

} // namespace engine
