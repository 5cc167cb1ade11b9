/*
 * Builds the shop from a layout file and a catalog, and runs each purchase as a chain of pop-ups.
 * A buy tap notes the cell, its item number, its price and whether the balance covers it, then
 * asks for confirmation; the answer comes back through the pop-up delegate methods, which tell the
 * questions apart by tag. m_acceptingTaps is false from the buy tap until the last pop-up of the
 * chain is answered, so the noted selection cannot change in between. During setup the layout root
 * and m_fit must be ready before setScrollView, which takes the list's place from them.
 */
#include "game/screens/SceneShop.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "game/app/NativeLauncher.h"
#include "game/screens/PartsShopCellLayer.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/ScreenFit.h"
#include "game/store/SaveKeys.h"
#include "game/store/SoundEffect.h"
#include "game/store/UserDefaults.h"
#include "game/store/Utility.h"

#include <cmath>

namespace {

constexpr const char* LAYOUT_FILE = "image/Shop_1.json";
constexpr const char* FONT = "image/zerb_white.fnt";
constexpr const char* EARN_BUTTON_FRAME = "btn_yellow.png";
constexpr const char* EARN_CAPTION = "かせぐ";
constexpr const char* UPPER_SEPARATOR_FRAME = "border_shop_1.png";
constexpr const char* COLUMN_SEPARATOR_FRAME = "border_shop_2.png";

constexpr const char* SOUND_TAP = "sound/zerb.mp3";
constexpr const char* SOUND_CLOSE = "sound/btn_ng.mp3";
constexpr const char* SOUND_BUY = "sound/buy.mp3";

constexpr const char* CAPTION_BUY = "購入";
constexpr const char* CAPTION_BOUGHT = "購入ずみ";
constexpr const char* CAPTION_LOCKED = "未解放";

constexpr const char* MESSAGE_CONFIRM = "購入しますか?";
constexpr const char* MESSAGE_TOO_FEW_COINS = "コインがたりません";
constexpr const char* MESSAGE_BOUGHT = "購入しました";

// These numbers must match the tags in the layout file. Only a missing close button stops the shop
// from opening; for the others the part concerned is left out and a message is logged.
constexpr int TAG_LIFT_REFERENCE = 1;
constexpr int TAG_EARN_ANCHOR = 2;
constexpr int TAG_COINS = 3;
constexpr int TAG_CLOSE = 4;
constexpr int TAG_LIST_FRAME = 5;

/// Pop-up tags: which question is answered.
constexpr int POPUP_CONFIRM = 0;
constexpr int POPUP_TOO_FEW_COINS = 1;
constexpr int POPUP_BOUGHT = 2;

/// Item 10 can only be bought once item 9 has been bought (and the shop opened again).
constexpr int LOCKED_ITEM = 10;

constexpr engine::Color4B BACKGROUND_COLOR{100, 100, 100, 100};
constexpr engine::Color4B TRANSPARENT_COLOR{0, 0, 0, 0};

/// Cells are 212 points square, two to a column.
constexpr float CELL_SIZE = 212;
constexpr float HALF_CELL = CELL_SIZE / 2;
/// Part of the frame's height that the scrolling area shows.
constexpr float VIEW_HEIGHT_SHARE = 0.96f;

} // namespace

SceneShop* SceneShop::create() {
    auto* shop = new SceneShop();
    return engine::autoreleaseOrDelete(shop, shop->init());
}

// A false result from initView makes create return nullptr, so callers must check for it before
// they set the delegate.
bool SceneShop::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEvent();
    return initView();
}

void SceneShop::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

bool SceneShop::onTouchBegan(engine::Touch*) {
    // Claiming every touch keeps the home screen beneath from reacting while the shop is open.
    return true;
}

void SceneShop::onTouchEnded(engine::Touch*) {}

