/*
 * Assembles a modal message box and turns button clicks into a sound and a delegate call. Setup
 * checks the captions, loads the layout, blocks touches, lays a dim layer under the layout, and
 * puts the message where the layout's placeholder stands. The captions then decide whether both
 * buttons stay or one is centred and the other hidden. Captions are optional nodes, while a button
 * whose caption was given must exist or the pop-up is refused.
 */
#include "game/screens/PopUpLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr const char* LAYOUT_FILE = "image/PopUp_1.json";
constexpr const char* MESSAGE_FONT = "image/zerb_white.fnt";
constexpr const char* SOUND_POSITIVE = "sound/btn_ok.mp3";
constexpr const char* SOUND_NEGATIVE = "sound/btn_ng.mp3";

constexpr int TAG_MESSAGE_PLACEHOLDER = 1;
constexpr int TAG_POSITIVE_BUTTON = 2;
constexpr int TAG_NEGATIVE_BUTTON = 3;
constexpr int TAG_POSITIVE_CAPTION = 4;
constexpr int TAG_NEGATIVE_CAPTION = 5;

/// Dims everything beneath the pop-up.
constexpr engine::Color4B DIM_COLOR{0, 0, 0, 200};

// A caption node that is null or not a Label fails the cast and is left alone, so the button works
// without its text.
void setCaption(engine::Node* caption, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(caption)) {
        label->setString(text);
    }
}

void hide(engine::Node* node) {
    if (node != nullptr) {
        node->setVisible(false);
    }
}

} // namespace

PopUpLayer* PopUpLayer::create(const std::string& message, const std::string& positiveCaption,
                               const std::string& negativeCaption) {
    auto* layer = new PopUpLayer();
    return engine::autoreleaseOrDelete(layer,
                                       layer->initWithMessage(message, positiveCaption, negativeCaption));
}

bool PopUpLayer::initWithMessage(const std::string& message, const std::string& positiveCaption,
                                 const std::string& negativeCaption) {
    // The choice of the back button further down relies on this: with at least one caption given,
    // it picks a button that has been asked for.
    if (positiveCaption.empty() && negativeCaption.empty()) {
        return false;
    }
    if (!Layer::init()) {
        return false;
    }
    // A pop-up without its layout would have no button to close it and would trap the player
    // under a modal layer, so it is not shown at all.
    engine::Node* root = engine::LayoutLoader::load(LAYOUT_FILE);
    if (root == nullptr) {
        engine::log::error("popup", "cannot show the pop-up \"%s\": layout %s is unreadable", message.c_str(),
                           LAYOUT_FILE);
        return false;
    }
    setTouchEvent();

    addChild(engine::LayerColor::create(DIM_COLOR));
    addChild(root);

    // Built in code rather than taken from the layout; the placeholder supplies just the anchor
    // point and the position.
    m_messageLabel = engine::Label::createWithBMFont(MESSAGE_FONT, message, engine::TextHAlignment::Center);
    if (engine::Node* placeholder = root->getChildByTag(TAG_MESSAGE_PLACEHOLDER)) {
        placeholder->setVisible(false);
        m_messageLabel->setAnchorPoint(placeholder->getAnchorPoint());
        m_messageLabel->setPosition(placeholder->getPosition());
    } else {
        engine::log::warn("popup", "%s has no message placeholder (tag %d); the message is centred",
                          LAYOUT_FILE, TAG_MESSAGE_PLACEHOLDER);
        engine::Size win = engine::Director::instance().getWinSize();
        m_messageLabel->setPosition(win.width / 2, win.height / 2);
    }
    // Added to the layout root, not to this layer, because the copied position is in the root's
    // coordinates.
    root->addChild(m_messageLabel);

    m_positiveButton = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_POSITIVE_BUTTON));
    m_negativeButton = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_NEGATIVE_BUTTON));
    engine::Node* positiveLabel = root->getChildByTag(TAG_POSITIVE_CAPTION);
    engine::Node* negativeLabel = root->getChildByTag(TAG_NEGATIVE_CAPTION);
    // A missing button matters only if its caption was given: with "OK" and an empty negative
    // caption, a layout without the negative button still passes. Past this check the code calls
    // methods on the requested buttons without testing them for null.
    if ((!positiveCaption.empty() && m_positiveButton == nullptr) ||
        (!negativeCaption.empty() && m_negativeButton == nullptr)) {
        engine::log::error("popup", "%s lacks a button (tags %d and %d); the pop-up \"%s\" is not shown",
                           LAYOUT_FILE, TAG_POSITIVE_BUTTON, TAG_NEGATIVE_BUTTON, message.c_str());
        return false;
    }

    // On the desktop and with a gamepad, the back key answers as "no" does, or as the lone button.
    (negativeCaption.empty() ? m_positiveButton : m_negativeButton)->setBackButton(true);
    // Two captions keep both buttons where the layout puts them. With a single caption, the
    // branches below connect that button alone and hide the other.
    if (!positiveCaption.empty() && !negativeCaption.empty()) {
        m_positiveButton->addClickEventListener([this](engine::Ref* sender) { tapPositive(sender); });
        setCaption(positiveLabel, positiveCaption);
        m_negativeButton->addClickEventListener([this](engine::Ref* sender) { tapNegative(sender); });
        setCaption(negativeLabel, negativeCaption);
    } else if (!positiveCaption.empty()) {
        m_positiveButton->addClickEventListener([this](engine::Ref* sender) { tapPositive(sender); });
        placeLoneButton(m_positiveButton, positiveLabel, positiveCaption, m_negativeButton, negativeLabel);
    } else {
        m_negativeButton->addClickEventListener([this](engine::Ref* sender) { tapNegative(sender); });
        placeLoneButton(m_negativeButton, negativeLabel, negativeCaption, m_positiveButton, positiveLabel);
    }
    return true;
}

