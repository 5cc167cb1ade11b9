#pragma once

#include "engine/scene/Scene.h"
#include "game/screens/PartsShopCellLayerDelegate.h"
#include "game/screens/PopUpLayerDelegate.h"
#include "game/screens/SceneShopDelegate.h"
#include "game/screens/ScreenFit.h"
#include "game/screens/ShopCatalog.h"

namespace engine {
class Label;
class Node;
class Ref;
class Touch;
} // namespace engine

class PartsShopCellLayer;

/// The shop overlay of the home screen, laid out by "image/Shop_1.json": the coin balance, a
/// horizontally scrolling list of one cell per upgrade, a button that asks the host for ways to
/// earn coins, and a close button. A purchase is confirmed in a pop-up, takes the price from the
/// coin balance, raises the upgrade's saved level, updates its cell in place and tells
/// `delegate`. It swallows every touch while shown; the close button removes it.
///
/// The home screen creates it, sets `delegate`, gives it tag 1 and adds it.
class SceneShop : public engine::Layer, public PartsShopCellLayerDelegate, public PopUpLayerDelegate {
public:
    /// nullptr when the layout cannot be read (logged): without it there would be no close button.
    static SceneShop* create();

    bool init() override;

    void setTouchEvent();
    bool initView();
    void setScrollView();
    /// The close button's handler (tag 4).
    void tapBtn(engine::Ref* sender);

    void onTapBuyBtn(PartsShopCellLayer* cell) override;
    void tapPositiveButton(engine::Layer* popup) override;
    void tapNegativeButton(engine::Layer* popup) override;

    /// The cell of item `item` (1 to 10), or nullptr.
    PartsShopCellLayer* getCell(int item) const;
    bool isAcceptingTaps() const { return m_acceptingTaps; }
    float getLayoutLift() const { return m_fit.getLift(); }
    const ScreenFit& getLayoutFit() const { return m_fit; }

    /// Told after every purchase; not owned, may stay empty.
    SceneShopDelegate* delegate = nullptr;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void raisePopUp(const char* message, const char* positive, const char* negative, int tag);
    void purchase();

    bool m_acceptingTaps = true;
    engine::Node* m_layoutRoot = nullptr;
    engine::Layer* m_listContainer = nullptr;
    engine::Label* m_coinLabel = nullptr;
    bool m_canAfford = false;
    PartsShopCellLayer* m_selectedCell = nullptr;
    int m_selectedPrice = 0;
    int m_selectedItem = 0;
    ScreenFit m_fit;
    ShopCatalog m_catalog;
};
