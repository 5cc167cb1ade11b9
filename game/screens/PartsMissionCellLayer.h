#pragma once

#include "engine/scene/Scene.h"

#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

/// One row of the mission list, laid out by "image/MissionCell_1.json": the mission's title, its
/// coin award and a mark shown when the mission is cleared.
class PartsMissionCellLayer : public engine::Layer {
public:
    /// An empty row; nullptr when the layout cannot be read (logged).
    static PartsMissionCellLayer* create();

    bool init() override;

    void setTitle(const std::string& text);
    /// The award text, already formatted.
    void setPrice(const std::string& text);
    /// Shows the cleared mark fully, or hides it (opacity 0).
    void setClear(bool cleared);

private:
    engine::Label* m_titleLabel = nullptr;
    engine::Label* m_priceLabel = nullptr;
    engine::Node* m_clearMark = nullptr;
};
