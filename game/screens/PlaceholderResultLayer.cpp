/*
 * Shows five battle numbers in a column with an OK button beneath, over a half-transparent
 * background. create passes the records to initWithRecords, which builds everything once, so the
 * texts don't follow later changes. A touch listener holds touches back from the scene below, and
 * the button's handler moves to the home scene a single time.
 */
#include "game/screens/PlaceholderResultLayer.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "game/app/SceneManager.h"
#include "game/store/Utility.h"

#include <array>
#include <string>
#include <utility>

namespace {

constexpr const char* FONT = "image/zerb_white.fnt";
// The last value is the opacity: 100 of 255 lets the arena show through.
constexpr engine::Color4B BACKGROUND_COLOR{100, 100, 100, 100};
constexpr float ROW_HEIGHT = 70;

} // namespace

PlaceholderResultLayer* PlaceholderResultLayer::create(const Records& records) {
    auto* layer = new PlaceholderResultLayer();
    return engine::autoreleaseOrDelete(layer, layer->initWithRecords(records));
}

bool PlaceholderResultLayer::initWithRecords(const Records& records) {
    if (!Layer::init()) {
        return false;
    }
    m_records = records;

    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on, a claimed touch goes no further
    // down.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    engine::Director::instance().getEventDispatcher().addListener(listener, this);

    addChild(engine::LayerColor::create(BACKGROUND_COLOR));

    engine::Size win = engine::Director::instance().getWinSize();
    const std::array<std::pair<const char*, int>, 5> rows{{{"STAGE", records.waveClearCount},
                                                           {"SCORE", records.scoreCount},
                                                           {"COMBO", records.maxCombo},
                                                           {"COIN", records.coinCount},
                                                           {"KILL", records.killCount}}};
    // Five rows of 70 centred on the middle of the screen: the first sits 175 above it and the
    // last 105 below. After the loop y is 175 below the middle, which puts the OK button at 210
    // below.
    float y = win.height / 2 + ROW_HEIGHT * 2.5f;
    for (const auto& [name, value] : rows) {
        std::string text = std::string(name) + "  " + Utility::putComma(value);
        engine::Label* label = engine::Label::createWithBMFont(FONT, text, engine::TextHAlignment::Center);
        label->setPosition(win.width / 2, y);
        addChild(label);
        y -= ROW_HEIGHT;
    }

    // The OK picture lives in the home screen's sheet, which stays in the frame cache.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("image/common-hd.plist");
    // Must come after the sheet is loaded, since the button's picture is named by its frame.
    engine::Button* ok = engine::Button::create("btn_ok.png");
    ok->setPosition(win.width / 2, y - ROW_HEIGHT * 0.5f);
    engine::Label* caption = engine::Label::createWithBMFont(FONT, "OK", engine::TextHAlignment::Center);
    // A child is placed in its parent's own coordinates, so half the button's size is its centre.
    // A button of 200 x 80 gets its caption at (100, 40).
    caption->setPosition(ok->getContentSize().width / 2, ok->getContentSize().height / 2);
    ok->addChild(caption);
    ok->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
        // m_active drops to false on the first tap, so more taps while the scene changes don't
        // start a second change.
        if (type == engine::TouchEventType::Ended && m_active) {
            m_active = false;
            SceneManager::moveScene(SceneManager::HOME);
        }
    });
    addChild(ok);
    return true;
}
