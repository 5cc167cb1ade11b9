#include "ShownNodes.h"

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

#include <sstream>
#include <typeinfo>

namespace zerbtest {
namespace {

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

void collect(engine::Node* node, const std::string& path, const IsScenery& isScenery,
             std::vector<ShownNode>& shown) {
    if (!node->isVisible() || (isScenery && isScenery(*node))) {
        return;
    }
    const std::string name = path.empty() ? nameOf(*node) : path + " > " + nameOf(*node);
    const engine::Size size = node->getContentSize();
    // A transparent node shows nothing itself, but a clear colour layer may hold what does.
    if (!isContainer(*node) && node->getDisplayedOpacity() > 0 && size.width > 0 && size.height > 0) {
        engine::Rect box = node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
        shown.push_back({node, box, name});
    }
    if (dynamic_cast<engine::ScrollView*>(node) != nullptr) {
        return;
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, name, isScenery, shown);
    }
}

} // namespace

std::vector<ShownNode> shownNodes(engine::Node* root, const IsScenery& isScenery) {
    std::vector<ShownNode> shown;
    collect(root, "", isScenery, shown);
    return shown;
}

engine::Rect visibleArea() {
    const engine::Director& director = engine::Director::instance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size size = director.getVisibleSize();
    return {origin.x, origin.y, size.width, size.height};
}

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
