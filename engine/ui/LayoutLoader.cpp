/*
 * Turns a JSON layout file into a tree of nodes. LayoutLoader::load checks the document, feeds its
 * sheets to the sprite-frame cache and hands the root object to build, which calls itself for the
 * children. For each object build makes one NodeReader, lets createOfType choose the class and
 * read the members special to that type, then applies the members common to all types. Sheets must
 * be loaded before any node is built, because pictures are looked up in the cache by frame name.
 * Once the root object is found, bad members are logged and replaced by defaults, so the rest of
 * the tree is still made.
 */
#include "engine/ui/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

/// Deeper trees than this are surely broken files; stopping keeps the stack safe.
constexpr int MAX_DEPTH = 64;

/// Reads the members of one node object, logging members of the wrong type once each.
class NodeReader {
public:
    // Keeps references to both arguments, so they must outlive the reader. The tag is read first
    // because the warnings about other members print it; a tag of the wrong type is itself
    // reported with INVALID_TAG, which m_tag holds until the body assigns it.
    NodeReader(const json& object, const std::string& file) : m_object(object), m_file(file) {
        m_tag = integer("tag", Node::INVALID_TAG);
    }

    int tag() const { return m_tag; }

    bool has(const char* key) const { return m_object.contains(key); }

    float number(const char* key, float fallback) const {
        const json* member = find(key);
        if (member == nullptr) {
            return fallback;
        }
        if (!member->is_number()) {
            wrongType(key, "a number");
            return fallback;
        }
        return member->get<float>();
    }

    int integer(const char* key, int fallback) const {
        const json* member = find(key);
        if (member == nullptr) {
            return fallback;
        }
        if (!member->is_number()) {
            wrongType(key, "an integer");
            return fallback;
        }
        // Goes through double so that the clamp happens before the cast, since casting a value
        // outside the range of int is undefined. Fractions are cut towards zero: 2.7 gives 2, -2.7
        // gives -2, and 1e12 gives 2147483647.
        double value = member->get<double>();
        return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
    }

    bool boolean(const char* key, bool fallback) const {
        const json* member = find(key);
        if (member == nullptr) {
            return fallback;
        }
        if (!member->is_boolean()) {
            wrongType(key, "true or false");
            return fallback;
        }
        return member->get<bool>();
    }

    std::string text(const char* key, const std::string& fallback = "") const {
        const json* member = find(key);
        if (member == nullptr) {
            return fallback;
        }
        if (!member->is_string()) {
            wrongType(key, "a text");
            return fallback;
        }
        return member->get<std::string>();
    }

    /// A [first, second] pair of numbers.
    Vec2 pair(const char* key, Vec2 fallback) const {
        const json* member = find(key);
        if (member == nullptr) {
            return fallback;
        }
        // The order matters: the size is checked before the elements are indexed, and the size is
        // asked only of an array.
        if (!member->is_array() || member->size() != 2 || !(*member)[0].is_number() ||
            !(*member)[1].is_number()) {
            wrongType(key, "a pair of numbers");
            return fallback;
        }
        return {(*member)[0].get<float>(), (*member)[1].get<float>()};
    }

    // Absent or malformed colours become white. Components outside 0 to 255 are not an error: they
    // are clamped and their fractions cut, so [300, -5, 127.9] gives 255, 0, 127.
    Color3B color(const char* key) const {
        const json* member = find(key);
        if (member == nullptr) {
            return Color3B::WHITE;
        }
        if (!member->is_array() || member->size() != 3 ||
            !std::all_of(member->begin(), member->end(), [](const json& c) { return c.is_number(); })) {
            wrongType(key, "three numbers r, g, b");
            return Color3B::WHITE;
        }
        auto component = [&](size_t i) {
            return static_cast<uint8_t>(std::clamp((*member)[i].get<double>(), 0.0, 255.0));
        };
        return {component(0), component(1), component(2)};
    }

