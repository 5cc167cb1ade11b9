#pragma once

#include "engine/core/Application.h"

/// The game's application object: sets up the engine at launch and runs the title; going to
/// the background stops the frame loop, pauses the music and schedules the two reminders.
class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
