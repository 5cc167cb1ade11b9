/*
 * Builds a shop cell from its layout and the caller's params, and passes taps on its buy button
 * on. Setup stores the params, looks up the labels and the button by tag, fills the labels, and
 * then settles on a sold-out, locked or buyable button. A label, button or icon absent from the
 * layout is logged and skipped, so the cell still appears without it. The price decides first: a
 * sold-out cell returns before the enabled flag is looked at.
 */
#include "game/screens/PartsShopCellLayer.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "game/store/Utility.h"

namespace {

constexpr const char* LAYOUT_FILE = "image/ShopCell_1.json";
constexpr const char* CAPTION_BOUGHT = "購入ずみ";

constexpr int TAG_TITLE = 1;
constexpr int TAG_DESCRIPTION = 2;
constexpr int TAG_PRICE = 3;
constexpr int TAG_BUY_BUTTON = 4;
constexpr int TAG_CAPTION = 5;
constexpr int TAG_ICON = 6;

constexpr engine::Color3B DISABLED_TINT{110, 110, 110};

// The cast gives null for a missing child and for a child of another type, so one warning covers
// both.
engine::Label* findLabel(engine::Node* root, int tag) {
    auto* label = dynamic_cast<engine::Label*>(root->getChildByTag(tag));
    if (label == nullptr) {
        engine::log::warn("shop", "%s has no text with tag %d", LAYOUT_FILE, tag);
    }
    return label;
}

void showText(engine::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
    }
}

} // namespace

PartsShopCellLayer* PartsShopCellLayer::create(params cellParams) {
    auto* cell = new PartsShopCellLayer();
    return engine::autoreleaseOrDelete(cell, cell->initWithParams(std::move(cellParams)));
}

bool PartsShopCellLayer::initWithParams(params cellParams) {
    if (!Layer::init()) {
        return false;
    }
    // Stored before the layout is loaded because cellParams is moved from here on; the error
    // message below has to read the title from m_params.
    m_params = std::move(cellParams);

    m_layoutRoot = engine::LayoutLoader::load(LAYOUT_FILE);
    if (m_layoutRoot == nullptr) {
        engine::log::error("shop", "cannot show the cell \"%s\": layout %s is unreadable",
                           m_params.title.c_str(), LAYOUT_FILE);
        return false;
    }
    addChild(m_layoutRoot);
    m_titleLabel = findLabel(m_layoutRoot, TAG_TITLE);
    m_descriptionLabel = findLabel(m_layoutRoot, TAG_DESCRIPTION);
    m_priceLabel = findLabel(m_layoutRoot, TAG_PRICE);
    m_captionLabel = findLabel(m_layoutRoot, TAG_CAPTION);
    m_buyButton = dynamic_cast<engine::Button*>(m_layoutRoot->getChildByTag(TAG_BUY_BUTTON));
    if (m_buyButton == nullptr) {
        engine::log::warn("shop", "%s has no buy button (tag %d)", LAYOUT_FILE, TAG_BUY_BUTTON);
    }

    initLabels();

    // Price 0 ends here and price 1 goes on to the listener. The caption is written back to
    // m_params, so a later initLabels shows the sold-out text again.
    if (m_params.price < 1) {
        // Sold out: the button never gets a handler, so it stays dead whatever happens to it.
        m_params.caption = engine::tr(CAPTION_BOUGHT);
        showText(m_captionLabel, m_params.caption);
        disableBuyButton();
        return true;
    }
    // A locked cell gets its listener too; what sets it apart is the disabled, tinted button.
    if (m_buyButton != nullptr) {
        m_buyButton->addClickEventListener([this](engine::Ref* sender) { tapBtn(sender); });
    }
    if (!m_params.enabled) {
        disableBuyButton();
    }
    return true;
}

void PartsShopCellLayer::initLabels() {
    showText(m_titleLabel, m_params.title);
    showText(m_descriptionLabel, m_params.description);
    showText(m_priceLabel, Utility::putComma(m_params.price));
    showText(m_captionLabel, m_params.caption);
}

// Changes the labels and the button but not m_params: getParams still returns the old price and
// caption, and initLabels would show them again.
void PartsShopCellLayer::setBtnBought() {
    showText(m_priceLabel, "0");
    showText(m_captionLabel, engine::tr(CAPTION_BOUGHT));
    disableBuyButton();
}

void PartsShopCellLayer::tapBtn(engine::Ref*) {
    // Read at the time of the tap, so the delegate may be set after create.
    if (delegate != nullptr) {
        delegate->onTapBuyBtn(this);
    }
}

void PartsShopCellLayer::disableBuyButton() {
    if (m_buyButton != nullptr) {
        m_buyButton->setEnabled(false);
        m_buyButton->setColor(DISABLED_TINT);
    }
}

// Item 3 asks for the frame "shop_item_3.png". The layout must have been loaded, as it is in a
// cell returned by create.
void PartsShopCellLayer::showItemIcon(int item) {
    auto* icon = dynamic_cast<engine::Sprite*>(m_layoutRoot->getChildByTag(TAG_ICON));
    if (icon == nullptr) {
        engine::log::warn("shop", "%s has no icon (tag %d)", LAYOUT_FILE, TAG_ICON);
        return;
    }
    // An unknown frame keeps the layout's picture (logged by the sprite).
    icon->setSpriteFrame(engine::format("shop_item_{}.png", item));
}