    /// Says that a picture, file or font the node names is missing.
    void missing(const char* what, const std::string& name) const {
        log::warn("layout", "%s: node tag %d: %s \"%s\" not found; the node has none", m_file.c_str(), m_tag,
                  what, name.c_str());
    }

private:
    // Returns nullptr only for an absent key, which the callers answer with a silent default. A
    // member that is present but null is found, fails the type check and is logged. The pointer
    // leads into m_object and is valid only while that object is unchanged.
    const json* find(const char* key) const {
        auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    void wrongType(const char* key, const char* expected) const {
        log::warn("layout", "%s: node tag %d: \"%s\" must be %s; using its default", m_file.c_str(), m_tag,
                  key, expected);
    }

    const json& m_object;
    const std::string& m_file;
    int m_tag = Node::INVALID_TAG;
};

/// The frame name when it is in the cache; "" (logged) otherwise.
std::string knownFrame(const NodeReader& reader, const std::string& name) {
    // An empty name passes without a log line, because leaving a picture out is allowed.
    if (name.empty() || SpriteFrameCache::instance().findSpriteFrame(name) != nullptr) {
        return name;
    }
    reader.missing("frame", name);
    return "";
}

/// The picture a sprite or loading bar names with "frame" or "file", if it can be found.
std::pair<std::string, TextureSource> pictureOf(const NodeReader& reader) {
    // "frame" wins whenever it is present: if its frame is unknown, the result is an empty name
    // and "file" is not tried.
    if (reader.has("frame")) {
        return {knownFrame(reader, reader.text("frame")), TextureSource::Frame};
    }
    std::string file = reader.text("file");
    if (!file.empty() && !FileUtils::instance().isFileExist(file)) {
        reader.missing("file", file);
        file.clear();
    }
    return {file, TextureSource::File};
}

TextHAlignment alignmentOf(const NodeReader& reader) {
    std::string align = reader.text("align", "center");
    if (align == "left") {
        return TextHAlignment::Left;
    }
    if (align == "right") {
        return TextHAlignment::Right;
    }
    if (align != "center") {
        log::warn("layout", "node tag %d: unknown alignment \"%s\"; centred", reader.tag(), align.c_str());
    }
    return TextHAlignment::Center;
}

// Reads only what creation of the given type needs; position, anchor, scale and the other common
// members are left to build. It returns a node for every type text, so build uses the result
// without a null check.
Node* createOfType(const std::string& type, const NodeReader& reader, const std::string& file) {
    if (type == "node") {
        Node* node = Node::create();
        Vec2 size = reader.pair("size", {0, 0});
        node->setContentSize({size.x, size.y});
        return node;
    }
    if (type == "sprite" || type == "image") {
        auto [name, source] = pictureOf(reader);
        return ImageView::create(name, source);
    }
    if (type == "button") {
        std::string normal = knownFrame(reader, reader.text("normal"));
        std::string pressed = knownFrame(reader, reader.text("pressed"));
        std::string disabled = knownFrame(reader, reader.text("disabled"));
        Button* button = Button::create(normal, pressed, disabled);
        button->setEnabled(reader.boolean("enabled", true));
        return button;
    }
    if (type == "text") {
        // A font that is not found is only logged here; the text node is created all the same. A
        // negative "width" is raised to 0.
        std::string font = reader.text("font");
        if (!FileUtils::instance().isFileExist(font)) {
            reader.missing("font", font);
        }
        // Captions are written in the game's language and shown in the player's.
        return Text::create(tr(reader.text("text")), font, alignmentOf(reader),
                            std::max(reader.number("width", 0), 0.0f));
    }
    if (type == "loadingbar") {
        auto [name, source] = pictureOf(reader);
        LoadingBar* bar = LoadingBar::create(name, source, reader.number("percent", 100));
        std::string direction = reader.text("direction", "left");
        // Any text other than "right" means left, without a log line.
        bar->setDirection(direction == "right" ? LoadingBar::Direction::Right : LoadingBar::Direction::Left);
        return bar;
    }
    log::warn("layout", "%s: node tag %d: unknown type \"%s\"; made a plain node", file.c_str(), reader.tag(),
              type.c_str());
    return Node::create();
}

Node* build(const json& object, const std::string& file, int depth) {
    NodeReader reader(object, file);
    std::string type = reader.text("type", "node");
    Node* node = createOfType(type, reader, file);
    // The test is on the type text, not on the class created: an object without "type" reads as
    // "node" and gets the lower-left corner, while an unknown type becomes a plain node anchored
    // at its middle.
    Vec2 defaultAnchor = type == "node" ? Vec2{0, 0} : Vec2{0.5f, 0.5f};

    node->setTag(reader.tag());
    node->setName(reader.text("name"));
    node->setPosition(reader.number("x", 0), reader.number("y", 0));
    node->setAnchorPoint(reader.pair("anchor", defaultAnchor));
    // "scale" serves as the default of both axes, so a single axis can override it: scale 2 with
    // scaleX 3 gives 3 across and 2 up.
    float scale = reader.number("scale", 1);
    node->setScaleX(reader.number("scaleX", scale));
    node->setScaleY(reader.number("scaleY", scale));
    node->setRotation(reader.number("rotation", 0));
    node->setVisible(reader.boolean("visible", true));
    // Clamped before the cast, because uint8_t would wrap: 256 would turn into 0 and make the node
    // fully transparent.
    node->setOpacity(static_cast<uint8_t>(std::clamp(reader.integer("opacity", 255), 0, 255)));
    node->setColor(reader.color("color"));
    node->setLocalZOrder(reader.integer("z", 0));

    auto children = object.find("children");
    if (children == object.end()) {
        return node;
    }
    if (!children->is_array()) {
        log::warn("layout", "%s: node tag %d: \"children\" must be an array", file.c_str(), reader.tag());
        return node;
    }
    // The root has depth 0, so nodes at depth 64 are still made and only their children are
    // dropped. The check stands before the loop, so it logs once for each node that is cut off.
    if (depth >= MAX_DEPTH) {
        log::warn("layout", "%s: nodes nested deeper than %d levels are left out", file.c_str(), MAX_DEPTH);
        return node;
    }
    for (const json& child : *children) {
        if (!child.is_object()) {
            log::warn("layout", "%s: node tag %d: a child that is not an object is left out", file.c_str(),
                      reader.tag());
            continue;
        }
        // The child comes back with its own subtree complete. Children are added in array order,
        // and skipped entries leave no gap.
        node->addChild(build(child, file, depth + 1));
    }
    return node;
}

} // namespace

