/*
 * Flattens a scene graph into a list of what is visible, with boxes in world coordinates, and
 * measures those boxes for layout checks. Both public queries run the recursive `collect`; a
 * `Walk` tells it what to leave out and whether to enter scroll views. `shownTexts` then pairs
 * each label with the picture under it, and `textFaults` turns these pairs into messages. The
 * pairing relies on the order of the list, in which a parent comes before its children. Results
 * hold plain node pointers, so they can be used only while the scene's nodes live.
 */
#include "ShownNodes.h"

#include "engine/core/Director.h"
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

#include <sstream>
#include <typeinfo>

namespace zerbtest {
namespace {

// The typeid test matches a plain Node alone, so a label or sprite derived from Node still counts
// as content. The casts also match classes derived from Layer and Scene.
bool isContainer(const engine::Node& node) {
    return typeid(node) == typeid(engine::Node) || dynamic_cast<const engine::Layer*>(&node) != nullptr ||
           dynamic_cast<const engine::Scene*>(&node) != nullptr;
}

std::string nameOf(const engine::Node& node) {
    std::string name = node.getClassName();
    if (node.getTag() != -1) {
        name += "#" + std::to_string(node.getTag());
    }
    return name;
}

/// What `collect` looks for.
struct Walk {
    // A reference, so a Walk must not outlive the function it was built with. The callers build it
    // inside the call to `collect`, which keeps it valid for the whole walk.
    const IsScenery& isScenery;
    /// Into the content of scroll views, keeping only what lies wholly in the view.
    bool intoScrollViews = false;
};

// The tolerance widens `outer` on each side, so that rounding in the transforms does not drop a
// box lying on the edge: with 0.5, a box from -0.4 to 100.5 still fits into 0 to 100.
bool contains(const engine::Rect& outer, const engine::Rect& inner, float tolerance = 0.5f) {
    return inner.getMinX() >= outer.getMinX() - tolerance && inner.getMaxX() <= outer.getMaxX() + tolerance &&
           inner.getMinY() >= outer.getMinY() - tolerance && inner.getMaxY() <= outer.getMaxY() + tolerance;
}

void collect(engine::Node* node, const std::string& path, const Walk& walk, const engine::Rect* clip,
             std::vector<ShownNode>& shown) {
    // Returning here drops the whole subtree. The filter is tested before the call because an
    // empty std::function throws when called.
    if (!node->isVisible() || (walk.isScenery && walk.isScenery(*node))) {
        return;
    }
    const std::string name = path.empty() ? nameOf(*node) : path + " > " + nameOf(*node);
    const engine::Size size = node->getContentSize();
    engine::Rect box = node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    // A transparent node shows nothing itself, but a clear colour layer may hold what does.
    if (!isContainer(*node) && node->getDisplayedOpacity() > 0 && size.width > 0 && size.height > 0 &&
        (clip == nullptr || contains(*clip, box))) {
        // Added before the children are visited, which puts a button ahead of its caption in the
        // list.
        shown.push_back({node, box, name});
    }
    if (dynamic_cast<engine::ScrollView*>(node) != nullptr) {
        if (!walk.intoScrollViews) {
            return;
        }
        // Points to this call's own `box`, which stays alive while the loop below walks the
        // children. The scroll view itself was tested above against the clip it was given, not
        // against its own box.
        clip = &box;
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, name, walk, clip, shown);
    }
}

/// How high the letters of a label stand on the screen, or 0 for a node that is no text.
float letterPoints(const ShownNode& shown) {
    // Scales the font's size by how much the node is stretched on the screen: a label 40 high in
    // its own units and 20 high in its box has scale 0.5, so a line height of 32 counts as 16
    // points.
    const engine::Size size = shown.node->getContentSize();
    const float scale = size.height > 0 ? shown.box.size.height / size.height : 0;
    if (auto* label = dynamic_cast<const engine::Label*>(shown.node)) {
        // Without a font the label counts as no text: `shownTexts` skips it as a text.
        return label->getFont() == nullptr ? 0 : label->getFont()->getLineHeight() * scale;
    }
    if (auto* label = dynamic_cast<const engine::SystemLabel*>(shown.node)) {
        return label->getFontSize() * scale;
    }
    return 0;
}

/// Whether `candidate` may be the picture `text` is written on: the text's parent (a button under
/// its caption) or a node of the text's own group (its grandparent: a card, a row, a pop-up), not a
/// picture of a screen that an overlay covers.
bool mayHoldText(const engine::Node& candidate, const engine::Node& text) {
    const engine::Node* parent = text.getParent();
    if (&candidate == parent) {
        return true;
    }
    // A parent without a parent of its own is itself the group, so the climb below still has a
    // node to look for.
    const engine::Node* group =
        parent != nullptr && parent->getParent() != nullptr ? parent->getParent() : parent;
    // The climb starts above the candidate, so any node below the group qualifies at any depth,
    // but the group node itself does not unless it is the text's parent.
    for (const engine::Node* above = candidate.getParent(); above != nullptr; above = above->getParent()) {
        if (above == group) {
            return true;
        }
    }
    return false;
}

// The comparisons are strict: boxes that only share an edge, such as 0 to 10 and 10 to 20, do not
// overlap.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The margin comes off both sides, hence twice off the size: 100 x 40 at (10, 10) with margin 5
// becomes 90 x 30 at (15, 15).
engine::Rect shrunk(const engine::Rect& box, float margin) {
    return {box.getMinX() + margin, box.getMinY() + margin, box.size.width - 2 * margin,
            box.size.height - 2 * margin};
}

std::string boxText(const engine::Rect& box) {
    std::ostringstream text;
    text << "(" << box.getMinX() << ", " << box.getMinY() << ") - (" << box.getMaxX() << ", " << box.getMaxY()
         << ")";
    return text.str();
}

} // namespace

