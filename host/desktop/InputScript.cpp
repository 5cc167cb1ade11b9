/*
 * Turns a text of JSON lines into inputs sorted by frame and hands them out as the caller's frame
 * count reaches them. load() reads the file and passes its text to parse(), which gives each line
 * to parseLine(); a refused line costs only itself, as its reason is logged and the rest still
 * plays. Delivery walks the sorted list with one cursor, m_next, that only moves forward, so a
 * script plays once. Both delivering methods share that cursor, so an input passed over by one
 * cannot be delivered later by the other.
 */
#include "host/desktop/InputScript.h"

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/headless/HeadlessRunner.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

namespace {

constexpr const char* LOG_TAG = "input";

// Matches the exact lower-case word; "Began" gives nothing, and parseLine() then refuses the line.
std::optional<engine::TouchPhase> touchPhase(const std::string& name) {
    if (name == "began") {
        return engine::TouchPhase::Began;
    }
    if (name == "moved") {
        return engine::TouchPhase::Moved;
    }
    if (name == "ended") {
        return engine::TouchPhase::Ended;
    }
    if (name == "cancelled") {
        return engine::TouchPhase::Cancelled;
    }
    return std::nullopt;
}

std::optional<ScriptedInput::MouseAction> mouseAction(const std::string& name) {
    if (name == "pressed") {
        return ScriptedInput::MouseAction::Pressed;
    }
    if (name == "moved") {
        return ScriptedInput::MouseAction::Moved;
    }
    if (name == "released") {
        return ScriptedInput::MouseAction::Released;
    }
    return std::nullopt;
}

// The words a script may use for buttons. The error text in parsePadLine() repeats this list by
// hand, so a new entry has to be added there too.
constexpr std::pair<const char*, ScriptPadButton> PAD_BUTTONS[] = {
    {"a", ScriptPadButton::A},
    {"b", ScriptPadButton::B},
    {"x", ScriptPadButton::X},
    {"y", ScriptPadButton::Y},
    {"back", ScriptPadButton::Back},
    {"start", ScriptPadButton::Start},
    {"leftshoulder", ScriptPadButton::LeftShoulder},
    {"rightshoulder", ScriptPadButton::RightShoulder},
    {"dpup", ScriptPadButton::DpadUp},
    {"dpdown", ScriptPadButton::DpadDown},
    {"dpleft", ScriptPadButton::DpadLeft},
    {"dpright", ScriptPadButton::DpadRight},
};

constexpr std::pair<const char*, ScriptPadAxis> PAD_AXES[] = {
    {"leftx", ScriptPadAxis::LeftX},
    {"lefty", ScriptPadAxis::LeftY},
    {"rightx", ScriptPadAxis::RightX},
    {"righty", ScriptPadAxis::RightY},
    {"lefttrigger", ScriptPadAxis::LeftTrigger},
    {"righttrigger", ScriptPadAxis::RightTrigger},
};

// Looks through the table from the front for an exact, case-sensitive match; "leftx" is found in
// PAD_AXES, "LeftX" is not. N is deduced from the array, so a table can grow without a change
// here.
template <class Value, size_t N>
std::optional<Value> findNamed(const std::pair<const char*, Value> (&table)[N], const std::string& name) {
    for (const auto& [known, value] : table) {
        if (name == known) {
            return value;
        }
    }
    return std::nullopt;
}

// Triggers rest at 0 and have no negative side, so their range check differs from the sticks'.
bool isTrigger(ScriptPadAxis axis) {
    return axis == ScriptPadAxis::LeftTrigger || axis == ScriptPadAxis::RightTrigger;
}

/// A pad line's fields into `input`; false with the reason in `problem`.
bool parsePadLine(const engine::Json& object, const std::string& action, ScriptedInput& input,
                  std::string& problem) {
    // Set before the checks, so `input` may be half filled when this returns false; parseLine()
    // then drops it.
    input.kind = ScriptedInput::Kind::Pad;
    // These two need no further field, so a stray "button" or "axis" in the line is not looked at.
    if (action == "connected" || action == "disconnected") {
        input.padAction = action == "connected" ? ScriptedInput::PadAction::Connected
                                                : ScriptedInput::PadAction::Disconnected;
        return true;
    }
    if (action == "pressed" || action == "released") {
        std::optional<ScriptPadButton> button = findNamed(PAD_BUTTONS, engine::memberText(object, "button"));
        if (!button) {
            problem = "a pad button needs a known \"button\" (a, b, x, y, back, start, leftshoulder, "
                      "rightshoulder, dpup, dpdown, dpleft, dpright)";
            return false;
        }
        input.padAction =
            action == "pressed" ? ScriptedInput::PadAction::Pressed : ScriptedInput::PadAction::Released;
        input.padButton = *button;
        return true;
    }
    if (action == "axis") {
        std::optional<ScriptPadAxis> axis = findNamed(PAD_AXES, engine::memberText(object, "axis"));
        // Fetched as a member rather than with a default, so that a missing value is refused
        // instead of being read as a centred stick.
        const engine::Json* value = engine::findMember(object, "value");
        if (!axis || value == nullptr || !value->is_number()) {
            problem = "a pad axis needs a known \"axis\" (leftx, lefty, rightx, righty, lefttrigger, "
                      "righttrigger) and a \"value\"";
            return false;
        }
        // Checked as a double, before narrowing: 1.00000001 is refused here, while as a float it
        // would round to 1 and pass.
        double position = value->get<double>();
        double lowest = isTrigger(*axis) ? 0.0 : -1.0;
        // With -0.5, a stick passes (lowest is -1) and a trigger fails (lowest is 0). Writing the
        // test as a negated range also refuses a NaN, for which both comparisons are false.
        if (!(position >= lowest && position <= 1.0)) {
            problem = isTrigger(*axis) ? "a trigger's \"value\" lies from 0 to 1"
                                       : "a stick's \"value\" lies from -1 to 1";
            return false;
        }
        input.padAction = ScriptedInput::PadAction::Axis;
        input.padAxis = *axis;
        input.padValue = static_cast<float>(position);
        return true;
    }
    problem = "\"pad\" is pressed, released, axis, connected or disconnected";
    return false;
}

/// The design point of a line's "x" and "y", nothing when either is missing.
std::optional<engine::Vec2> pointOf(const engine::Json& object) {
    const engine::Json* x = engine::findMember(object, "x");
    const engine::Json* y = engine::findMember(object, "y");
    // A coordinate written as text, such as "568" in quotes, counts as missing.
    if (x == nullptr || !x->is_number() || y == nullptr || !y->is_number()) {
        return std::nullopt;
    }
    return engine::Vec2{x->get<float>(), y->get<float>()};
}

/// The input a line describes, or nothing with the reason in `problem`.
std::optional<ScriptedInput> parseLine(const std::string& line, const std::string& nameForLog,
                                       std::string& problem) {
    // Valid JSON that is no object, such as a bare number or an array, is refused as well, since
    // the lookups below need members.
    std::optional<engine::Json> object = engine::parseJson(line, nameForLog);
    if (!object || !object->is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    const engine::Json* frame = engine::findMember(*object, "frame");
    // The sign is tested on a signed value before the unsigned read below; otherwise -1 would
    // become a huge frame that is never reached.
    if (frame == nullptr || !frame->is_number_integer() || frame->get<int64_t>() < 0) {
        problem = "no \"frame\" number";
        return std::nullopt;
    }
    ScriptedInput input;
    input.frame = frame->get<uint64_t>();
    // The kinds are tried in a fixed order: touch, mouse, key, pad, app. A line with members of
    // two kinds is taken as the first of them, and if that one is faulty the line is refused
    // without trying the next.
    if (const engine::Json* touch = engine::findMember(*object, "touch")) {
        std::optional<engine::TouchPhase> phase = touchPhase(engine::jsonText(*touch));
        std::optional<engine::Vec2> point = pointOf(*object);
        if (!phase || !point) {
            problem = "a touch needs \"touch\" (began, moved, ended, cancelled), \"x\" and \"y\"";
            return std::nullopt;
        }
        input.kind = ScriptedInput::Kind::Touch;
        input.phase = *phase;
        // Scripts with a single finger may leave "id" out; their touches then share id 0.
        input.touchId = engine::memberInt(*object, "id", 0);
        input.point = *point;
        return input;
    }
    if (const engine::Json* mouse = engine::findMember(*object, "mouse")) {
        std::optional<ScriptedInput::MouseAction> action = mouseAction(engine::jsonText(*mouse));
        std::optional<engine::Vec2> point = pointOf(*object);
        // A missing button means left. The name is checked for "moved" lines too, although
        // deliverMouse() uses no button for a move.
        std::string button = engine::memberText(*object, "button", "left");
        if (!action || !point || (button != "left" && button != "right")) {
            problem = "a mouse line needs \"mouse\" (pressed, moved, released), \"x\" and \"y\", and a "
                      "\"button\" left or right";
            return std::nullopt;
        }
        input.kind = ScriptedInput::Kind::Mouse;
        input.mouseAction = *action;
        input.button = button == "right" ? engine::MouseButton::Right : engine::MouseButton::Left;
        input.point = *point;
        return input;
    }
    if (const engine::Json* key = engine::findMember(*object, "key")) {
        std::string action = engine::jsonText(*key);
        std::string name = engine::memberText(*object, "name");
        input.kind = ScriptedInput::Kind::Key;
        // An absent or unknown name is expected to come back as KeyCode::Unknown, which the check
        // below turns into a refusal.
        input.key = engine::keyCodeFromName(name);
        if ((action != "pressed" && action != "released") || input.key == engine::KeyCode::Unknown) {
            problem = "a key needs \"key\" (pressed, released) and a known \"name\"";
            return std::nullopt;
        }
        input.pressed = action == "pressed";
        return input;
    }
    if (const engine::Json* pad = engine::findMember(*object, "pad")) {
        // parsePadLine() has already put its reason in `problem`, so it is passed on unchanged.
        if (!parsePadLine(*object, engine::jsonText(*pad), input, problem)) {
            return std::nullopt;
        }
        return input;
    }
    if (const engine::Json* app = engine::findMember(*object, "app")) {
        std::string change = engine::jsonText(*app);
        if (change != "background" && change != "foreground") {
            problem = "\"app\" is background or foreground";
            return std::nullopt;
        }
        input.kind =
            change == "background" ? ScriptedInput::Kind::Background : ScriptedInput::Kind::Foreground;
        return input;
    }
    problem = "neither a touch, a key, the mouse, a pad nor an app change";
    return std::nullopt;
}

} // namespace

// Builds the whole list before anything is delivered; m_next starts at 0 in the new script. An
// empty text gives a script without inputs.
InputScript InputScript::parse(const std::string& text, const std::string& nameForLog) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    // Blank lines are counted too, so the number in a warning is the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // The "\r" lets the blank lines of a file with Windows line ends pass as blank instead of
        // being reported as faulty.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::string problem;
        if (std::optional<ScriptedInput> input = parseLine(line, nameForLog, problem)) {
            script.m_inputs.push_back(*input);
        } else {
            engine::log::warn(LOG_TAG, "%s line %d skipped: %s", nameForLog.c_str(), number, problem.c_str());
        }
    }
    // Delivery stops at the first input that is not due yet, so the list must be in frame order
    // even if the lines are not. The sort has to be stable: a "pressed" and a "released" on frame
    // 30 must stay in the order they were written.
    std::stable_sort(script.m_inputs.begin(), script.m_inputs.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    // A path on the command line is relative to where the game was started, not to its resources.
    std::error_code error;
    std::string absolute = std::filesystem::absolute(path, error).string();
    // If the absolute path cannot be formed, the path is tried as it was given.
    std::optional<std::string> text =
        engine::FileUtils::instance().getStringFromFile(error ? path : absolute);
    if (!text) {
        engine::log::error(LOG_TAG, "cannot read the input file %s; no input", path.c_str());
        // An empty script makes both delivering methods return at once, so the run goes on without
        // input.
        return {};
    }
    return parse(*text, path);
}

