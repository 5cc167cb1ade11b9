#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Node;

/// Describes a node tree as JSON for dumps and scripted checks.
class NodeTreeJson {
public:
    /// One object per node, children in drawing order:
    /// {"class": class name without namespace, "tag", "x", "y" (position in the parent), "z" (local
    /// z-order), "visible", "opacity" (the node's own, 0…255), "box": [x, y, w, h] (bounding box in
    /// design-space world coordinates), "frame": the sprite frame's name, or null for other nodes and frames
    /// without a name, "text": the text of a TextSource or null, "children": [...]}. A null node gives JSON
    /// null.
    static nlohmann::json toJson(Node* node);
};

} // namespace engine