bool SceneShop::initView() {
    // Without its layout the shop would have no close button and would block the home screen
    // for good, so it is not opened.
    m_layoutRoot = engine::LayoutLoader::load(LAYOUT_FILE);
    if (m_layoutRoot == nullptr) {
        engine::log::error("shop", "cannot open the shop: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    // Checked before the layout is added, so the failure path leaves no children behind. The cast
    // also rejects a node that has the right tag but is no button.
    auto* closeButton = dynamic_cast<engine::Button*>(m_layoutRoot->getChildByTag(TAG_CLOSE));
    if (closeButton == nullptr) {
        engine::log::error("shop", "cannot open the shop: %s has no close button (tag %d)", LAYOUT_FILE,
                           TAG_CLOSE);
        return false;
    }
    addChild(engine::LayerColor::create(BACKGROUND_COLOR));
    addChild(m_layoutRoot);

    if (engine::Node* reference = m_layoutRoot->getChildByTag(TAG_LIFT_REFERENCE)) {
        // The fit is kept in a member because setScrollView applies the same one to the list,
        // which is not a child of the layout root. Without the reference node m_fit keeps its
        // default state.
        m_fit = ScreenFit::forLayout(*m_layoutRoot, *reference);
        m_fit.applyTo(*m_layoutRoot);
    } else {
        engine::log::warn("shop", "%s has no node with tag %d; the layout is not lifted", LAYOUT_FILE,
                          TAG_LIFT_REFERENCE);
    }

    m_coinLabel = dynamic_cast<engine::Label*>(m_layoutRoot->getChildByTag(TAG_COINS));
    engine::Node* earnAnchor = m_layoutRoot->getChildByTag(TAG_EARN_ANCHOR);
    if (earnAnchor != nullptr && m_coinLabel != nullptr) {
        auto* earnButton = engine::Button::create(EARN_BUTTON_FRAME);
        // Two anchor widths to the right of the anchor, level with the coin text: an anchor at x
        // 100 that is 60 wide puts the button at x 220. The anchor's scale is not counted.
        earnButton->setPosition(earnAnchor->getPositionX() + 2 * earnAnchor->getContentSize().width,
                                m_coinLabel->getPositionY());
        earnButton->addClickEventListener([](engine::Ref*) { NativeLauncher::showShop(); });
        m_layoutRoot->addChild(earnButton);
        engine::Label* caption =
            engine::Label::createWithBMFont(FONT, engine::tr(EARN_CAPTION), engine::TextHAlignment::Left);
        // The caption is a sibling of the button, not its child, so it takes the button's position
        // as it is. It is added after the button in order to lie on top of it.
        caption->setPosition(earnButton->getPosition());
        m_layoutRoot->addChild(caption);
    } else {
        engine::log::warn("shop",
                          "%s lacks the earn button's anchor (tag %d) or the coin text (tag %d); the "
                          "earn button is left out",
                          LAYOUT_FILE, TAG_EARN_ANCHOR, TAG_COINS);
    }

    closeButton->addClickEventListener([this](engine::Ref* sender) { tapBtn(sender); });
    closeButton->setBackButton(true);

    if (m_coinLabel != nullptr) {
        m_coinLabel->setString(Utility::putComma(SaveKeys::coinBalance.read()));
    } else {
        engine::log::warn("shop", "%s has no coin text (tag %d)", LAYOUT_FILE, TAG_COINS);
    }

    setScrollView();
    return true;
}

// Fills m_listContainer with cells in two rows, odd items above and even ones below, and hands it
// to a horizontal scroll view laid over the frame. Without the frame m_listContainer stays null,
// and getCell allows for that.
void SceneShop::setScrollView() {
    engine::Node* frame = m_layoutRoot->getChildByTag(TAG_LIST_FRAME);
    if (frame == nullptr) {
        engine::log::error("shop", "%s has no list frame (tag %d); the shop shows no items", LAYOUT_FILE,
                           TAG_LIST_FRAME);
        return;
    }
    auto* holder = engine::LayerColor::create(TRANSPARENT_COLOR);
    // The frame's position is in the layout root's coordinates, but the holder is the root's
    // sibling. It needs the same fit, or the list would part from its frame on screens where the
    // layout is moved.
    m_fit.applyTo(*holder);
    addChild(holder);

    m_catalog.load();
    const int count = m_catalog.getItemCount();

    const engine::Vec2 framePosition = frame->getPosition();
    const float frameWidth = frame->getContentSize().width * frame->getScaleX();
    const float frameHeight = frame->getContentSize().height * frame->getScaleY();

    m_listContainer = engine::Layer::create();
    // Two items share a column, so each adds half a cell of width: 10 items give 10 * 212 * 0.5 =
    // 1060, which is five columns.
    m_listContainer->setContentSize({count * CELL_SIZE * 0.5f, frameHeight});
    const float containerHeight = m_listContainer->getContentSize().height;

    const float listLeft = std::trunc(framePosition.x - 0.5f * frameWidth);
    const float upperRowTop = std::trunc(containerHeight - HALF_CELL);
    const bool lockedItemOpen = SaveKeys::limiterRelease1Bought.read() != 0;

    for (int item = 1; item <= count; ++item) {
        const int level = ShopCatalog::getLevelKey(item)->read();
        PartsShopCellLayer::params cellParams;
        cellParams.title = engine::tr(ShopCatalog::getTitle(item, level));
        // The price at the present level is what the next purchase costs, and the title and
        // description follow the same level.
        cellParams.price = m_catalog.getPrice(item, level);
        cellParams.caption = engine::tr(CAPTION_BUY);
        cellParams.enabled = true;
        if (item == LOCKED_ITEM && !lockedItemOpen) {
            cellParams.caption = engine::tr(CAPTION_LOCKED);
            cellParams.enabled = false;
        }
        cellParams.description = engine::tr(m_catalog.getDescription(item, level));

        PartsShopCellLayer* cell = PartsShopCellLayer::create(cellParams);
        // A cell that cannot be made leaves a gap, as positions come from the item number and not
        // from a running count.
        if (cell == nullptr) {
            continue;
        }
        // The tag is the item number; onTapBuyBtn reads it back to know what is being bought, and
        // getCell searches by it.
        cell->setTag(item);
        cell->delegate = this;
        cell->showItemIcon(item);

        const bool upperRow = item % 2 == 1;
        // An even item borrows the odd number before it, so both cells of a column get the same x:
        // items 3 and 4 use column 3. Odd numbers rise by 2, which at half a cell each makes a
        // full cell per column. With listLeft 40, item 1 lands at 40 + 106 - 127.2 = 18.8, cut to
        // 18, and item 3 at 230.8, cut to 230.
        const int column = upperRow ? item : item - 1;
        const float x = std::trunc(listLeft + HALF_CELL * column - 127.2f);
        // With a container 424 high upperRowTop is 318, so the upper row sits at 318 - 106 = 212
        // and the lower at 318 - 318 = 0, exactly one cell apart.
        const float y = (upperRow ? -HALF_CELL : -3 * HALF_CELL) + upperRowTop;
        cell->setPosition(x, y);
        m_listContainer->addChild(cell);

        engine::Sprite* separator = nullptr;
        if (upperRow) {
            separator = engine::Sprite::createWithSpriteFrameName(UPPER_SEPARATOR_FRAME);
            if (separator != nullptr) {
                separator->setPosition(x + HALF_CELL, y);
            }
        } else if (item != count) {
            separator = engine::Sprite::createWithSpriteFrameName(COLUMN_SEPARATOR_FRAME);
            if (separator != nullptr) {
                separator->setPosition(x + CELL_SIZE, y + CELL_SIZE);
            }
        }
        if (separator != nullptr) {
            m_listContainer->addChild(separator);
        }
    }

    auto* scrollView =
        engine::ScrollView::create({frameWidth, frameHeight * VIEW_HEIGHT_SHARE}, m_listContainer);
    // The view shows 0.96 of the frame's height, so starting 0.48 below the frame's centre leaves
    // equal margins. For a frame 500 high the view is 480 and starts 240 below the centre, which
    // leaves 10 at each end.
    scrollView->setPosition(framePosition.x - 0.5f * frameWidth, framePosition.y - 0.48f * frameHeight);
    scrollView->setContainerSize({scrollView->getContainerSize().width, containerHeight});
    // Shifts the container down by the part that does not fit, so its top edge meets the top of
    // the view: 500 - 480 = 20 gives an offset of -20. Scrolling is horizontal only, so this
    // vertical offset has to be right from the start.
    scrollView->setContentOffset({0, -(containerHeight - VIEW_HEIGHT_SHARE * frameHeight)}, false);
    scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    scrollView->setBounceable(false);
    holder->addChild(scrollView, 1);
}

void SceneShop::tapBtn(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The tag decides, not the sender's type alone, so this handler ignores a click from any other
    // node.
    if (node == nullptr || node->getTag() != TAG_CLOSE) {
        return;
    }
    SoundEffect::play(SOUND_CLOSE);
    removeFromParent();
}

void SceneShop::onTapBuyBtn(PartsShopCellLayer* cell) {
    if (!m_acceptingTaps || cell == nullptr) {
        return;
    }
    // Closed before the pop-up is raised, because raisePopUp opens it again if no pop-up can be
    // made; the other order would undo that and lock the shop.
    m_acceptingTaps = false;
    SoundEffect::play(SOUND_TAP);
    const int price = cell->getParams().price;
    // Decided now and acted on after the confirmation. A price equal to the balance is affordable:
    // 300 coins buy an item for 300 and leave 0.
    m_canAfford = price <= SaveKeys::coinBalance.read();
    m_selectedPrice = price;
    m_selectedItem = cell->getTag();
    m_selectedCell = cell;
    raisePopUp(MESSAGE_CONFIRM, "はい", "いいえ", POPUP_CONFIRM);
}

// Declining needs no undoing, since nothing is saved before the confirmation; the noted selection
// is simply overwritten by the next buy tap.
void SceneShop::tapNegativeButton(engine::Layer* popup) {
    m_acceptingTaps = true;
    popup->removeFromParent();
}

void SceneShop::tapPositiveButton(engine::Layer* popup) {
    switch (popup->getTag()) {
    case POPUP_TOO_FEW_COINS:
    case POPUP_BOUGHT:
        m_acceptingTaps = true;
        popup->removeFromParent();
        break;
    // Taps are not accepted again here, because the confirmation is followed by a second pop-up
    // whose answer does that. The follow-up is raised before this one is removed.
    case POPUP_CONFIRM:
        if (m_canAfford) {
            purchase();
        } else {
            raisePopUp(MESSAGE_TOO_FEW_COINS, "OK", "", POPUP_TOO_FEW_COINS);
        }
        popup->removeFromParent();
        break;
    default:
        break;
    }
}

// Works on the selection noted by onTapBuyBtn and does not check the balance again, so it may only
// be called once m_canAfford was found true.
void SceneShop::purchase() {
    const int item = m_selectedItem;
    const IntKey* levelKey = ShopCatalog::getLevelKey(item);
    if (levelKey == nullptr || m_selectedCell == nullptr) {
        engine::log::error("shop", "no upgrade with number %d to buy", item);
        m_acceptingTaps = true;
        return;
    }
    // The level bought and the coins paid for it are one purchase.
    UserDefaults::Batch purchaseWrites;
    const int newLevel = levelKey->read() + 1;
    levelKey->write(newLevel);

    PartsShopCellLayer::params cellParams;
    cellParams.title = engine::tr(ShopCatalog::getTitle(item, newLevel));
    // Looked up at the new level, so this is the cost of the following purchase: going from level
    // 2 to 3 puts the price for level 3 on the cell. A value below 1 means there is nothing more
    // to buy.
    cellParams.price = m_catalog.getPrice(item, newLevel);
    cellParams.description = engine::tr(m_catalog.getDescription(item, newLevel));
    // The top level was bought (or the next one has no price): the cell is sold out for good.
    const bool soldOut = cellParams.price < 1;
    if (soldOut) {
        m_selectedCell->setBtnBought();
    }
    cellParams.caption = engine::tr(soldOut ? CAPTION_BOUGHT : CAPTION_BUY);
    cellParams.enabled = !soldOut;
    m_selectedCell->setParams(cellParams);
    m_selectedCell->initLabels();

    // Subtracts the price noted at the tap. The catalog would no longer give it for the saved
    // level, which has already been raised.
    const int balance = SaveKeys::coinBalance.read() - m_selectedPrice;
    SaveKeys::coinBalance.write(balance);
    if (m_coinLabel != nullptr) {
        m_coinLabel->setString(Utility::putComma(balance));
    }

    raisePopUp(MESSAGE_BOUGHT, "OK", "", POPUP_BOUGHT);
    SoundEffect::play(SOUND_BUY);
    if (delegate != nullptr) {
        // The delegate receives the price now shown on the cell, not the amount just paid. By this
        // point the level and the balance are written and the cell is updated.
        delegate->onBuyShopItem(cellParams.price);
    }
}

// Translates all three texts itself, so callers pass the source wording; an empty `negative` is
// used for messages that only need an OK.
void SceneShop::raisePopUp(const char* message, const char* positive, const char* negative, int tag) {
    PopUpLayer* popup = PopUpLayer::create(engine::tr(message), engine::tr(positive), engine::tr(negative));
    if (popup == nullptr) {
        // Nothing would ever answer the question: keep the shop usable instead (the pop-up logged why).
        m_acceptingTaps = true;
        return;
    }
    // Tag and delegate are set before the pop-up is shown, since its answer is delivered through
    // the one and told apart by the other.
    popup->setTag(tag);
    popup->delegate = this;
    addChild(popup);
}

PartsShopCellLayer* SceneShop::getCell(int item) const {
    if (m_listContainer == nullptr) {
        return nullptr;
    }
    // The cast turns both an unknown number and a child that is not a cell into nullptr.
    return dynamic_cast<PartsShopCellLayer*>(m_listContainer->getChildByTag(item));
}
