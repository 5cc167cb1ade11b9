/*
 * Turns the XML elements of a property list into a tree of Values. readFile fetches the text and
 * hands it to parse, which builds an XmlDocument and converts the first element under the plist
 * root; readMap and readVector add a check of the root's type. Conversion recurses between
 * readElement and the two container readers, and it copies texts into the Values, so the document
 * can go when parse returns.
 */
#include "engine/data/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The root value has depth 0 and each container adds one, so values down to depth 64 are read and
// deeper ones become null. This bounds the recursion below.
constexpr int MAX_DEPTH = 64;

Value readElement(XmlElement element, int depth);

// Expects keys and values in turn. A key followed by another key is dropped, a value without a key
// before it is skipped, and for a repeated key the last value stays.
ValueMap readDictionary(XmlElement element, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (XmlElement child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.name() == "key") {
            key = child.text();
            haveKey = true;
        } else if (haveKey) {
            map[key] = readElement(child, depth + 1);
            // Using up the key keeps a second value in a row from overwriting the first.
            haveKey = false;
        }
    }
    return map;
}

ValueVector readArray(XmlElement element, int depth) {
    ValueVector vector;
    for (XmlElement child = element.firstChild(); child; child = child.nextSibling()) {
        vector.push_back(readElement(child, depth + 1));
    }
    return vector;
}

Value readElement(XmlElement element, int depth) {
    if (depth > MAX_DEPTH) {
        return {};
    }
    std::string_view name = element.name();
    if (name == "dict") {
        return readDictionary(element, depth);
    }
    if (name == "array") {
        return readArray(element, depth);
    }
    if (name == "string") {
        return std::string(element.text());
    }
    // Numbers follow the same reading rules as texts converted by Value.
    if (name == "integer") {
        // Going through a text Value means "12abc" gives 12 and an empty element 0, with no error
        // raised.
        return Value(std::string(element.text())).asLongLong();
    }
    if (name == "real") {
        return Value(std::string(element.text())).asDouble();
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
    std::string error;
    std::unique_ptr<XmlDocument> document = XmlDocument::parse(text, error);
    if (!document) {
        log::error("plist", "cannot parse %s: %s", nameForLog.c_str(), error.c_str());
        return {};
    }
    // With a different root element, root gives none, and firstChild of none is none again, so the
    // one test below covers both a foreign document and an empty plist.
    XmlElement first = document->root("plist").firstChild();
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
    // A null root means that readFile or parse has already logged the reason, so only a wrong type
    // is reported here.
    if (!root.isNull() && root.getType() != Value::Type::Map) {
        log::error("plist", "%s does not hold a dictionary", file.c_str());
    }
    // For a wrong type or a null root asValueMap refers to a shared empty map. The return copies
    // it, as `root` ends with this function.
    return root.asValueMap();
}

ValueVector PlistReader::readVector(const std::string& file) {
    Value root = readFile(file);
    if (!root.isNull() && root.getType() != Value::Type::Vector) {
        log::error("plist", "%s does not hold an array", file.c_str());
    }
    return root.asValueVector();
}

} // namespace engine
