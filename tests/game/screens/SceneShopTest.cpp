/*
 * Drives the shop through taps and checks the layout, the cells, the purchase dialogue and what is
 * saved. A test writes the coin balance and item levels first and then opens the shop, so that the
 * cells are built from them. A purchase runs from the buy tap through a question pop-up to a
 * result pop-up, and the shop takes no further buy taps until the last one is answered. A
 * successful purchase changes the saved level, the balance, the cell and the coin text, and tells
 * the delegate the next price.
 */
#include "game/screens/SceneShop.h"

#include "ShopTestFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/store/Utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zerbtest::ShopTestFixture;

// The line breaks are part of the text that the cells are compared with, so they have to match the
// shop's own strings exactly.
constexpr const char* TWO_WAY_TEXT = "一度で2方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま";
constexpr const char* THREE_WAY_TEXT = "一度で3方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま";
constexpr const char* REVIVAL_TEXT = "HPが0になっても\n1バトルに1回だけ\nHPまんたんで復活する。";

class SceneShopTest : public ShopTestFixture {
protected:
    // Climbs from the first cell to its container and from there to the scroll view. The shop must
    // be open, since cell(1) is dereferenced unchecked; the result is null if the node two levels
    // up is no scroll view.
    engine::ScrollView* scrollView() const {
        return dynamic_cast<engine::ScrollView*>(cell(1)->getParent()->getParent());
    }

    // Collects the sprites that are direct children of the list's container, in child order.
    // Sprites inside a cell are not found, because the search doesn't go down into the cells.
    std::vector<engine::Sprite*> separators() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : cell(1)->getParent()->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

TEST_F(SceneShopTest, ShowsTheBalanceAndAnEarnButtonThatAsksTheHost) {
    SaveKeys::coinBalance.write(12480);
    ASSERT_NE(open(), nullptr);
    engine::Node* root = layoutRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(coinText(), "12,480");

    // The dimming layer has to be the shop's first child, so that the rest of the shop is added
    // after it and drawn over it.
    auto* background = dynamic_cast<engine::LayerColor*>(*shop->getChildren().begin());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_EQ(background->getOpacity(), 100);

    // The layout's panel (tag 1) is 530 points tall at y 476: its lower edge (211) is above the
    // limit (106.5 + 100) of a 16:9 window, so nothing is lifted.
    EXPECT_EQ(shop->getLayoutLift(), 0);
    EXPECT_EQ(root->getPosition(), (engine::Vec2{0, 0}));

    // The earn button is found by elimination: tag 4 is the close button, so the other button on
    // the layout is taken. Its caption is a separate label beside it in the tree, recognised by
    // its text.
    engine::Button* earn = nullptr;
    engine::Label* earnCaption = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* button = dynamic_cast<engine::Button*>(child); button != nullptr && child->getTag() != 4) {
            earn = button;
        }
        if (auto* label = dynamic_cast<engine::Label*>(child);
            label != nullptr && label->getString() == "かせぐ") {
            earnCaption = label;
        }
    }
    ASSERT_NE(earn, nullptr);
    ASSERT_NE(earnCaption, nullptr);
    // The anchor (tag 2) is at x 690 and 95 wide; the coin text (tag 3) at y 706.
    EXPECT_EQ(earn->getPosition(), (engine::Vec2{690 + 2 * 95, 706}));
    EXPECT_EQ(earnCaption->getPosition(), earn->getPosition());
    EXPECT_EQ(earnCaption->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(earnCaption->getBMFontFilePath(), "image/zerb_white.fnt");

    // Earning is left to the host: the tap must reach it exactly once and open no pop-up in the
    // shop.
    tap(worldPositionOf(earn));
    EXPECT_EQ(host.count("showShop"), 1u);
    EXPECT_EQ(popUp(), nullptr);
}

