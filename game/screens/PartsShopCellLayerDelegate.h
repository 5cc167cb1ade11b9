#pragma once

class PartsShopCellLayer;

/// Told when the buy button of a shop cell is tapped.
class PartsShopCellLayerDelegate {
public:
    virtual void onTapBuyBtn(PartsShopCellLayer* layer) = 0;

protected:
    ~PartsShopCellLayerDelegate() = default;
};
