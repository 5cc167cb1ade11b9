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

/// One timed input of a script.
struct ScriptedInput {
    enum class Kind { Touch, Key, Mouse, Background, Foreground };
    /// What a mouse line does.
    enum class MouseAction { Pressed, Moved, Released };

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
};

/// Timed input for headless runs: one JSON object per line,
///     {"frame":30,"touch":"began","id":0,"x":568,"y":426}   (began, moved, ended, cancelled)
///     {"frame":90,"key":"released","name":"Escape"}          (pressed, released)
///     {"frame":95,"mouse":"pressed","button":"right","x":700,"y":500}
///                                          (pressed, moved, released; left or right; design points)
///     {"frame":120,"app":"background"}                       (background, foreground)
/// Empty lines are ignored; a line that is none of these is logged and skipped.
class InputScript {
public:
    static InputScript parse(const std::string& text, const std::string& nameForLog);
    /// The script in `path`; an unreadable file is logged and gives an empty script.
    static InputScript load(const std::string& path);

    /// Every input, in frame order (inputs of one frame keep the order of the lines).
    const std::vector<ScriptedInput>& getInputs() const { return m_inputs; }
    /// Delivers the inputs due at or before `frame` that were not delivered yet. The caller
    /// counts the frames (the runner's own count stands still while the game is in the
    /// background).
    void deliverDue(uint64_t frame, engine::HeadlessRunner& runner);

private:
    static void deliverMouse(const ScriptedInput& input, engine::MousePointer& mouse);

    std::vector<ScriptedInput> m_inputs;
    size_t m_next = 0;
};
