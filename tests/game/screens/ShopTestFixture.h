#pragma once

#include "../battle/BattleTestFixture.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "game/screens/PartsShopCellLayer.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/SceneShop.h"
#include "game/screens/SceneShopDelegate.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zerbtest {

/// The home screen's side of the shop: every value it was told.
class RecordingShopDelegate : public SceneShopDelegate {
public:
    void onBuyShopItem(int value) override { values.push_back(value); }
    std::vector<int> values;
};

/// Opens the shop as the home screen does (delegate, tag 1) in a fresh saved state and works it
/// with real touches: buy buttons, pop-up answers, the close button.
class ShopTestFixture : public BattleTestFixture {
protected:
    static constexpr int TAG_TITLE = 1;
    static constexpr int TAG_DESCRIPTION = 2;
    static constexpr int TAG_PRICE = 3;
    static constexpr int TAG_BUY = 4;
    static constexpr int TAG_CAPTION = 5;
    static constexpr engine::Color3B GREY{110, 110, 110};

    SceneShop* open() {
        shop = SceneShop::create();
        if (shop != nullptr) {
            shop->delegate = &delegate;
            shop->setTag(1);
            scene->addChild(shop);
        }
        return shop;
    }

    /// Closes the shop with its close button and opens a new one.
    SceneShop* reopen() {
        tap(worldPositionOf(layoutRoot()->getChildByTag(4)));
        step();
        return open();
    }

    /// The root of "image/Shop_1.json" inside the shop.
    engine::Node* layoutRoot() const {
        for (engine::Node* child : shop->getChildren()) {
            if (child->getChildByTag(4) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }

    PartsShopCellLayer* cell(int item) const { return shop->getCell(item); }

    std::string text(int item, int tag) const {
        auto* label = dynamic_cast<engine::Label*>(cellRoot(item)->getChildByTag(tag));
        return label != nullptr ? label->getString() : "<no text " + std::to_string(tag) + ">";
    }

    engine::Button* buyButton(int item) const { return cell(item)->getBuyButton(); }

    void tapBuy(int item) { tap(worldPositionOf(buyButton(item))); }

    /// The pop-up the shop shows now, or nullptr.
    PopUpLayer* popUp() const {
        for (engine::Node* child : shop->getChildren()) {
            if (auto* popUpLayer = dynamic_cast<PopUpLayer*>(child)) {
                return popUpLayer;
            }
        }
        return nullptr;
    }

    size_t popUpCount() const {
        size_t found = 0;
        for (engine::Node* child : shop->getChildren()) {
            found += dynamic_cast<PopUpLayer*>(child) != nullptr ? 1 : 0;
        }
        return found;
    }

    /// The message of the pop-up shown now.
    std::string popUpMessage() const {
        PopUpLayer* shown = popUp();
        if (shown == nullptr) {
            return "<no pop-up>";
        }
        for (engine::Node* child : shown->getChildren()) {
            for (engine::Node* grandChild : child->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(grandChild);
                if (label != nullptr && grandChild->getTag() == engine::Node::INVALID_TAG) {
                    return label->getString();
                }
            }
        }
        return "<no message>";
    }

    /// Taps the positive (tag 2) or negative (tag 3) button of the pop-up shown now.
    void answer(bool positive) {
        PopUpLayer* shown = popUp();
        ASSERT_NE(shown, nullptr);
        for (engine::Node* child : shown->getChildren()) {
            if (engine::Node* button = child->getChildByTag(positive ? 2 : 3)) {
                tap(worldPositionOf(button));
                step();
                return;
            }
        }
        FAIL() << "the pop-up has no button " << (positive ? 2 : 3);
    }

    /// The buy tap, "はい" and the OK of "購入しました".
    void buy(int item) {
        tapBuy(item);
        answer(true);
        answer(true);
    }

    std::string coinText() const {
        return dynamic_cast<engine::Label*>(layoutRoot()->getChildByTag(3))->getString();
    }

    size_t effectCount(const std::string& file) const {
        std::vector<std::string> effects = audio->playedEffects();
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), file));
    }

    void expectEnabled(int item, bool enabled) const {
        engine::Button* button = buyButton(item);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), enabled) << "item " << item;
        EXPECT_EQ(button->getColor(), enabled ? engine::Color3B::WHITE : GREY) << "item " << item;
    }

    SceneShop* shop = nullptr;
    RecordingShopDelegate delegate;

private:
    engine::Node* cellRoot(int item) const { return *cell(item)->getChildren().begin(); }
};

} // namespace zerbtest
