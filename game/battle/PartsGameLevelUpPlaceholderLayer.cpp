/*
 * Shows a dimmed notice with a title and one button until the player confirms. Confirmation comes
 * from the button, or from a touch anywhere when the button has no picture. Both ways lead to the
 * same method, which tells the delegate and then takes the layer off its parent.
 */
#include "game/battle/PartsGameLevelUpPlaceholderLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/SystemLabel.h"
#include "engine/ui/Button.h"
#include "game/growth/PartsGameLevelUpLayerDelegate.h"

namespace {

constexpr const char* FONT = "HiraKakuProN-W6";
constexpr engine::Color4B DIM_COLOR{0, 0, 0, 200};

} // namespace

PartsGameLevelUpPlaceholderLayer* PartsGameLevelUpPlaceholderLayer::create() {
    auto* layer = new PartsGameLevelUpPlaceholderLayer();
    return engine::autoreleaseOrDelete(layer, layer->init());
}

bool PartsGameLevelUpPlaceholderLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Size win = engine::Director::instance().getWinSize();
    addChild(engine::LayerColor::create(DIM_COLOR));

    engine::SystemLabel* title = engine::SystemLabel::create("LEVEL UP", FONT, 72);
    title->setPosition(win.width / 2, win.height * 0.6f);
    addChild(title);

    engine::Button* ok = engine::Button::create("btn_ok.png");
    ok->setPosition(win.width / 2, win.height * 0.4f);
    engine::SystemLabel* caption = engine::SystemLabel::create("OK", FONT, 36);
    caption->setPosition(ok->getContentSize().width / 2, ok->getContentSize().height / 2);
    ok->addChild(caption);
    ok->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) {
            confirm();
        }
    });
    addChild(ok);
    // Without its picture the button cannot be touched; the player must still get out.
    m_buttonShown = ok->getContentSize().width > 0;

    // Returning true from the began handler claims the touch, and swallowing then withholds it
    // from listeners further back. The ended handler closes the layer only when the button has no
    // width; otherwise a touch beside the button does nothing.
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*) {
        if (!m_buttonShown) {
            confirm();
        }
    };
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
    return true;
}

void PartsGameLevelUpPlaceholderLayer::confirm() {
    // The delegate may drop the layer during its call, so this reference keeps the object valid
    // until the removal below has run.
    engine::RefPtr<PartsGameLevelUpPlaceholderLayer> keepAlive(this);
    if (delegate != nullptr) {
        delegate->completePowerUp();
    }
    removeFromParent();
}
