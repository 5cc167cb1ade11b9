/*
 * Builds a mission row from a layout file and lets its owner fill in the texts and the cleared
 * mark. init looks the three nodes up once by tag and keeps the pointers, which belong to the
 * layout added as a child. A node that is absent is logged there, and its setter then does
 * nothing.
 */
#include "game/screens/PartsMissionCellLayer.h"

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr const char* LAYOUT_FILE = "image/MissionCell_1.json";
constexpr int TAG_TITLE = 2595;
constexpr int TAG_PRICE = 2;
constexpr int TAG_CLEAR_MARK = 3;

engine::Label* findLabel(engine::Node* root, int tag) {
    auto* label = dynamic_cast<engine::Label*>(root->getChildByTag(tag));
    if (label == nullptr) {
        engine::log::warn("missions", "%s has no text with tag %d", LAYOUT_FILE, tag);
    }
    return label;
}

} // namespace

PartsMissionCellLayer* PartsMissionCellLayer::create() {
    auto* cell = new PartsMissionCellLayer();
    return engine::autoreleaseOrDelete(cell, cell->init());
}

bool PartsMissionCellLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Node* root = engine::LayoutLoader::load(LAYOUT_FILE);
    if (root == nullptr) {
        engine::log::error("missions", "cannot build a mission row: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    addChild(root);
    m_titleLabel = findLabel(root, TAG_TITLE);
    m_priceLabel = findLabel(root, TAG_PRICE);
    // Kept as a plain node, because only its opacity is changed and a mark of another type serves
    // as well.
    m_clearMark = root->getChildByTag(TAG_CLEAR_MARK);
    if (m_clearMark == nullptr) {
        engine::log::warn("missions", "%s has no cleared mark (tag %d)", LAYOUT_FILE, TAG_CLEAR_MARK);
    }
    return true;
}

void PartsMissionCellLayer::setTitle(const std::string& text) {
    if (m_titleLabel != nullptr) {
        m_titleLabel->setString(text);
    }
}

void PartsMissionCellLayer::setPrice(const std::string& text) {
    if (m_priceLabel != nullptr) {
        m_priceLabel->setString(text);
    }
}

void PartsMissionCellLayer::setClear(bool cleared) {
    if (m_clearMark != nullptr) {
        // The node's visible flag is left alone. Until the first call the mark looks as the layout
        // draws it.
        m_clearMark->setOpacity(cleared ? 255 : 0);
    }
}
