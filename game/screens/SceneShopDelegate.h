#pragma once

/// Told by the shop after every purchase, so that the screen beneath can show the new coin
/// balance and the upgrade's effect at once.
class SceneShopDelegate {
public:
    /// `value` is the price the bought item's cell shows next: 0 when it is now sold out.
    virtual void onBuyShopItem(int value) = 0;

protected:
    ~SceneShopDelegate() = default;
};
