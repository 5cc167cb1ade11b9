#pragma once

#include "engine/scene/Scene.h"
#include "game/screens/PartsShopCellLayerDelegate.h"

#include <string>

namespace engine {
class Button;
class Label;
class Node;
class Ref;
} // namespace engine

/// One cell of the shop's list, laid out by "image/ShopCell_1.json" (212 x 212 points): the
/// upgrade's picture, title, description and price, and a buy button with its caption. A cell with no
/// price left (sold out) or a locked one has a disabled grey button. Taps on the buy button go
/// to `delegate`.
class PartsShopCellLayer : public engine::Layer {
public:
    /// What a cell shows.
    struct params {
        std::string title;
        std::string description;
        /// The price of the next level; 0 or less means sold out.
        int price = 0;
        /// False shows the buy button disabled (a locked item).
        bool enabled = true;
        /// "購入", "購入ずみ" or "未解放".
        std::string caption;
    };

    /// nullptr when the layout cannot be read (logged).
    static PartsShopCellLayer* create(params cellParams);

    bool initWithParams(params cellParams);

    params getParams() const { return m_params; }
    /// Replaces the params without touching the labels (initLabels shows them).
    void setParams(params cellParams) { m_params = std::move(cellParams); }
    /// Shows the params' title, description, price and caption.
    void initLabels();
    /// Turns the cell into a sold-out one: price "0", caption "購入ずみ", disabled grey button.
    void setBtnBought();
    /// The buy button's handler: reports the tap to the delegate.
    void tapBtn(engine::Ref* sender);

    /// Shows the item's picture in the badge of the title band: the frame "shop_item_<item>.png".
    void showItemIcon(int item);

    engine::Button* getBuyButton() const { return m_buyButton; }

    /// Told when the buy button is tapped; not owned.
    PartsShopCellLayerDelegate* delegate = nullptr;

private:
    void disableBuyButton();

    params m_params;
    engine::Node* m_layoutRoot = nullptr;
    engine::Label* m_titleLabel = nullptr;
    engine::Label* m_descriptionLabel = nullptr;
    engine::Label* m_priceLabel = nullptr;
    engine::Label* m_captionLabel = nullptr;
    engine::Button* m_buyButton = nullptr;
};