std::vector<ShownNode> shownNodes(engine::Node* root, const IsScenery& isScenery) {
    std::vector<ShownNode> shown;
    collect(root, "", Walk{isScenery}, nullptr, shown);
    return shown;
}

std::vector<ShownText> shownTexts(engine::Node* root, const IsScenery& isScenery) {
    std::vector<ShownNode> shown;
    collect(root, "", Walk{isScenery, true}, nullptr, shown);
    std::vector<ShownText> texts;
    for (size_t k = 0; k < shown.size(); ++k) {
        float points = letterPoints(shown[k]);
        if (points <= 0) {
            continue;
        }
        ShownText text{shown[k], points, {}};
        // Matching by the centre rather than the whole box lets a text that sticks out of its
        // panel still find it, which `textFaults` needs to report the overhang.
        const engine::Vec2 centre(shown[k].box.getMidX(), shown[k].box.getMidY());
        // Nodes are collected in drawing order: the panel comes before the text.
        for (size_t under = 0; under < k; ++under) {
            const ShownNode& candidate = shown[under];
            // The smallest area wins: a button of 100 x 40 beats the card of 300 x 200 behind it.
            // On equal areas the earlier candidate stays.
            bool smaller =
                text.panel.node == nullptr || candidate.box.size.width * candidate.box.size.height <
                                                  text.panel.box.size.width * text.panel.box.size.height;
            if (letterPoints(candidate) <= 0 && candidate.box.containsPoint(centre) && smaller &&
                mayHoldText(*candidate.node, *shown[k].node)) {
                text.panel = candidate;
            }
        }
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> textFaults(const std::vector<ShownText>& texts, float minimumPoints, float margin) {
    std::vector<std::string> faults;
    for (size_t k = 0; k < texts.size(); ++k) {
        const ShownText& text = texts[k];
        // The cast is dereferenced directly, so a new kind of text in `letterPoints` must also be
        // a TextSource.
        const std::string what = text.text.name + " \"" +
                                 dynamic_cast<const engine::TextSource*>(text.text.node)->getString() +
                                 "\" " + boxText(text.text.box);
        // The slack absorbs float error from the scaling: 11.995 passes a minimum of 12.
        if (text.points < minimumPoints - 0.01f) {
            faults.push_back(what + ": " + std::to_string(text.points) + " points high");
        }
        // Texts without a panel get the height check only; they are not compared with each other.
        if (text.panel.node == nullptr) {
            continue;
        }
        // Tolerance 0, because `margin` already sets how close to the edge a text may come.
        if (!contains(shrunk(text.panel.box, margin), text.text.box, 0)) {
            faults.push_back(what + ": leaves its panel " + text.panel.name + " " + boxText(text.panel.box));
        }
        // Starting after `k` reports each overlapping pair once, under the text drawn first.
        for (size_t other = k + 1; other < texts.size(); ++other) {
            if (texts[other].panel.node == text.panel.node &&
                overlaps(texts[other].text.box, text.text.box)) {
                faults.push_back(what + ": overlaps " + texts[other].text.name + " " +
                                 boxText(texts[other].text.box));
            }
        }
    }
    return faults;
}

engine::Rect visibleArea() {
    const engine::Director& director = engine::Director::instance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size size = director.getVisibleSize();
    return {origin.x, origin.y, size.width, size.height};
}

// Keeps the order of `nodes`. A box that passes the edge by exactly `tolerance` still counts as
// inside, as in `contains`.
std::vector<ShownNode> nodesOutside(const std::vector<ShownNode>& nodes, const engine::Rect& area,
                                    float tolerance) {
    std::vector<ShownNode> outside;
    for (const ShownNode& shown : nodes) {
        if (shown.box.getMinX() < area.getMinX() - tolerance ||
            shown.box.getMaxX() > area.getMaxX() + tolerance ||
            shown.box.getMinY() < area.getMinY() - tolerance ||
            shown.box.getMaxY() > area.getMaxY() + tolerance) {
            outside.push_back(shown);
        }
    }
    return outside;
}

std::string describe(const std::vector<ShownNode>& nodes) {
    std::ostringstream text;
    for (const ShownNode& shown : nodes) {
        text << "  " << shown.name << " at (" << shown.box.getMinX() << ", " << shown.box.getMinY() << ") - ("
             << shown.box.getMaxX() << ", " << shown.box.getMaxY() << ")\n";
    }
    return text.str();
}

} // namespace zerbtest
