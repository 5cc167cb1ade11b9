#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class KeyboardListener;
class LayerColor;
class SystemLabel;
enum class KeyCode;
} // namespace engine

/// A question drawn inside the game window over whatever runs: a message on a panel and one or
/// two answers below it. While it is shown it keeps every touch and key to itself.
///
/// Answering: a click or tap on an answer; Enter or Space choose the answer with the focus (the
/// first at the start), Left, Right and Tab move the focus, Escape chooses the last answer (the
/// refusing one, or the lone "OK"). Keys act when released, so that the release of the key
/// that answered never reaches the game beneath.
class QuestionPanel : public engine::Node {
public:
    /// `answers` holds one or two captions; `chosen` gets the index of the chosen one, once.
    /// nullptr when there is no answer to offer.
    static QuestionPanel* create(const std::string& message, const std::vector<std::string>& answers,
                                 std::function<void(int)> chosen);

    size_t getAnswerCount() const { return m_answers.size(); }
    int getFocus() const { return m_focus; }
    /// Where answer `index` is, in design points.
    engine::Rect getAnswerBox(int index) const;
    bool isAnswered() const { return m_answered; }

private:
    struct Answer {
        engine::LayerColor* box = nullptr;
        engine::SystemLabel* caption = nullptr;
    };

    bool initWithQuestion(const std::string& message, const std::vector<std::string>& captions,
                          std::function<void(int)> chosen);
    void addAnswers(const std::vector<std::string>& captions, engine::Vec2 panelCorner, float panelWidth);
    void setTouchEvent();
    void setKeyEvent();
    void onKeyReleased(engine::KeyCode key);
    void moveFocus(int step);
    void showFocus();
    void choose(int index);

    std::vector<Answer> m_answers;
    std::function<void(int)> m_chosen;
    int m_focus = 0;
    bool m_answered = false;
};