TEST_F(SceneShopTest, TallScreensLiftTheLayoutAndTheList) {
    // A very wide window shows less of the design height: the panel's lower edge (211) would sit
    // below the limit (226 + 100).
    engine::Director::instance().setFrameSize({1136, 400});
    // Opened after the window has its new size, so that the lift is worked out for the wide
    // window.
    ASSERT_NE(open(), nullptr);
    const engine::Director& director = engine::Director::instance();
    // Half of the design height that the window cuts off, plus a margin of 100: (852 - 400) / 2 +
    // 100 = 326. The panel's lower edge is at 476 - 265 = 211, so the layout has to rise by 326 -
    // 211 = 115.
    float limit = (director.getWinSize().height - director.getVisibleSize().height) * 0.5f + 100;
    float expected = limit - (476 - 0.5f * 530);
    // Pins the formula to a fixed number, so a changed design size shows up here and not as a
    // wrong lift further down.
    ASSERT_FLOAT_EQ(expected, 115);
    EXPECT_FLOAT_EQ(shop->getLayoutLift(), expected);
    // A point on the panel's lower edge must land on the limit itself: 211 + 115 = 326.
    EXPECT_FLOAT_EQ(layoutRoot()->convertToWorldSpace({568, 211}).y, 211 + expected);
    // The list's holder goes with the layout.
    EXPECT_EQ(scrollView()->getParent()->getPosition(), layoutRoot()->getPosition());
    EXPECT_FLOAT_EQ(scrollView()->getParent()->getScale(), layoutRoot()->getScale());
}

TEST_F(SceneShopTest, CellsStandInTwoRowsOfColumns) {
    ASSERT_NE(open(), nullptr);
    // The list frame (tag 5) is 1092 x 440 at (568, 436), so the list starts at x 22 and the
    // container is 440 high: x = trunc(22 + 106 c - 127.2), y = -106 or -318 + 334.
    struct Case {
        int item;
        engine::Vec2 position;
    };
    // Items fill the list column by column, odd numbers above and even ones below, 212 points
    // apart. For item 9, c is 9: 22 + 954 - 127.2 = 848.8, cut to 848. The upper row is at -106 +
    // 334 = 228, the lower at -318 + 334 = 16.
    const Case cases[] = {
        {1, {0, 228}}, {2, {0, 16}}, {3, {212, 228}}, {4, {212, 16}}, {9, {848, 228}}, {10, {848, 16}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(cell(c.item), nullptr) << c.item;
        EXPECT_EQ(cell(c.item)->getPosition(), c.position) << "item " << c.item;
        EXPECT_EQ(cell(c.item)->delegate, shop) << c.item;
    }

    // Under every upper cell a row separator, right of every lower cell but the last a column one.
    std::vector<engine::Sprite*> found = separators();
    // Five upper cells give five row separators, and the lower cells without the last give four
    // column ones. A failure stops the test here, because the first two entries are read by index
    // below.
    ASSERT_EQ(found.size(), 9u);
    int rows = 0;
    int columns = 0;
    for (engine::Sprite* sprite : found) {
        rows += sprite->getSpriteFrameName() == "border_shop_1.png" ? 1 : 0;
        columns += sprite->getSpriteFrameName() == "border_shop_2.png" ? 1 : 0;
    }
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 4);
    // Separators are added along with their cells, so item 1's comes first, centred under it at
    // 212 / 2 = 106, and item 2's follows on the right edge of the first column.
    EXPECT_EQ(found[0]->getPosition(), (engine::Vec2{106, 228}));
    EXPECT_EQ(found[1]->getPosition(), (engine::Vec2{212, 228}));
}

TEST_F(SceneShopTest, TheListScrollsSidewaysWithoutBouncing) {
    ASSERT_NE(open(), nullptr);
    engine::ScrollView* view = scrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_FALSE(view->isBounceable());
    EXPECT_FLOAT_EQ(view->getViewSize().width, 1092);
    // The view is 96% of the frame's height, 422.4 points. Its origin is its lower left corner, so
    // centring it on the frame's middle puts it at 436 - 211.2 = 224.8.
    EXPECT_FLOAT_EQ(view->getViewSize().height, 440 * 0.96f);
    EXPECT_FLOAT_EQ(view->getPositionX(), 22);
    EXPECT_FLOAT_EQ(view->getPositionY(), 436 - 0.48f * 440);
    // Two cells share a column, so ten cells need five columns: 5 * 212 = 1060 points.
    EXPECT_EQ(view->getContainerSize(), (engine::Size{10 * 212 * 0.5f, 440}));
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    // The container is 17.6 points taller than the view; shifting it down by that much lines up
    // the two upper edges, and the surplus is cut off at the bottom.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -(440 - 0.96f * 440));
    EXPECT_EQ(view->getLocalZOrder(), 1);

    auto* holder = dynamic_cast<engine::LayerColor*>(view->getParent());
    ASSERT_NE(holder, nullptr);
    // The holder draws nothing of its own; it carries the list so that the list can be moved and
    // scaled with the layout.
    EXPECT_EQ(holder->getOpacity(), 0);
}

