#pragma once

namespace engine {

/// The game's application object. A platform runner (the desktop window loop, the headless
/// runner, the phone's start hook) creates the engine's view and calls these at the moments the
/// names say. Exactly one instance exists at a time.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    /// Sets up the director and runs the first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The window was minimised or lost the focus for good (the phone: the app went away).
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
