/*
 * Builds the pop-up entirely in code: init places a dimmed backdrop, a panel, two level rows, the
 * shake row and the OK button around the centre of the visible area. Each click handler writes the
 * new value to its store first, then redraws by reading the store back, so no setting is kept in
 * the layer itself. m_rows only links a saved key to the widgets that show it, and the handlers
 * find their row by its index there.
 */
#include "game/screens/SceneSettings.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "game/store/GameSettings.h"
#include "game/store/PlayerSettings.h"
#include "game/store/SoundEffect.h"

namespace {

constexpr const char* FONT = "image/zerb_white.fnt";
constexpr const char* PANEL_FRAME = "popup_panel.png";
constexpr const char* BUTTON_FRAME = "btn_yellow.png";
constexpr const char* SOUND_CHANGE = "sound/pi.mp3";
constexpr const char* SOUND_CLOSE = "sound/btn_ok.mp3";
const engine::Color4B DIM_COLOR{0, 0, 0, 200};

/// Places, from the centre of the visible area.
constexpr float TITLE_RISE = 155;
// Rows step down from here: 80, then 80 - 75 = 5, then 80 - 150 = -70 for the shake row. The OK
// button at -160 is the next thing below, so a fourth row would land at -145 and overlap it.
constexpr float FIRST_ROW_RISE = 80;
constexpr float ROW_SPACING = 75;
// The captions' left edge, since they are anchored at x 0 so that texts of different lengths line
// up. The other three x values are widget centres.
constexpr float CAPTION_X = -280;
constexpr float MINUS_X = 80;
constexpr float VALUE_X = 170;
constexpr float PLUS_X = 260;
constexpr float CLOSE_DROP = -160;

// The text passes through the translation table, so callers hand over the source wording. The
// position is in the parent's own coordinates. The returned label lets a caller that starts with
// an empty text fill it in later.
engine::Label* addText(engine::Node* parent, const std::string& text, engine::Vec2 position,
                       engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Label* label = engine::Label::createWithBMFont(FONT, engine::tr(text));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

engine::Button* addButton(engine::Node* parent, const char* normal, const char* pressed,
                          engine::Vec2 position) {
    engine::Button* button = engine::Button::create(normal, pressed);
    button->setPosition(position);
    parent->addChild(button);
    return button;
}

} // namespace

SceneSettings* SceneSettings::create() {
    auto* layer = new SceneSettings();
    return engine::autoreleaseOrDelete(layer, layer->init());
}

engine::Button* SceneSettings::createButton() {
    engine::Button* button = engine::Button::create(BUTTON_FRAME);
    // The caption is a child of the button, so half the button's content size is its centre,
    // wherever the opening screen puts the button.
    addText(button, "せってい",
            engine::Vec2{button->getContentSize().width, button->getContentSize().height} * 0.5f);
    return button;
}

bool SceneSettings::init() {
    if (!Layer::init()) {
        return false;
    }
    // Created before anything is attached or registered, so a missing picture ends init with no
    // listener or child left to undo.
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(PANEL_FRAME);
    if (panel == nullptr) {
        engine::log::error("settings", "the panel picture %s is missing; no settings", PANEL_FRAME);
        return false;
    }
    setTouchEvent();
    addChild(engine::LayerColor::create(DIM_COLOR));
    engine::Director& director = engine::Director::instance();
    // The origin is added because the visible area need not start at 0, 0; half the size alone
    // would then be off centre.
    engine::Vec2 centre =
        director.getVisibleOrigin() +
        engine::Vec2{director.getVisibleSize().width, director.getVisibleSize().height} * 0.5f;
    panel->setPosition(centre);
    addChild(panel);
    addText(this, "せってい", centre + engine::Vec2{0, TITLE_RISE});

    addRow(PlayerSettings::musicLevel, "おんがく", centre + engine::Vec2{0, FIRST_ROW_RISE});
    addRow(PlayerSettings::effectsLevel, "こうかおん",
           centre + engine::Vec2{0, FIRST_ROW_RISE - ROW_SPACING});
    addShakeRow(centre + engine::Vec2{0, FIRST_ROW_RISE - 2 * ROW_SPACING});

    engine::Vec2 closeAt = centre + engine::Vec2{0, CLOSE_DROP};
    m_closeButton = addButton(this, "btn_ok.png", "btn_ok_on.png", closeAt);
    m_closeButton->addClickEventListener([this](engine::Ref*) { close(); });
    m_closeButton->setBackButton(true);
    addText(m_closeButton, "OK",
            engine::Vec2{m_closeButton->getContentSize().width, m_closeButton->getContentSize().height} *
                0.5f);
    return true;
}

// Both parts are needed: returning true claims the touch, and swallowing keeps a claimed touch
// from the listeners behind this layer.
void SceneSettings::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

// The row keeps the address of `key`, so the key must outlive the pop-up. Rows appear in m_rows in
// the order of the calls.
bool SceneSettings::addRow(const IntKey& key, const char* caption, engine::Vec2 centre) {
    Row row;
    row.key = &key;
    addText(this, caption, centre + engine::Vec2{CAPTION_X, 0}, {0, 0.5f});
    row.minus = addButton(this, "btn_minus.png", "btn_minus_on.png", centre + engine::Vec2{MINUS_X, 0});
    row.value = addText(this, "", centre + engine::Vec2{VALUE_X, 0});
    row.plus = addButton(this, "btn_plus.png", "btn_plus_on.png", centre + engine::Vec2{PLUS_X, 0});
    // Taken before push_back, so it is the index the row is about to get. The handlers capture
    // this number and not a reference, because `row` is a local and the vector may move its
    // elements when it grows.
    size_t index = m_rows.size();
    row.minus->addClickEventListener([this, index](engine::Ref*) { change(index, -1); });
    row.plus->addClickEventListener([this, index](engine::Ref*) { change(index, 1); });
    showValue(row);
    m_rows.push_back(row);
    return true;
}

// The sum is not limited here; showValue disables the button at either end of the scale, so a step
// past it is not offered.
void SceneSettings::change(size_t index, int step) {
    const Row& row = m_rows[index];
    PlayerSettings::write(*row.key, PlayerSettings::read(*row.key) + step);
    showValue(row);
    // Played after the change, so the effects' row sounds at its new level.
    SoundEffect::play(SOUND_CHANGE);
}

void SceneSettings::showValue(const Row& row) {
    int level = PlayerSettings::read(*row.key);
    // Multiplies before dividing, since this is integer arithmetic: with 10 steps, level 3 gives
    // 300 / 10 = 30, while 3 / 10 would already be 0.
    row.value->setString(engine::format("{}%", level * 100 / PlayerSettings::LEVEL_STEPS));
    // The ends of the scale grey their button out, as the level-up layer does.
    for (auto [button, usable] :
         {std::pair{row.minus, level > 0}, std::pair{row.plus, level < PlayerSettings::LEVEL_STEPS}}) {
        button->setEnabled(usable);
        button->setColor(usable ? engine::Color3B::WHITE : engine::Color3B{110, 110, 110});
    }
}

void SceneSettings::addShakeRow(engine::Vec2 centre) {
    addText(this, "がめんのゆれ", centre + engine::Vec2{CAPTION_X, 0}, {0, 0.5f});
    // One button serves both states; its label alone tells them apart, and showShake fills that in
    // at the end of this method, once the label exists.
    m_shakeButton = addButton(this, BUTTON_FRAME, "", centre + engine::Vec2{VALUE_X, 0});
    m_shakeLabel = addText(
        m_shakeButton, "",
        engine::Vec2{m_shakeButton->getContentSize().width, m_shakeButton->getContentSize().height} * 0.5f);
    m_shakeButton->addClickEventListener([this](engine::Ref*) { toggleShake(); });
    showShake();
}

// The new state is the opposite of the stored one, not of the text on the button, and the label is
// then read from the store again.
void SceneSettings::toggleShake() {
    GameSettings::setScreenShakeOn(!GameSettings::isScreenShakeOn());
    showShake();
    SoundEffect::play(SOUND_CHANGE);
}

void SceneSettings::showShake() {
    m_shakeLabel->setString(engine::tr(GameSettings::isScreenShakeOn() ? "ON" : "OFF"));
}

// Nothing needs saving here, as each change was written when it was made. Removal comes last
// because it may release this layer, after which no member may be touched.
void SceneSettings::close() {
    SoundEffect::play(SOUND_CLOSE);
    removeFromParent();
}