// One saved state and the cell expected to show it. The saved levels are a list because a cell may
// depend on another item: item 10 stays locked until item 9 is bought.
struct CellCase {
    const char* name;
    int item;
    /// Saved levels before the shop opens: item number and level.
    std::vector<std::pair<int, int>> savedLevels;
    std::string title;
    std::string price;
    std::string caption;
    bool enabled;
    std::string description;
};

// GoogleTest finds this overload through the namespace of CellCase, so it must stay beside the
// type. Without it a failing case would be printed as raw bytes and not by its name.
void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneShopCellTest : public ShopTestFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SceneShopCellTest, ShowsTheSavedLevel) {
    const CellCase& c = GetParam();
    for (auto [item, level] : c.savedLevels) {
        // Item numbers start at 1 and the array of save keys at 0. The levels have to be written
        // before open(), which builds the cells from them.
        SaveKeys::shopItemLevels[item - 1]->write(level);
    }
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(cell(c.item), nullptr);
    EXPECT_EQ(text(c.item, TAG_TITLE), c.title);
    EXPECT_EQ(text(c.item, TAG_PRICE), c.price);
    EXPECT_EQ(text(c.item, TAG_CAPTION), c.caption);
    EXPECT_EQ(text(c.item, TAG_DESCRIPTION), c.description);
    expectEnabled(c.item, c.enabled);
}

// A cell offers the level after the saved one: bombs saved at 2 show Lv.3 and its price. At the
// last level the title and description stay on that level, the price becomes 0 and the button is
// disabled. A locked cell is disabled too but keeps its real price.
INSTANTIATE_TEST_SUITE_P(
    Cells, SceneShopCellTest,
    ::testing::Values(
        CellCase{"bombs new", 1, {}, "ボム所持数Lv.1", "300", "購入", true, "ボムの最大所持数が2つになる。"},
        CellCase{"bombs at 2",
                 1,
                 {{1, 2}},
                 "ボム所持数Lv.3",
                 "1,800",
                 "購入",
                 true,
                 "ボムの最大所持数が4つになる。"},
        CellCase{"bombs sold out",
                 1,
                 {{1, 4}},
                 "ボム所持数Lv.4",
                 "0",
                 "購入ずみ",
                 false,
                 "ボムの最大所持数が5つになる。"},
        CellCase{"charge new",
                 2,
                 {},
                 "チャージ強化Lv.1",
                 "1,500",
                 "購入",
                 true,
                 "岩のチャージの上限が\n1だんかい上がる。\n大きな岩でまとめてつぶせ!"},
        CellCase{"rapid fire sold out",
                 3,
                 {{3, 5}},
                 "連射速度Lv.5",
                 "0",
                 "購入ずみ",
                 false,
                 "岩をなげてから\nつぎになげられるまでの\n時間が0.1びょう短くなる。"},
        CellCase{"revival bought", 4, {{4, 1}}, "復活能力", "0", "購入ずみ", false, REVIVAL_TEXT},
        CellCase{"two-way new", 8, {}, "2方向同時発射", "3,000", "購入", true, TWO_WAY_TEXT},
        CellCase{"three-way next", 8, {{8, 1}}, "3方向同時発射", "8,000", "購入", true, THREE_WAY_TEXT},
        CellCase{"limiter 2 locked",
                 10,
                 {},
                 "リミッター解除2",
                 "15,000",
                 "未解放",
                 false,
                 "ロボットの\nいどうスピードが\n1.5倍になる。"},
        CellCase{"limiter 2 open",
                 10,
                 {{9, 1}},
                 "リミッター解除2",
                 "15,000",
                 "購入",
                 true,
                 "ロボットの\nいどうスピードが\n1.5倍になる。"},
        CellCase{"limiter 2 bought",
                 10,
                 {{9, 1}, {10, 1}},
                 "リミッター解除2",
                 "0",
                 "購入ずみ",
                 false,
                 "ロボットの\nいどうスピードが\n1.5倍になる。"}));

