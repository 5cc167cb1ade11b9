/*
 * Builds one row of the ranking board: rank number, player name and score. The number and score
 * use labels from the layout file, while the name gets its own system-font label placed where the
 * layout's placeholder stands. Name and score share the row's width, so setting either one
 * recomputes how wide the name may be.
 */
#include "game/screens/PartsHomeRankingCellLayer.h"

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/text/Translations.h"
#include "engine/ui/LayoutLoader.h"
#include "game/store/Utility.h"

#include <algorithm>

namespace {

constexpr const char* LAYOUT_FILE = "image/RankingCell_1.json";
constexpr const char* NAME_FONT = "HiraKakuProN-W6";
constexpr float NAME_FONT_SIZE = 20;
/// Points kept clear between the end of a name and the start of the score.
constexpr float NAME_SCORE_GAP = 10;
/// Shown until setName replaces it.
constexpr const char* ANONYMOUS = "名無しさん";

constexpr int TAG_NUM = 2;
constexpr int TAG_NAME_PLACEHOLDER = 3;
constexpr int TAG_SCORE = 4;

constexpr engine::Color4B WHITE{255, 255, 255, 255};

engine::Label* findLabel(engine::Node* root, int tag) {
    // The cast yields null both for a missing child and for one that is not a label; the setters
    // then skip that text, and the row still works.
    auto* label = dynamic_cast<engine::Label*>(root->getChildByTag(tag));
    if (label == nullptr) {
        engine::log::warn("ranking", "%s has no text with tag %d", LAYOUT_FILE, tag);
    }
    return label;
}

} // namespace

PartsHomeRankingCellLayer* PartsHomeRankingCellLayer::create() {
    auto* cell = new PartsHomeRankingCellLayer();
    return engine::autoreleaseOrDelete(cell, cell->init());
}

bool PartsHomeRankingCellLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Node* root = engine::LayoutLoader::load(LAYOUT_FILE);
    if (root == nullptr) {
        engine::log::error("ranking", "cannot build a ranking row: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    addChild(root);
    labelNum = findLabel(root, TAG_NUM);
    labelScore = findLabel(root, TAG_SCORE);

    labelName = engine::SystemLabel::create(engine::tr(ANONYMOUS), NAME_FONT, NAME_FONT_SIZE, {},
                                            engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (engine::Node* placeholder = root->getChildByTag(TAG_NAME_PLACEHOLDER)) {
        placeholder->setVisible(false);
        // The placeholder sits in root but labelName is added to the layer, so the copied position
        // fits only while root stays unmoved and unscaled.
        labelName->setPosition(placeholder->getPosition());
        labelName->setAnchorPoint(placeholder->getAnchorPoint());
    } else {
        engine::log::warn("ranking", "%s has no name placeholder (tag %d)", LAYOUT_FILE,
                          TAG_NAME_PLACEHOLDER);
    }
    labelName->setTextColor(WHITE);
    labelName->enableOutline(WHITE, 1);
    addChild(labelName);
    return true;
}

void PartsHomeRankingCellLayer::setNum(int rank) {
    if (labelNum != nullptr) {
        labelNum->setString(std::to_string(rank));
    }
}

void PartsHomeRankingCellLayer::setName(const std::string& name) {
    if (labelName != nullptr) {
        labelName->setString(name);
    }
    fitNameBesideScore();
}

void PartsHomeRankingCellLayer::setScore(int score) {
    if (labelScore != nullptr) {
        labelScore->setString(Utility::putComma(score));
    }
    // A new score can shift the label's left edge, so the name is fitted again; setName and
    // setScore may therefore come in either order.
    fitNameBesideScore();
}

void PartsHomeRankingCellLayer::fitNameBesideScore() {
    if (labelName == nullptr || labelScore == nullptr) {
        return;
    }
    float scoreStart = labelScore->getBoundingBox().getMinX();
    // With the name at x 100 and the score starting at 300, the name gets 300 - 10 - 100 = 190.
    // The floor of 1 keeps the width positive when a long score reaches the name's start. Position
    // x counts as the name's left edge, which assumes a horizontal anchor of 0.
    labelName->setMaxLineWidth(std::max(scoreStart - NAME_SCORE_GAP - labelName->getPositionX(), 1.0f));
}
