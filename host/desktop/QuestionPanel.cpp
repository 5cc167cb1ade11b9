/*
 * Builds a question from plain layers and labels, centred in the visible area, and turns touches
 * and key releases into one chosen index. initWithQuestion() lays out the message and answers
 * first and then registers the listeners, which work on m_answers and m_focus. Clicks and keys
 * both end in choose(), which lets only the first answer through to the callback.
 */
#include "host/desktop/QuestionPanel.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/SystemLabel.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace {

constexpr const char* FONT = "HiraKakuProN-W6";
constexpr float MESSAGE_FONT_SIZE = 30;
constexpr float ANSWER_FONT_SIZE = 28;
// Wide enough for two answers: 2 * 240 + 40 = 520, which leaves 60 on either side. A third would
// make the row 800 wide, beyond this minimum.
constexpr float MIN_PANEL_WIDTH = 640;
constexpr float MARGIN = 40;
constexpr float ANSWER_WIDTH = 240;
constexpr float ANSWER_HEIGHT = 64;
constexpr float ANSWER_GAP = 40;

// Also the caption colour of the focused answer, where light text would be hard to read on the
// bright box.
const engine::Color4B PANEL_COLOR{24, 32, 48, 255};
const engine::Color4B LIGHT{240, 240, 240, 255};
constexpr engine::Color3B ANSWER_COLOR{60, 72, 96};
constexpr engine::Color3B FOCUSED_ANSWER_COLOR{250, 200, 70};

} // namespace

QuestionPanel* QuestionPanel::create(const std::string& message, const std::vector<std::string>& answers,
                                     std::function<void(int)> chosen) {
    auto* panel = new QuestionPanel();
    return engine::autoreleaseOrDelete(panel, panel->initWithQuestion(message, answers, std::move(chosen)));
}

bool QuestionPanel::initWithQuestion(const std::string& message, const std::vector<std::string>& captions,
                                     std::function<void(int)> chosen) {
    // Refuses an empty list before any layout, as addAnswers() and moveFocus() both rely on at
    // least one answer.
    if (!Node::init() || captions.empty() || captions.size() > 2) {
        return false;
    }
    m_chosen = std::move(chosen);
    engine::Director& director = engine::Director::instance();
    // The node spans the whole window, not just the panel, and the dimming layer is added first so
    // that the panel and texts come after it.
    setContentSize(director.getWinSize());

    // Colour layers keep their colour to themselves, so every part can sit on this plain node.
    addChild(engine::LayerColor::create({0, 0, 0, 150}));
    engine::SystemLabel* text =
        engine::SystemLabel::create(message, FONT, MESSAGE_FONT_SIZE, {}, engine::TextHAlignment::Center);
    text->setTextColor(LIGHT);
    // The panel is sized from the measured text, so the label is made before the panel but added
    // after it.
    engine::Size textSize = text->getContentSize();

    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    // A text 700 wide gives a panel of 780 and a short one the minimum of 640; a visible area of
    // 600 caps both at 600.
    float width = std::min(std::max(MIN_PANEL_WIDTH, textSize.width + 2 * MARGIN), visible.width);
    // From the bottom up: margin, answers, margin, text, margin. A text 100 high gives 100 + 64 +
    // 120 = 284.
    float height = textSize.height + ANSWER_HEIGHT + 3 * MARGIN;
    engine::Vec2 corner{origin.x + (visible.width - width) * 0.5f,
                        origin.y + (visible.height - height) * 0.5f};
    engine::LayerColor* panel = engine::LayerColor::create(PANEL_COLOR, width, height);
    panel->setPosition(corner);
    addChild(panel);

    // The point is the middle of the text, above two margins and the answer row: for a height of
    // 100, 80 + 64 + 50 = 194 over the panel's lower edge.
    text->setPosition(
        {corner.x + width * 0.5f, corner.y + 2 * MARGIN + ANSWER_HEIGHT + textSize.height * 0.5f});
    addChild(text);
    addAnswers(captions, corner, width);
    // Needs the answers from addAnswers(); it colours the first one, as m_focus starts at 0.
    showFocus();
    setTouchEvent();
    setKeyEvent();
    return true;
}

