#pragma once

#include "engine/core/Application.h"

/// The game's application object: sets up the engine (and the player's sound levels) at launch
/// and runs the title; going to the background pauses a running battle, stops the frame loop,
/// pauses the music and schedules the two reminders.
class AppDelegate : public engine::Application {
public:
    /// The design area in points, shown with no border (cropped to the screen's shape).
    static constexpr float DESIGN_WIDTH = 1136;
    static constexpr float DESIGN_HEIGHT = 852;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
