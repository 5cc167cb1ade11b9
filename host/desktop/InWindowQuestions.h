#pragma once

#include "engine/base/RefPtr.h"
#include "host/desktop/QuestionPanel.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

/// Asks the host's questions inside the game window, one at a time, on the director's overlay
/// (see QuestionPanel), so that the frame loop, the drawing and the music go on. The game stands
/// still beneath an open question: the director is paused, as under the game's own pause pop-up,
/// and its earlier pause state comes back with the answer.
class InWindowQuestions {
public:
    InWindowQuestions() = default;
    /// Takes an open question away unanswered.
    ~InWindowQuestions();
    InWindowQuestions(const InWindowQuestions&) = delete;
    InWindowQuestions& operator=(const InWindowQuestions&) = delete;

    /// Shows the question now, or after those asked before it. `answered` (may be empty) gets
    /// the index of the chosen answer after the panel is gone.
    void ask(const std::string& message, std::vector<std::string> answers, std::function<void(int)> answered);
    /// The question on screen, nullptr when none is.
    QuestionPanel* getOpenPanel() const { return m_open.get(); }
    size_t getWaitingCount() const { return m_waiting.size(); }

private:
    struct Question {
        std::string message;
        std::vector<std::string> answers;
        std::function<void(int)> answered;
    };

    void showNext();
    void close();

    std::deque<Question> m_waiting;
    engine::RefPtr<QuestionPanel> m_open;
    bool m_wasPaused = false;
};
