#pragma once

#include "engine/scene/Scene.h"

#include <string>

namespace engine {
class Label;
class SystemLabel;
} // namespace engine

/// One row of the home screen's ranking board, laid out by "image/RankingCell_1.json": rank and
/// score in bitmap fonts, and the player's name in a system font (names may hold any letters).
class PartsHomeRankingCellLayer : public engine::Layer {
public:
    /// nullptr when the layout cannot be read (logged).
    static PartsHomeRankingCellLayer* create();

    bool init() override;

    virtual engine::Label* getLabelNum() const { return labelNum; }
    virtual void setLabelNum(engine::Label* label) { labelNum = label; }
    virtual engine::SystemLabel* getLabelName() const { return labelName; }
    virtual void setLabelName(engine::SystemLabel* label) { labelName = label; }
    virtual engine::Label* getLabelScore() const { return labelScore; }
    virtual void setLabelScore(engine::Label* label) { labelScore = label; }

    /// Shows the rank as a plain decimal number.
    void setNum(int rank);
    void setName(const std::string& name);
    /// Shows the score with thousands separators.
    void setScore(int score);

private:
    /// Cuts the name short where it would run into the score.
    void fitNameBesideScore();

    engine::Label* labelNum = nullptr;
    engine::SystemLabel* labelName = nullptr;
    engine::Label* labelScore = nullptr;
};
