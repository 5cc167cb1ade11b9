#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/input/MousePointer.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class HeadlessRunner;
}

/// The buttons of a standard gamepad, as a script names them.
enum class ScriptPadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

/// The axes of a standard gamepad, as a script names them.
enum class ScriptPadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

/// One timed input of a script.
struct ScriptedInput {
    enum class Kind { Touch, Key, Mouse, Pad, Background, Foreground };
    /// What a mouse line does.
    enum class MouseAction { Pressed, Moved, Released };
    /// What a pad line does.
    enum class PadAction { Connected, Disconnected, Pressed, Released, Axis };

    /// Delivered when this many frames have run.
    uint64_t frame = 0;
    Kind kind = Kind::Touch;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int touchId = 0;
    /// Design points.
    engine::Vec2 point;
    engine::KeyCode key = engine::KeyCode::Unknown;
    bool pressed = false;
    MouseAction mouseAction = MouseAction::Pressed;
    engine::MouseButton button = engine::MouseButton::Left;
    PadAction padAction = PadAction::Connected;
    ScriptPadButton padButton = ScriptPadButton::A;
    ScriptPadAxis padAxis = ScriptPadAxis::LeftX;
    /// An axis's position: the sticks −1 … 1 (x right, y down, as pads report them), the
    /// triggers 0 … 1.
    float padValue = 0;
};

/// A gamepad that plays a script's pad lines. The first pad line other than "disconnected"
/// connects it when it is not connected (so does "connected"); "disconnected" unplugs it.
class ScriptedPad {
public:
    virtual ~ScriptedPad() = default;
    virtual void play(const ScriptedInput& padLine) = 0;
};

/// Timed input: one JSON object per line (a window plays only the pad lines),
///     {"frame":30,"touch":"began","id":0,"x":568,"y":426}   (began, moved, ended, cancelled)
///     {"frame":90,"key":"released","name":"Escape"}          (pressed, released)
///     {"frame":95,"mouse":"pressed","button":"right","x":700,"y":500}
///                                          (pressed, moved, released; left or right; design points)
///     {"frame":100,"pad":"pressed","button":"a"}
///         (pressed, released; a, b, x, y, back, start, leftshoulder, rightshoulder, dpup,
///          dpdown, dpleft, dpright)
///     {"frame":101,"pad":"axis","axis":"leftx","value":-1.0}
///         (leftx, lefty, rightx, righty from −1 to 1, y down; lefttrigger, righttrigger 0 to 1)
///     {"frame":102,"pad":"disconnected"}                     (connected, disconnected)
///     {"frame":120,"app":"background"}                       (background, foreground)
/// Empty lines are ignored; a line that is none of these is logged and skipped.
class InputScript {
public:
    static InputScript parse(const std::string& text, const std::string& nameForLog);
    /// The script in `path`; an unreadable file is logged and gives an empty script.
    static InputScript load(const std::string& path);

    /// Every input, in frame order (inputs of one frame keep the order of the lines).
    const std::vector<ScriptedInput>& getInputs() const { return m_inputs; }
    /// Delivers the inputs due at or before `frame` that were not delivered yet: the pad lines
    /// to `pad`, every other kind to the runner. The caller counts the frames (the runner's own
    /// count stands still while the game is in the background).
    void deliverDue(uint64_t frame, engine::HeadlessRunner& runner, ScriptedPad& pad);
    /// Only the pad lines due, to `pad`; the others are passed over (a window takes its touches,
    /// keys and mouse from the player).
    void deliverPadLinesDue(uint64_t frame, ScriptedPad& pad);
    /// How many lines are of another kind than a pad's.
    size_t countOtherThanPad() const;

private:
    static void deliverMouse(const ScriptedInput& input, engine::MousePointer& mouse);

    std::vector<ScriptedInput> m_inputs;
    size_t m_next = 0;
};