// Press and release carry their own point, so a script can click without a "moved" line first.
void InputScript::deliverMouse(const ScriptedInput& input, engine::MousePointer& mouse) {
    switch (input.mouseAction) {
    case ScriptedInput::MouseAction::Pressed:
        mouse.press(input.button, input.point);
        break;
    case ScriptedInput::MouseAction::Moved:
        mouse.move(input.point);
        break;
    case ScriptedInput::MouseAction::Released:
        mouse.release(input.button, input.point);
        break;
    }
}

void InputScript::deliverDue(uint64_t frame, engine::HeadlessRunner& runner, ScriptedPad& pad) {
    // Takes everything up to `frame`, not just that frame: with inputs at 30, 31 and 40, a call
    // for 35 delivers the first two and leaves m_next at the third. Frames the caller skips
    // therefore lose no input.
    while (m_next < m_inputs.size() && m_inputs[m_next].frame <= frame) {
        // The cursor moves on before the delivery, so the input counts as delivered whatever the
        // call below sets off. The reference stays good because m_inputs does not change after
        // parse().
        const ScriptedInput& input = m_inputs[m_next++];
        switch (input.kind) {
        case ScriptedInput::Kind::Touch:
            runner.touch(input.phase, input.touchId, input.point);
            break;
        case ScriptedInput::Kind::Key:
            runner.key(input.key, input.pressed);
            break;
        case ScriptedInput::Kind::Mouse:
            deliverMouse(input, runner.getMouse());
            break;
        case ScriptedInput::Kind::Pad:
            pad.play(input);
            break;
        case ScriptedInput::Kind::Background:
            runner.enterBackground();
            break;
        case ScriptedInput::Kind::Foreground:
            runner.enterForeground();
            break;
        }
    }
}

void InputScript::deliverPadLinesDue(uint64_t frame, ScriptedPad& pad) {
    while (m_next < m_inputs.size() && m_inputs[m_next].frame <= frame) {
        // Lines of other kinds move the cursor as well; stopping at one would hold back the pad
        // lines behind it.
        const ScriptedInput& input = m_inputs[m_next++];
        if (input.kind == ScriptedInput::Kind::Pad) {
            pad.play(input);
        }
    }
}

// Counts over the whole script, whether delivered or not, so the result does not change while it
// plays.
size_t InputScript::countOtherThanPad() const {
    return static_cast<size_t>(
        std::count_if(m_inputs.begin(), m_inputs.end(),
                      [](const ScriptedInput& input) { return input.kind != ScriptedInput::Kind::Pad; }));
}