void QuestionPanel::addAnswers(const std::vector<std::string>& captions, engine::Vec2 panelCorner,
                               float panelWidth) {
    // The captions must not be empty: size() - 1 is unsigned and would wrap round. Two answers
    // give 520, one gives 240, so in a 640 wide panel the row starts 60 or 200 from the left edge.
    float rowWidth = captions.size() * ANSWER_WIDTH + (captions.size() - 1) * ANSWER_GAP;
    float x = panelCorner.x + (panelWidth - rowWidth) * 0.5f;
    for (const std::string& caption : captions) {
        Answer answer;
        answer.box = engine::LayerColor::create({ANSWER_COLOR, 255}, ANSWER_WIDTH, ANSWER_HEIGHT);
        answer.box->setPosition({x, panelCorner.y + MARGIN});
        addChild(answer.box);
        answer.caption = engine::SystemLabel::create(caption, FONT, ANSWER_FONT_SIZE);
        // Boxes are placed by their lower left corner and captions by their middle, hence the half
        // box added here.
        answer.caption->setPosition(answer.box->getPosition() +
                                    engine::Vec2{ANSWER_WIDTH, ANSWER_HEIGHT} * 0.5f);
        addChild(answer.caption);
        m_answers.push_back(answer);
        x += ANSWER_WIDTH + ANSWER_GAP;
    }
}

// Converts the box's place in this node to world space, so it can be compared with touch
// locations. An index out of range gives an empty rectangle.
engine::Rect QuestionPanel::getAnswerBox(int index) const {
    if (index < 0 || index >= static_cast<int>(m_answers.size())) {
        return {};
    }
    engine::Vec2 corner = convertToWorldSpace(m_answers[index].box->getPosition());
    return {corner.x, corner.y, ANSWER_WIDTH, ANSWER_HEIGHT};
}

void QuestionPanel::setTouchEvent() {
    auto* touches = engine::TouchOneByOneListener::create();
    touches->setSwallowTouches(true);
    // Claims each touch, even one beside the answers, so that it is swallowed and cannot reach
    // what lies beneath.
    touches->onTouchBegan = [](engine::Touch*) { return true; };
    touches->onTouchEnded = [this](engine::Touch* touch) {
        for (int index = 0; index < static_cast<int>(m_answers.size()); ++index) {
            // Both ends of the click on the same answer, as with the game's buttons.
            if (getAnswerBox(index).containsPoint(touch->getStartLocation()) &&
                getAnswerBox(index).containsPoint(touch->getLocation())) {
                choose(index);
                return;
            }
        }
    };
    engine::Director::instance().getEventDispatcher().addListener(touches, this);
}

void QuestionPanel::setKeyEvent() {
    auto* keys = engine::KeyboardListener::create();
    keys->setSwallowKeys(true);
    keys->onKeyPressed = [](engine::KeyCode) {};
    keys->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::instance().getEventDispatcher().addListener(keys, this);
}

void QuestionPanel::onKeyReleased(engine::KeyCode key) {
    switch (key) {
    case engine::KeyCode::Left:
    case engine::KeyCode::Up:
        moveFocus(-1);
        break;
    case engine::KeyCode::Right:
    case engine::KeyCode::Down:
    case engine::KeyCode::Tab:
        moveFocus(1);
        break;
    case engine::KeyCode::Enter:
    case engine::KeyCode::Space:
        choose(m_focus);
        break;
    case engine::KeyCode::Escape:
    case engine::KeyCode::Back:
        // The last index is 1 with two answers and 0 with a lone one.
        choose(static_cast<int>(m_answers.size()) - 1);
        break;
    default:
        break;
    }
}

void QuestionPanel::moveFocus(int step) {
    int count = static_cast<int>(m_answers.size());
    // Adding count keeps the left side from going negative, as % would keep the sign: with two
    // answers, focus 0 and step -1 give (0 - 1 + 2) % 2 = 1. With one answer the focus stays at 0.
    m_focus = (m_focus + step + count) % count;
    showFocus();
}

void QuestionPanel::showFocus() {
    // Repaints every answer, so the one that lost the focus gets its plain colours back.
    for (int index = 0; index < static_cast<int>(m_answers.size()); ++index) {
        bool focused = index == m_focus;
        m_answers[index].box->setColor(focused ? FOCUSED_ANSWER_COLOR : ANSWER_COLOR);
        m_answers[index].caption->setTextColor(focused ? PANEL_COLOR : LIGHT);
    }
}

void QuestionPanel::choose(int index) {
    if (m_answered) {
        return;
    }
    // Set before the callback runs, so a second click or key, or a call from within the callback,
    // cannot answer again.
    m_answered = true;
    if (m_chosen) {
        // The callback may remove this panel; keep it alive until the call is over.
        engine::RefPtr<QuestionPanel> keep(this);
        m_chosen(index);
    }
}
