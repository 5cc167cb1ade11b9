/*
 * Checks that a script of JSON lines becomes a list of timed inputs and that these reach a running
 * scene in the right frame. The parsing tests feed text to the parser and compare the records that
 * come out; pad lines go through one table of good lines and one of bad ones, where each bad line
 * must leave a log entry. The last test joins the parts: it asks the script for due inputs before
 * each step of a headless runner and notes the frame in which the scene's touch listener fires.
 */
#include "host/desktop/InputScript.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "host/desktop/HeadlessPad.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, ReadsTouchesKeysAndAppChangesAndSkipsBadLines) {
    // The line for frame 90 stands first but is expected third, behind frames 30 and 40, so the
    // parser must order inputs by frame and not by their place in the text.
    InputScript script = InputScript::parse(R"({"frame":90,"key":"released","name":"Escape"}
{"frame":30,"touch":"began","id":0,"x":568,"y":426}

not json
{"frame":31,"touch":"wiggle","x":1,"y":2}
{"frame":32,"key":"released","name":"NoSuchKey"}
{"touch":"ended","x":1,"y":2}
{"frame":40,"touch":"ended","id":0,"x":570.5,"y":420}
{"frame":120,"app":"background"}
{"frame":121,"app":"sideways"}
{"frame":130,"mouse":"pressed","button":"right","x":700,"y":500}
{"frame":131,"mouse":"moved","x":710,"y":505}
{"frame":132,"mouse":"released","button":"middle","x":710,"y":505}
{"frame":133,"mouse":"clicked","x":710,"y":505}
)",
                                            "test script");
    const std::vector<ScriptedInput>& inputs = script.getInputs();
    // Thirteen lines hold text and six survive. The others fall out for broken JSON, an unknown
    // touch phase, an unknown key name, a missing frame, an unknown app state, the middle button
    // and an unknown mouse action. The assertion stops the test here because the checks below
    // index up to 5.
    ASSERT_EQ(inputs.size(), 6u);
    EXPECT_EQ(inputs[0].frame, 30u);
    EXPECT_EQ(inputs[0].kind, ScriptedInput::Kind::Touch);
    EXPECT_EQ(inputs[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(inputs[0].point, engine::Vec2(568, 426));
    EXPECT_EQ(inputs[1].frame, 40u);
    EXPECT_EQ(inputs[1].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(inputs[1].point, engine::Vec2(570.5f, 420));
    EXPECT_EQ(inputs[2].kind, ScriptedInput::Kind::Key);
    EXPECT_EQ(inputs[2].key, engine::KeyCode::Escape);
    EXPECT_FALSE(inputs[2].pressed);
    EXPECT_EQ(inputs[3].kind, ScriptedInput::Kind::Background);
    EXPECT_EQ(inputs[4].kind, ScriptedInput::Kind::Mouse);
    EXPECT_EQ(inputs[4].mouseAction, ScriptedInput::MouseAction::Pressed);
    EXPECT_EQ(inputs[4].button, engine::MouseButton::Right);
    EXPECT_EQ(inputs[4].point, engine::Vec2(700, 500));
    EXPECT_EQ(inputs[5].mouseAction, ScriptedInput::MouseAction::Moved);
    // The "moved" line names no button, so this checks the default and not a value read from the
    // text.
    EXPECT_EQ(inputs[5].button, engine::MouseButton::Left) << "the left button unless told";
}

TEST(InputScript, ReadsPadLinesAndSkipsBadOnes) {
    using Action = ScriptedInput::PadAction;
    // One table row: a script line and what it must parse to. Fields that the action doesn't use
    // are left as {} or 0 and are not compared.
    struct Case {
        const char* line;
        Action action;
        ScriptPadButton button;
        ScriptPadAxis axis;
        float value;
    };
    const Case good[] = {
        {R"({"frame":1,"pad":"pressed","button":"a"})", Action::Pressed, ScriptPadButton::A, {}, 0},
        {R"({"frame":1,"pad":"released","button":"dpleft"})",
         Action::Released,
         ScriptPadButton::DpadLeft,
         {},
         0},
        {R"({"frame":1,"pad":"pressed","button":"rightshoulder"})",
         Action::Pressed,
         ScriptPadButton::RightShoulder,
         {},
         0},
        {R"({"frame":1,"pad":"axis","axis":"leftx","value":-1.0})",
         Action::Axis,
         {},
         ScriptPadAxis::LeftX,
         -1},
        {R"({"frame":1,"pad":"axis","axis":"righty","value":0.25})",
         Action::Axis,
         {},
         ScriptPadAxis::RightY,
         0.25f},
        {R"({"frame":1,"pad":"axis","axis":"righttrigger","value":1})",
         Action::Axis,
         {},
         ScriptPadAxis::RightTrigger,
         1},
        {R"({"frame":1,"pad":"connected"})", Action::Connected, {}, {}, 0},
        {R"({"frame":1,"pad":"disconnected"})", Action::Disconnected, {}, {}, 0},
    };
    for (const Case& expected : good) {
        InputScript script = InputScript::parse(expected.line, "test script");
        // Each line is parsed by itself, so exactly one input must come out; front() below needs
        // it to exist.
        ASSERT_EQ(script.getInputs().size(), 1u) << expected.line;
        const ScriptedInput& input = script.getInputs().front();
        EXPECT_EQ(input.kind, ScriptedInput::Kind::Pad) << expected.line;
        EXPECT_EQ(input.padAction, expected.action) << expected.line;
        // A button means something for a press or a release alone, and the axis and value just for
        // an axis move, so a connect row checks nothing but kind and action.
        if (expected.action == Action::Pressed || expected.action == Action::Released) {
            EXPECT_EQ(input.padButton, expected.button) << expected.line;
        }
        if (expected.action == Action::Axis) {
            EXPECT_EQ(input.padAxis, expected.axis) << expected.line;
            EXPECT_EQ(input.padValue, expected.value) << expected.line;
        }
    }

    // The lines fail in different ways: a part is missing, a name is unknown, a type is wrong or a
    // number is out of range. Ranges depend on the axis: a stick takes -1 to 1, so 1.5 fails,
    // while a trigger starts at 0, so -0.5 fails there although it would do for a stick. 1e999 is
    // too large for a double.
    const char* bad[] = {
        R"({"frame":1,"pad":"pressed"})",
        R"({"frame":1,"pad":"pressed","button":"guide"})",
        R"({"frame":1,"pad":"axis","axis":"leftz","value":0})",
        R"({"frame":1,"pad":"axis","axis":"leftx"})",
        R"({"frame":1,"pad":"axis","axis":"leftx","value":"left"})",
        R"({"frame":1,"pad":"axis","axis":"lefty","value":1.5})",
        R"({"frame":1,"pad":"axis","axis":"lefttrigger","value":-0.5})",
        R"({"frame":1,"pad":"axis","axis":"rightx","value":1e999})",
        R"({"frame":1,"pad":"wiggled"})",
        R"({"frame":1,"pad":7})",
    };
    for (const char* line : bad) {
        zerbtest::LogCapture log;
        EXPECT_TRUE(InputScript::parse(line, "test script").getInputs().empty()) << line;
        EXPECT_EQ(log.count("test script line 1 skipped"), 1u) << line;
    }
}

TEST(InputScript, DeliversEachInputWhenItsFrameComes) {
    engine::HeadlessRunner runner;
    engine::Director::instance().runWithScene(engine::Scene::create());
    std::vector<int> touchedAt;
    // Declared outside the loop because the listener captures it by reference and reads the frame
    // being played at the moment the touch arrives.
    uint64_t frame = 0;
    engine::TouchOneByOneListener* listener = engine::TouchOneByOneListener::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        touchedAt.push_back(static_cast<int>(frame));
        return true;
    };
    // The listener is tied to the running scene, so the scene has to be started first.
    engine::Director::instance().getEventDispatcher().addListener(
        listener, engine::Director::instance().getRunningScene());
    // Frame 3 holds a whole tap, yet it adds one entry, as the listener records the start of a
    // touch and not its end. The mouse press in frame 6 names no button and must arrive as a touch
    // too.
    InputScript script = InputScript::parse("{\"frame\":3,\"touch\":\"began\",\"id\":0,\"x\":10,\"y\":10}\n"
                                            "{\"frame\":3,\"touch\":\"ended\",\"id\":0,\"x\":10,\"y\":10}\n"
                                            "{\"frame\":5,\"touch\":\"began\",\"id\":1,\"x\":10,\"y\":10}\n"
                                            "{\"frame\":6,\"mouse\":\"pressed\",\"x\":10,\"y\":10}\n",
                                            "test script");
    HeadlessPad pad(runner.getGamepad());
    // Inputs are delivered before the step of the same frame. Eight frames, 0 to 7, go one past
    // the last scripted input, so a late or repeated delivery would show up in the list.
    for (frame = 0; frame < 8; ++frame) {
        script.deliverDue(frame, runner, pad);
        runner.step(1);
    }
    EXPECT_EQ(touchedAt, (std::vector<int>{3, 5, 6})) << "the left button is finger 0";
}

} // namespace