// One purchase: the state before it, what the cell must show afterwards, and the coins left. The
// price paid isn't listed; it is the difference between balance and balanceAfter.
struct PurchaseCase {
    const char* name;
    int item;
    int levelBefore;
    int balance;
    std::string title;
    std::string price;
    std::string caption;
    bool enabled;
    std::string description;
    /// The value the home screen is told: the price the cell shows next.
    int told;
    int balanceAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneShopPurchaseTest : public ShopTestFixture, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(SceneShopPurchaseTest, UpdatesTheCellTheSavedStateAndTheHome) {
    const PurchaseCase& c = GetParam();
    SaveKeys::coinBalance.write(c.balance);
    SaveKeys::shopItemLevels[c.item - 1]->write(c.levelBefore);
    ASSERT_NE(open(), nullptr);

    tapBuy(c.item);
    EXPECT_EQ(popUpMessage(), "購入しますか?");
    // The tag tells the pop-ups apart: 0 is the question, 1 reports too few coins and 2 a finished
    // purchase.
    EXPECT_EQ(popUp()->getTag(), 0);
    EXPECT_FALSE(shop->isAcceptingTaps());
    // Yes closes the question, carries out the purchase and opens the result pop-up, all before
    // the checks below.
    answer(true);

    EXPECT_EQ(SaveKeys::shopItemLevels[c.item - 1]->read(), c.levelBefore + 1);
    EXPECT_EQ(SaveKeys::coinBalance.read(), c.balanceAfter);
    EXPECT_EQ(coinText(), Utility::putComma(c.balanceAfter));
    EXPECT_EQ(text(c.item, TAG_TITLE), c.title);
    EXPECT_EQ(text(c.item, TAG_PRICE), c.price);
    EXPECT_EQ(text(c.item, TAG_CAPTION), c.caption);
    EXPECT_EQ(text(c.item, TAG_DESCRIPTION), c.description);
    EXPECT_EQ(cell(c.item)->getParams().enabled, c.enabled);
    expectEnabled(c.item, c.enabled);
    // Compared as a whole list, so a second report of the same purchase would fail as well.
    EXPECT_EQ(delegate.values, std::vector<int>{c.told});

    // The result takes the question's place; the two must not be stacked.
    EXPECT_EQ(popUpCount(), 1u);
    EXPECT_EQ(popUpMessage(), "購入しました");
    EXPECT_EQ(popUp()->getTag(), 2);
    // The order follows the steps: the tap on the buy button, the yes, then the purchase itself.
    EXPECT_EQ(audio->playedEffects(),
              (std::vector<std::string>{"sound/zerb.mp3", "sound/btn_ok.mp3", "sound/buy.mp3"}));
    EXPECT_FALSE(shop->isAcceptingTaps());

    // This answer just dismisses the result, and it is what lets the shop take buy taps again.
    answer(true);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_TRUE(shop->isAcceptingTaps());
}

// The first case pays 300 from a balance of 300, so a price equal to the balance must be accepted.
// Fourth bombs cost 3,500 and leave 5000 - 3500 = 1500. An item that sells out reports 0 as its
// next price, while two-way fire turns into the three-way offer at 8,000.
INSTANTIATE_TEST_SUITE_P(
    Purchases, SceneShopPurchaseTest,
    ::testing::Values(PurchaseCase{"bombs 1 for exactly the balance", 1, 0, 300, "ボム所持数Lv.2", "800",
                                   "購入", true, "ボムの最大所持数が3つになる。", 800, 0},
                      PurchaseCase{"bombs 4 sells out", 1, 3, 5000, "ボム所持数Lv.4", "0", "購入ずみ", false,
                                   "ボムの最大所持数が5つになる。", 0, 1500},
                      PurchaseCase{"rapid fire 5 sells out", 3, 4, 6000, "連射速度Lv.5", "0", "購入ずみ",
                                   false, "岩をなげてから\nつぎになげられるまでの\n時間が0.1びょう短くなる。",
                                   0, 0},
                      PurchaseCase{"two-way leads to three-way", 8, 0, 10000, "3方向同時発射", "8,000",
                                   "購入", true, THREE_WAY_TEXT, 8000, 7000},
                      PurchaseCase{"three-way sells out", 8, 1, 10000, "3方向同時発射", "0", "購入ずみ",
                                   false, THREE_WAY_TEXT, 0, 2000},
                      PurchaseCase{"revival, one level", 4, 0, 2600, "復活能力", "0", "購入ずみ", false,
                                   REVIVAL_TEXT, 0, 100}));

TEST_F(SceneShopTest, TooFewCoinsChangeNothingAndTheNextTapWorks) {
    // One coin short of the first bomb level's price of 300.
    SaveKeys::coinBalance.write(299);
    ASSERT_NE(open(), nullptr);
    tapBuy(1);
    answer(true);

    EXPECT_EQ(popUpCount(), 1u);
    EXPECT_EQ(popUpMessage(), "コインがたりません");
    EXPECT_EQ(popUp()->getTag(), 1);
    EXPECT_FALSE(shop->isAcceptingTaps());
    EXPECT_EQ(SaveKeys::bombCapacityLevel.read(), 0);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 299);
    EXPECT_EQ(text(1, TAG_TITLE), "ボム所持数Lv.1");
    EXPECT_TRUE(delegate.values.empty());
    EXPECT_EQ(effectCount("sound/buy.mp3"), 0u);