Node* LayoutLoader::load(const std::string& file) {
    std::optional<std::string> content = FileUtils::instance().getStringFromFile(file);
    if (!content) {
        log::error("layout", "no layout file %s", file.c_str());
        return nullptr;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next check catches.
    json document = json::parse(*content, nullptr, false);
    if (document.is_discarded()) {
        log::error("layout", "%s is not valid JSON", file.c_str());
        return nullptr;
    }
    // Evaluated left to right on purpose: contains must come before [], which on a non-const
    // object would insert a null "root" when the key is absent.
    if (!document.is_object() || !document.contains("root") || !document["root"].is_object()) {
        log::error("layout", "%s is not a layout (no \"root\" object)", file.c_str());
        return nullptr;
    }
    if (auto sheets = document.find("sheets"); sheets != document.end()) {
        if (!sheets->is_array()) {
            log::warn("layout", "%s: \"sheets\" must be an array of sheet files", file.c_str());
        } else {
            for (const json& sheet : *sheets) {
                if (sheet.is_string()) {
                    SpriteFrameCache::instance().addSpriteFramesWithFile(sheet.get<std::string>());
                } else {
                    log::warn("layout", "%s: a sheet that is not a text is left out", file.c_str());
                }
            }
        }
    }
    // The readers made during build refer into this document and to the file name; both live until
    // load returns.
    return build(document["root"], file, 0);
}

} // namespace engine
