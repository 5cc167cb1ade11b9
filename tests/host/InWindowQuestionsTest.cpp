/*
 * Puts questions into the Director's overlay above a scene that counts the keys and touches
 * reaching it, then answers them by key or click. A test asks through InWindowQuestions, sends
 * input through the engine's dispatcher and compares the answer indices collected by the callback.
 * The scene's counters show whether input leaked past the question, and the Director's pause state
 * shows whether the game beneath was held and released.
 */
#include "host/desktop/InWindowQuestions.h"

#include "engine/input/EventListener.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

class InWindowQuestionsTest : public zerbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene beneath counts what reaches it.
        auto* keys = engine::KeyboardListener::create();
        // Releases are counted like presses, so a key whose press closed the question must not
        // deliver its release to the scene either.
        keys->onKeyPressed = [this](engine::KeyCode) { ++sceneKeys; };
        keys->onKeyReleased = [this](engine::KeyCode) { ++sceneKeys; };
        dispatcher().addListener(keys, scene);
        auto* touchListener = engine::TouchOneByOneListener::create();
        // The counter is at least 1 after the increment, so the comparison is true and the scene
        // claims every touch that gets this far.
        touchListener->onTouchBegan = [this](engine::Touch*) { return ++sceneTouches > 0; };
        dispatcher().addListener(touchListener, scene);
    }

    engine::EventDispatcher& dispatcher() { return engine::Director::instance().getEventDispatcher(); }

    void pressKey(engine::KeyCode key) {
        dispatcher().dispatchKey(key, true);
        dispatcher().dispatchKey(key, false);
    }

    // Answer 0 is "Yes" and 1 is "No", the indices that the tests compare with.
    void askYesNo(InWindowQuestions& questions) {
        questions.ask("Quit Zerb?", {"Yes", "No"}, [this](int index) { answers.push_back(index); });
    }

    std::vector<int> answers;
    int sceneKeys = 0;
    int sceneTouches = 0;
};

} // namespace

TEST_F(InWindowQuestionsTest, KeysMoveTheFocusAndChooseWithoutReachingTheGame) {
    struct Case {
        std::vector<engine::KeyCode> keys;
        int answer;
    };
    using engine::KeyCode;
    // The focus starts on 0 and wraps around: Left goes from 0 to 1, and two Tabs go 0, 1, 0.
    // Escape and Back choose the last answer without moving the focus there first.
    const Case cases[] = {
        {{KeyCode::Enter}, 0},
        {{KeyCode::Right, KeyCode::Enter}, 1},
        {{KeyCode::Tab, KeyCode::Tab, KeyCode::Space}, 0},
        {{KeyCode::Left, KeyCode::Enter}, 1},
        {{KeyCode::Escape}, 1},
        {{KeyCode::W, KeyCode::Back}, 1},
    };
    for (const Case& c : cases) {
        InWindowQuestions questions;
        answers.clear();
        askYesNo(questions);
        ASSERT_NE(questions.getOpenPanel(), nullptr);
        for (KeyCode key : c.keys) {
            pressKey(key);
        }
        // The whole list is compared, so a key that answered twice would fail as well.
        EXPECT_EQ(answers, (std::vector<int>{c.answer})) << engine::keyCodeName(c.keys.back());
        EXPECT_EQ(questions.getOpenPanel(), nullptr);
    }
    EXPECT_EQ(sceneKeys, 0);
}

TEST_F(InWindowQuestionsTest, AClickOnAnAnswerChoosesItAndOtherClicksStayWithTheQuestion) {
    InWindowQuestions questions;
    askYesNo(questions);
    QuestionPanel* panel = questions.getOpenPanel();
    ASSERT_NE(panel, nullptr);
    engine::Rect no = panel->getAnswerBox(1);
    engine::Rect yes = panel->getAnswerBox(0);
    // Just outside the box of "No", 5 beyond its edge: still the question's touch, but no answer.
    tap({no.getMidX(), no.getMaxY() + 5});
    // Begins on "Yes" and ends on "No": a choice needs both ends on the same answer.
    touch(engine::TouchPhase::Began, 0, {yes.getMidX(), yes.getMidY()});
    touch(engine::TouchPhase::Ended, 0, {no.getMidX(), no.getMidY()});
    EXPECT_TRUE(answers.empty()) << "beside the answers, or dragged from one to the other";
    tap({no.getMidX(), no.getMidY()});
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_EQ(sceneTouches, 0);
    // The same spot again, now that the question is closed, so the touch goes to the scene.
    tap({no.getMidX(), no.getMidY()});
    EXPECT_EQ(sceneTouches, 1) << "the game has its touches back";
}

TEST_F(InWindowQuestionsTest, TheGameStandsStillBeneathAndQuestionsComeOneAfterTheOther) {
    engine::Director& director = engine::Director::instance();
    int frames = 0;
    director.addFrameHook([&frames] { ++frames; });
    InWindowQuestions questions;
    askYesNo(questions);
    // A note may come without a callback. It waits behind the open question, and the waiting count
    // of 1 leaves the open one out.
    questions.ask("Copied to the clipboard", {"OK"}, nullptr);
    EXPECT_TRUE(director.isPaused());
    EXPECT_EQ(questions.getWaitingCount(), 1u);
    step(3);
    EXPECT_EQ(frames, 3) << "frames go on under the question";

    pressKey(engine::KeyCode::Enter);
    ASSERT_NE(questions.getOpenPanel(), nullptr) << "the note follows";
    EXPECT_EQ(questions.getOpenPanel()->getAnswerCount(), 1u);
    EXPECT_TRUE(director.isPaused());
    pressKey(engine::KeyCode::Escape);
    EXPECT_EQ(questions.getOpenPanel(), nullptr);
    EXPECT_FALSE(director.isPaused());

    // Asked over the game's own pause, the answer leaves the game paused.
    director.pause();
    // The game was already paused before the question, so closing it must bring back that state
    // instead of simply resuming.
    askYesNo(questions);
    pressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(director.isPaused());
}

TEST_F(InWindowQuestionsTest, AQuestionWithoutAnswersIsNotShown) {
    InWindowQuestions questions;
    // With no answers the player could never close the panel, so nothing opens, nothing pauses and
    // the callback is not called.
    questions.ask("Nothing to say", {}, [this](int index) { answers.push_back(index); });
    EXPECT_EQ(questions.getOpenPanel(), nullptr);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_TRUE(answers.empty());
}