    // The notice has to be dismissed like the result of a purchase; until then the shop ignores
    // buy taps.
    answer(true);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_TRUE(shop->isAcceptingTaps());
    tapBuy(1);
    EXPECT_EQ(popUpMessage(), "購入しますか?");
}

TEST_F(SceneShopTest, ASecondBuyTapWhileConfirmingIsIgnored) {
    SaveKeys::coinBalance.write(100000);
    ASSERT_NE(open(), nullptr);
    tapBuy(1);
    ASSERT_EQ(popUpCount(), 1u);

    // A real finger cannot reach the cells through the pop-up, and a tap reported anyway is
    // ignored until the question is answered.
    tapBuy(3);
    shop->onTapBuyBtn(cell(3));
    EXPECT_EQ(popUpCount(), 1u);
    // The buy sound played for the first tap alone, so the ignored ones stopped before any effect.
    EXPECT_EQ(effectCount("sound/zerb.mp3"), 1u);

    answer(true);
    // The yes still belongs to item 1: the ignored taps must not replace the item that the
    // question was about.
    EXPECT_EQ(SaveKeys::bombCapacityLevel.read(), 1);
    EXPECT_EQ(SaveKeys::rapidFireLevel.read(), 0);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 100000 - 300);
}

TEST_F(SceneShopTest, NoLeavesEverythingAsItWas) {
    SaveKeys::coinBalance.write(1000);
    ASSERT_NE(open(), nullptr);
    tapBuy(2);
    answer(false);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_TRUE(shop->isAcceptingTaps());
    EXPECT_EQ(SaveKeys::chargeUpgradeLevel.read(), 0);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 1000);
    // Refusing plays the cancel sound in place of the confirm one, and no purchase sound follows.
    EXPECT_EQ(audio->playedEffects(), (std::vector<std::string>{"sound/zerb.mp3", "sound/btn_ng.mp3"}));
    EXPECT_TRUE(delegate.values.empty());
}

TEST_F(SceneShopTest, SoldOutCellsCannotBeTapped) {
    SaveKeys::coinBalance.write(100000);
    SaveKeys::revivalBought.write(1);
    ASSERT_NE(open(), nullptr);
    tapBuy(4);
    EXPECT_EQ(popUp(), nullptr);

    // Selling out in the shop has the same effect.
    buy(5);
    ASSERT_EQ(SaveKeys::halfDamageBought.read(), 1);
    // Forgets the sounds of the purchase just made, so that the empty list below speaks for the
    // tap on the sold-out cell alone.
    audio->clearCalls();
    tapBuy(5);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_TRUE(audio->playedEffects().empty());
    EXPECT_EQ(SaveKeys::halfDamageBought.read(), 1);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 100000 - 4000);
}

