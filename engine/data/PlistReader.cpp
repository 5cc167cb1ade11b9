/*
 * Turns an XML property list into a tree of Value objects. readFile() loads the text, parse()
 * picks the first element inside the plist root, and readElement() converts it, re-entered through
 * readDictionary() and readArray() for nested containers. A file that cannot be read or parsed is
 * logged and gives a default Value.
 */
#include "engine/data/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// Bounds the recursion. The top element has depth 0, so 65 levels are read and an element below
// them becomes a default Value.
constexpr int MAX_DEPTH = 64;

Value readElement(const pugi::xml_node& element, int depth);

ValueMap readDictionary(const pugi::xml_node& element, int depth) {
    ValueMap map;
    std::string key;
    // A separate flag is needed because an empty key is still a key and its text could not be told
    // from having none.
    bool haveKey = false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // A key waits for the next element that is not a key. Of two keys in a row the second
        // wins, so key a, key b, integer 1 yields just b = 1; a value without a key is skipped,
        // and a repeated key overwrites the earlier value.
        if (std::string(child.name()) == "key") {
            key = child.text().get();
            haveKey = true;
        } else if (haveKey) {
            map[key] = readElement(child, depth + 1);
            haveKey = false;
        }
    }
    return map;
}

ValueVector readArray(const pugi::xml_node& element, int depth) {
    ValueVector vector;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            // Unknown or too deeply nested elements still take a slot, so the positions of those
            // after them do not shift.
            vector.push_back(readElement(child, depth + 1));
        }
    }
    return vector;
}

Value readElement(const pugi::xml_node& element, int depth) {
    if (depth > MAX_DEPTH) {
        return {};
    }
    std::string name = element.name();
    if (name == "dict") {
        return readDictionary(element, depth);
    }
    if (name == "array") {
        return readArray(element, depth);
    }
    if (name == "string") {
        return std::string(element.text().get());
    }
    // Numbers follow the same reading rules as texts converted by Value.
    if (name == "integer") {
        return Value(element.text().get()).asLongLong();
    }
    if (name == "real") {
        return Value(element.text().get()).asDouble();
    }
    if (name == "true") {
        return true;
    }
    if (name == "false") {
        return false;
    }
    // <date>, <data> and unknown elements carry nothing the game reads.
    return std::string();
}

} // namespace

Value PlistReader::parse(const std::string& text, const std::string& nameForLog) {
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps a text made only of spaces, such as <string> </string>.
    pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log::error("plist", "cannot parse %s: %s at offset %td", nameForLog.c_str(), result.description(),
                   result.offset);
        return {};
    }
    pugi::xml_node root = document.child("plist");
    // Without a plist root this handle is empty as well, so a missing root and an empty one end in
    // the same error below.
    pugi::xml_node first = root ? root.first_child() : pugi::xml_node();
    while (first && first.type() != pugi::node_element) {
        first = first.next_sibling();
    }
    if (!first) {
        log::error("plist", "%s is not a property list", nameForLog.c_str());
        return {};
    }
    return readElement(first, 0);
}

Value PlistReader::readFile(const std::string& file) {
    std::optional<std::string> text = FileUtils::instance().getStringFromFile(file);
    if (!text) {
        log::error("plist", "cannot read %s", file.c_str());
        return {};
    }
    return parse(*text, file);
}

ValueMap PlistReader::readMap(const std::string& file) {
    Value root = readFile(file);
    // A null root comes from a failure that has been logged already, so it is not reported twice.
    if (!root.isNull() && root.getType() != Value::Type::Map) {
        log::error("plist", "%s does not hold a dictionary", file.c_str());
    }
    return root.asValueMap();
}

ValueVector PlistReader::readVector(const std::string& file) {
    Value root = readFile(file);
    // As in readMap(), a wrong type is logged but does not stop the call; asValueVector() decides
    // what the caller gets.
    if (!root.isNull() && root.getType() != Value::Type::Vector) {
        log::error("plist", "%s does not hold an array", file.c_str());
    }
    return root.asValueVector();
}

} // namespace engine
