/*
 * Queues questions and shows them one after another, with the director paused while a panel is
 * open. ask() fills the queue, showNext() turns its front entry into a panel, and that panel's
 * callback closes it, reports the answer and calls showNext() again.
 */
#include "host/desktop/InWindowQuestions.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

InWindowQuestions::~InWindowQuestions() {
    m_waiting.clear();
    close();
}

void InWindowQuestions::ask(const std::string& message, std::vector<std::string> answers,
                            std::function<void(int)> answered) {
    m_waiting.push_back({message, std::move(answers), std::move(answered)});
    if (!m_open) {
        showNext();
    }
}

void InWindowQuestions::showNext() {
    // A second pass happens only when no panel could be made for the question just taken.
    while (!m_waiting.empty() && !m_open) {
        Question question = std::move(m_waiting.front());
        m_waiting.pop_front();
        std::function<void(int)> answered = std::move(question.answered);
        m_open = QuestionPanel::create(question.message, question.answers, [this, answered](int index) {
            // Closing first lets the callback ask() again: the queue's front then opens at once,
            // and the showNext() below finds m_open set.
            close();
            if (answered) {
                answered(index);
            }
            showNext();
        });
        if (!m_open) {
            engine::log::warn("host", "a question without answers is not shown: %s",
                              question.message.c_str());
            continue;
        }
        engine::Director& director = engine::Director::instance();
        if (director.getOverlay() == nullptr) {
            director.setOverlay(engine::Node::create());
        }
        director.getOverlay()->addChild(m_open.get());
        // Must be read before pause(), or close() would never resume the game.
        m_wasPaused = director.isPaused();
        director.pause();
    }
}

void InWindowQuestions::close() {
    if (!m_open) {
        return;
    }
    m_open->removeFromParent();
    m_open = nullptr;
    if (!m_wasPaused) {
        engine::Director::instance().resume();
    }
}