TEST_F(SceneShopTest, LimiterRelease2OpensOnlyWhenTheShopIsOpenedAgain) {
    SaveKeys::coinBalance.write(100000);
    ASSERT_NE(open(), nullptr);
    tapBuy(10);
    EXPECT_EQ(popUp(), nullptr);

    buy(9);
    ASSERT_EQ(SaveKeys::limiterRelease1Bought.read(), 1);
    // Item 9 has a single level, so the next price told is 0.
    EXPECT_EQ(delegate.values, std::vector<int>{0});
    // Item 10's lock was decided when the shop opened. Buying item 9 saves its level but leaves
    // the other cell as it was.
    EXPECT_EQ(text(10, TAG_CAPTION), "未解放");
    expectEnabled(10, false);
    tapBuy(10);
    EXPECT_EQ(popUp(), nullptr);

    // Opening the shop again builds the cells from the saved levels, and now item 10 finds item 9
    // bought.
    ASSERT_NE(reopen(), nullptr);
    EXPECT_EQ(text(10, TAG_CAPTION), "購入");
    expectEnabled(10, true);
    buy(10);
    EXPECT_EQ(SaveKeys::limiterRelease2Bought.read(), 1);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 100000 - 12000 - 15000);
}

TEST_F(SceneShopTest, BombCapacityClimbsLevelByLevel) {
    // Exactly the sum of the four prices, 6400, so the last purchase has to bring the balance to
    // 0.
    SaveKeys::coinBalance.write(300 + 800 + 1800 + 3500);
    ASSERT_NE(open(), nullptr);
    // The title names the next level to buy, so it runs one ahead of the saved level until the
    // last purchase, where it stays at Lv.4.
    const std::vector<std::string> titles{"ボム所持数Lv.2", "ボム所持数Lv.3", "ボム所持数Lv.4",
                                          "ボム所持数Lv.4"};
    for (int level = 1; level <= 4; ++level) {
        buy(1);
        EXPECT_EQ(SaveKeys::bombCapacityLevel.read(), level);
        EXPECT_EQ(text(1, TAG_TITLE), titles[level - 1]);
    }
    EXPECT_EQ(delegate.values, (std::vector<int>{800, 1800, 3500, 0}));
    EXPECT_EQ(SaveKeys::coinBalance.read(), 0);
    EXPECT_EQ(coinText(), "0");
    expectEnabled(1, false);
}

TEST_F(SceneShopTest, CloseRemovesTheShopWithoutTellingTheHome) {
    ASSERT_NE(open(), nullptr);
    tap(worldPositionOf(layoutRoot()->getChildByTag(4)));
    EXPECT_EQ(audio->playedEffects(), std::vector<std::string>{"sound/btn_ng.mp3"});
    step();
    // Looked up through the scene, since the shop pointer may no longer be valid once the shop is
    // removed.
    EXPECT_EQ(scene->getChildByTag(1), nullptr);
    EXPECT_TRUE(delegate.values.empty());
}

TEST_F(SceneShopTest, NothingBeneathTheShopGetsATouch) {
    int beneath = 0;
    auto* listener = engine::TouchOneByOneListener::create();
    // Returning true would claim the touch, but the count alone already shows whether one came
    // through.
    listener->onTouchBegan = [&beneath](engine::Touch*) {
        ++beneath;
        return true;
    };
    engine::Director::instance().getEventDispatcher().addListener(listener, scene);
    // The shop opens after the listener is registered on the scene, so it lies above it and must
    // swallow the touches first.
    ASSERT_NE(open(), nullptr);
    // The first point is below the panel's lower edge at 211, the second inside the list, so both
    // the dimmed surroundings and the panel have to block.
    tap({30, 150});
    tap({568, 426});
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(popUp(), nullptr);
}

TEST_F(SceneShopTest, WorksWithoutADelegate) {
    SaveKeys::coinBalance.write(300);
    ASSERT_NE(open(), nullptr);
    // Cleared after open(), so the purchase itself has to cope with a null delegate and still save
    // the level and the coins.
    shop->delegate = nullptr;
    buy(1);
    EXPECT_EQ(SaveKeys::bombCapacityLevel.read(), 1);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 0);
}

} // namespace
