/*
 * Walks a node tree depth first and turns each node into a JSON object nested in its parent's
 * "children" array. The accumulated transform is handed down the recursion, so no node has to
 * climb back to the root to find its world box.
 */
#include "engine/debug/NodeTreeJson.h"

#include "engine/debug/TextSource.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

nlohmann::json describe(Node& node, const AffineTransform& parentToWorld) {
    AffineTransform nodeToWorld = parentToWorld.after(node.getNodeToParentTransform());
    Size size = node.getContentSize();
    Rect box = nodeToWorld.applyToRect({0, 0, size.width, size.height});

    // Stays JSON null unless the node is a sprite whose frame has a name.
    nlohmann::json frame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        std::string name = sprite->getSpriteFrameName();
        if (!name.empty()) {
            frame = name;
        }
    }
    nlohmann::json text = nullptr;
    if (auto* source = dynamic_cast<TextSource*>(&node)) {
        text = source->getString();
    }
    nlohmann::json children = nlohmann::json::array();
    for (Node* child : node.getChildren()) {
        // The child gets this node's world transform as its parent's and appends its own local
        // one.
        children.push_back(describe(*child, nodeToWorld));
    }
    return {
        {"class", node.getClassName()},
        {"tag", node.getTag()},
        {"x", node.getPositionX()},
        {"y", node.getPositionY()},
        {"z", node.getLocalZOrder()},
        {"visible", node.isVisible()},
        {"opacity", node.getOpacity()},
        {"box", {box.origin.x, box.origin.y, box.size.width, box.size.height}},
        {"frame", std::move(frame)},
        {"text", std::move(text)},
        {"children", std::move(children)},
    };
}

} // namespace

// Only the parents' transform is passed on, because describe applies the node's own; passing the
// node's world transform would apply it twice. A subtree therefore reports the same boxes as a
// dump of the whole scene.
nlohmann::json NodeTreeJson::toJson(Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    // The box is in world space, so the walk starts from the node's parents' transform.
    AffineTransform parentToWorld =
        node->getParent() ? node->getParent()->getNodeToWorldTransform() : AffineTransform::identity();
    return describe(*node, parentToWorld);
}

} // namespace engine
