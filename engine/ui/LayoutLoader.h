#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

/// Builds node trees from our JSON layout files (docs/formats.md, "Layouts").
///
/// `sheets` are added to the sprite-frame cache first; then every node object becomes a Node,
/// ImageView, Button, Text or LoadingBar with its tag, position, anchor, size, scale, rotation,
/// visibility, opacity, colour and z-order, and its children in file order; a text's caption is
/// shown in the player's language (`Translations`). Screens find the
/// children with Node::getChildByTag.
class LayoutLoader {
public:
    /// The root node (autoreleased), or nullptr with a log line when the file (resource-relative
    /// or absolute) is missing, is not JSON or has no "root" object. Anything else that is wrong
    /// (a missing frame, file or font, a member of the wrong type, an unknown type) is logged and
    /// the node is still created, without its picture or text.
    static Node* load(const std::string& file);
};

} // namespace engine
