#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace zerbtest {

/// A node the player sees: its box on the screen, in design points, and a name for messages
/// ("SceneHome > Node > Button#30").
struct ShownNode {
    engine::Node* node = nullptr;
    engine::Rect box;
    std::string name;
};

/// True for a node drawn beyond the screen's edges on purpose (a background, the scrolling arena);
/// it is left out with everything under it.
using IsScenery = std::function<bool(const engine::Node&)>;

/// Every node under `root` that shows something or takes a tap: visible up to `root`, not fully
/// transparent, with a size, and not a plain container (nodes, layers and colour layers, which
/// only group or dim). A scroll view stands for its content, which it clips; scenery is skipped.
std::vector<ShownNode> shownNodes(engine::Node* root, const IsScenery& isScenery = {});

/// The part of the design area the screen shows, in design points.
engine::Rect visibleArea();

/// The nodes whose box leaves `area` by more than `tolerance` points on any side.
std::vector<ShownNode> nodesOutside(const std::vector<ShownNode>& nodes, const engine::Rect& area,
                                    float tolerance = 0.5f);

/// A text the player reads (a bitmap-font or a system-font label) and the picture it is drawn on.
struct ShownText {
    ShownNode text;
    /// How high its letters stand on the screen, in design points: the line height of a bitmap
    /// font, the size of a system font.
    float points = 0;
    /// The smallest picture drawn before the text that holds the text's centre: the panel, card,
    /// row or button it is written on; no node when it lies on the scenery.
    ShownNode panel;
};

/// Every text under `root` with its panel, also on the part of a scrolling list that shows (a text
/// that its scroll view cuts is left out: the player scrolls to read it).
std::vector<ShownText> shownTexts(engine::Node* root, const IsScenery& isScenery = {});

/// One line for each text whose letters are lower than `minimumPoints`, that leaves its panel
/// (shrunk by `margin` points on every side), or that overlaps another text on the same panel.
std::vector<std::string> textFaults(const std::vector<ShownText>& texts, float minimumPoints, float margin);

/// One line per node: its name and box, for failure messages.
std::string describe(const std::vector<ShownNode>& nodes);

} // namespace zerbtest