// Does nothing in a pop-up with a lone negative button: placeLoneButton has hidden the positive
// one, so the visibility test fails and the back key stays where setup put it.
void PopUpLayer::letBackPressPositive() {
    if (m_positiveButton != nullptr && m_positiveButton->isVisible()) {
        m_positiveButton->setBackButton(true);
        if (m_negativeButton != nullptr) {
            m_negativeButton->setBackButton(false);
        }
    }
}

void PopUpLayer::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from the listeners behind this
    // one. A false here would let taps through to the screen underneath.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [](engine::Touch*) {};
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

void PopUpLayer::placeLoneButton(engine::Button* button, engine::Node* caption, const std::string& text,
                                 engine::Button* absentButton, engine::Node* absentCaption) {
    // Only x changes; the height stays as laid out. In a window 1000 wide the button goes to x =
    // 500.
    button->setPositionX(engine::Director::instance().getWinSize().width / 2);
    hide(absentButton);
    hide(absentCaption);
    if (caption != nullptr) {
        // Has to follow the button's move, since it copies the button's new position.
        caption->setPosition(button->getPosition());
        setCaption(caption, text);
    }
}

void PopUpLayer::tapPositive(engine::Ref*) {
    // Played before the delegate is told, so the sound does not depend on a delegate being set.
    engine::AudioEngine::instance().playEffect(SOUND_POSITIVE, false, 1.0f, 0.0f, 1.0f);
    if (delegate != nullptr) {
        // Keep this the last step: the delegate may remove the pop-up during the call, so no
        // member should be used afterwards.
        delegate->tapPositiveButton(this);
    }
}

void PopUpLayer::tapNegative(engine::Ref*) {
    engine::AudioEngine::instance().playEffect(SOUND_NEGATIVE, false, 1.0f, 0.0f, 1.0f);
    if (delegate != nullptr) {
        // Last for the same reason as in tapPositive: the receiver may remove this layer inside
        // the call.
        delegate->tapNegativeButton(this);
    }
}
