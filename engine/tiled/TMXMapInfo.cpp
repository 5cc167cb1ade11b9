#include "engine/tiled/TMXMapInfo.h"

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/tiled/TileDataDecoder.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

namespace engine {
namespace {

/// Larger maps are surely broken files; refusing them keeps memory use sane.
constexpr long long MAX_TILES = 4 * 1024 * 1024;

/// Reading stops at the first problem; the message says what it was.
struct ReadError {
    std::string message;
};

std::optional<pugi::xml_document> parseXml(const std::string& file, std::string& error) {
    std::optional<std::string> content = FileUtils::instance().getStringFromFile(file);
    if (!content) {
        error = "no file " + file;
        return std::nullopt;
    }
    std::optional<pugi::xml_document> document(std::in_place);
    pugi::xml_parse_result result = document->load_buffer(content->data(), content->size());
    if (!result) {
        error = file + " is not valid XML (" + result.description() + " at byte " +
                std::to_string(result.offset) + ")";
        return std::nullopt;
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
bool readTileset(const pugi::xml_node& node, uint32_t firstGid, const std::string& folder,
                 TMXTileset& tileset, std::string& error) {
    tileset.firstGid = firstGid;
    tileset.name = node.attribute("name").as_string();
    tileset.tileSize = {node.attribute("tilewidth").as_float(), node.attribute("tileheight").as_float()};
    tileset.spacing = node.attribute("spacing").as_float();
    tileset.margin = node.attribute("margin").as_float();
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
    pugi::xml_node image = node.child("image");
    std::string source = image.attribute("source").as_string();
    if (source.empty()) {
        error = tilesetLabel(tileset) + " has no single picture (collections of pictures are not supported)";
        return false;
    }
    tileset.texture = TextureCache::instance().addImage(folder + source);
    if (!tileset.texture) {
        error = tilesetLabel(tileset) + ": cannot read its picture " + folder + source;
        return false;
    }
    float imageWidth =
        image.attribute("width").as_float(static_cast<float>(tileset.texture->getPixelsWide()));
    float imageHeight =
        image.attribute("height").as_float(static_cast<float>(tileset.texture->getPixelsHigh()));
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
    tileset.columns = node.attribute("columns").as_int(fittingColumns);
    tileset.tileCount = node.attribute("tilecount").as_int(fittingColumns * fittingRows);
    if (tileset.columns <= 0 || tileset.columns > fittingColumns) {
        error = tilesetLabel(tileset) + ": its picture holds no whole tile or fewer columns than it says";
        return false;
    }
    if (tileset.tileCount < 0 || tileset.tileCount > fittingColumns * fittingRows) {
        error = tilesetLabel(tileset) + ": its picture holds fewer tiles than it says";
        return false;
    }
    return true;
}

bool readTilesets(const pugi::xml_node& map, const std::string& tmxFile, std::vector<TMXTileset>& tilesets,
                  std::string& error) {
    std::string folder = FileUtils::directoryOf(tmxFile);
    for (pugi::xml_node node : map.children("tileset")) {
        uint32_t firstGid = node.attribute("firstgid").as_uint(0);
        if (firstGid == 0) {
            error = "a tileset has no firstgid";
            return false;
        }
        TMXTileset tileset;
        std::string source = node.attribute("source").as_string();
        if (source.empty()) {
            if (!readTileset(node, firstGid, folder, tileset, error)) {
                return false;
            }
        } else {
            std::string tsxFile = folder + source;
            std::optional<pugi::xml_document> tsx = parseXml(tsxFile, error);
            if (!tsx) {
                return false;
            }
            pugi::xml_node root = tsx->child("tileset");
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
    std::sort(tilesets.begin(), tilesets.end(),
              [](const TMXTileset& a, const TMXTileset& b) { return a.firstGid < b.firstGid; });
    return true;
}

bool readLayer(const pugi::xml_node& node, TMXMapInfo::Layer& layer, std::string& error) {
    layer.name = node.attribute("name").as_string();
    layer.width = node.attribute("width").as_int();
    layer.height = node.attribute("height").as_int();
    layer.visible = node.attribute("visible").as_int(1) != 0;
    float opacity = node.attribute("opacity").as_float(1);
    layer.opacity = std::isnan(opacity) ? 1 : std::clamp(opacity, 0.0f, 1.0f);
    layer.offset = {node.attribute("offsetx").as_float(), node.attribute("offsety").as_float()};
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
    pugi::xml_node data = node.child("data");
    if (!data) {
        error = "layer \"" + layer.name + "\" has no data";
        return false;
    }
    if (data.child("chunk")) {
        error = "layer \"" + layer.name + "\" is infinite (chunked), which is not supported";
        return false;
    }
    std::string encoding = data.attribute("encoding").as_string();
    if (encoding.empty()) {
        // The oldest form: one <tile gid="…"/> element per cell.
        for (pugi::xml_node tile : data.children("tile")) {
            layer.gids.push_back(tile.attribute("gid").as_uint(0));
        }
        if (layer.gids.size() != static_cast<size_t>(tiles)) {
            error = "layer \"" + layer.name + "\" holds " + std::to_string(layer.gids.size()) +
                    " tiles instead of " + std::to_string(tiles);
            return false;
        }
        return true;
    }
    std::string decodeError;
    std::optional<std::vector<uint32_t>> gids =
        TileDataDecoder::decode(data.child_value(), encoding, data.attribute("compression").as_string(),
                                static_cast<size_t>(tiles), decodeError);
    if (!gids) {
        error = "layer \"" + layer.name + "\": " + decodeError;
        return false;
    }
    layer.gids = std::move(*gids);
    return true;
}

/// Tile layers of `parent` in file order, descending into groups.
bool readLayers(const pugi::xml_node& parent, std::vector<TMXMapInfo::Layer>& layers, std::string& error) {
    for (pugi::xml_node node : parent.children()) {
        std::string name = node.name();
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
    std::optional<pugi::xml_document> document = parseXml(tmxFile, error);
    auto fail = [&](const std::string& why) {
        log::error("tiled", "cannot load the map %s: %s", tmxFile.c_str(), why.c_str());
        return std::nullopt;
    };
    if (!document) {
        return fail(error);
    }
    pugi::xml_node map = document->child("map");
    if (!map) {
        return fail("it is not a TMX map (no <map> element)");
    }
    std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") {
        return fail("orientation \"" + orientation + "\" is not supported (only orthogonal)");
    }
    if (map.attribute("infinite").as_int(0) != 0) {
        return fail("infinite maps are not supported");
    }
    TMXMapInfo info;
    info.mapSize = {map.attribute("width").as_float(), map.attribute("height").as_float()};
    info.tileSize = {map.attribute("tilewidth").as_float(), map.attribute("tileheight").as_float()};
    if (!isWithin(info.mapSize.width, 1, MAX_TILES) || !isWithin(info.mapSize.height, 1, MAX_TILES) ||
        static_cast<double>(info.mapSize.width) * info.mapSize.height > MAX_TILES ||
        !isWithin(info.tileSize.width, 1, MAX_FILE_LENGTH) ||
        !isWithin(info.tileSize.height, 1, MAX_FILE_LENGTH)) {
        return fail("the map has no valid width, height, tilewidth and tileheight");
    }
    if (!readTilesets(map, tmxFile, info.tilesets, error) || !readLayers(map, info.layers, error)) {
        return fail(error);
    }
    return info;
}

} // namespace engine
