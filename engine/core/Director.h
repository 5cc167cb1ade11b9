#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class View;

/// How the design area is fitted into the window.
enum class ResolutionPolicy {
    /// Scaled uniformly to cover the whole window; the overflowing dimension is cut off.
    NoBorder,
    /// Scaled uniformly to fit inside the window; bars fill the rest.
    ShowAll,
};

/// The engine object: runs scenes, drives the frame loop and owns the scheduler, the action
/// manager and the event dispatcher.
///
/// Sizes: the window size (`getWinSize`) is the design size in points; the visible size and
/// origin describe the part of the design area the window shows (with the no-border policy, the
/// visible origin is half the difference between window size and visible size).
class Director {
public:
    static Director& instance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // View and resolution -------------------------------------------------------------------

    View* getView() const { return m_view.get(); }
    void setView(View* view);
    /// Size of the output in pixels (the window's drawable area).
    void setFrameSize(const Size& pixels);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const { return m_designSize; }
    Size getVisibleSize() const { return m_visibleSize; }
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    /// Pixels per design point. Above 1.5, pictures loaded from then on come from the set made at
    /// twice the density (`FileUtils::setPictureDensity`).
    float getContentScale() const { return m_scale; }
    /// Moves everything drawn by `points` without moving any node (a screen shake); touches
    /// still reach the nodes where they are. (0, 0) by default and after `reset`.
    void setDrawOffset(Vec2 points) { m_drawOffset = points; }
    Vec2 getDrawOffset() const { return m_drawOffset; }
    /// From a window pixel (origin top-left, y down) to design points (world space).
    Vec2 convertToDesign(const Vec2& pixel) const;
    AffineTransform getDesignToPixelTransform() const;

    // Frame loop ----------------------------------------------------------------------------

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    /// Stops / restarts the frame loop (the application going to the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    /// One frame of `dt` seconds: actions and timers (unless paused), the scene transition,
    /// frame hooks, drawing (when a renderer is set), then the autorelease pool is drained.
    void mainLoop(float dt);
    /// Draws the running scene (and an outgoing scene during a transition).
    void drawScene(Renderer& renderer);
    uint64_t getTotalFrames() const { return m_totalFrames; }

    /// Functions called every frame, paused or not (services deliver results with them).
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    // Scenes --------------------------------------------------------------------------------

    void runWithScene(Scene* scene);
    /// Replaces the running scene with a cross-fade of `seconds`. No input reaches either scene
    /// while it lasts; the old scene is destroyed when it ends.
    void replaceScene(Scene* scene, float seconds = 1.0f);
    Scene* getRunningScene() const { return m_runningScene.get(); }
    bool isInTransition() const { return static_cast<bool>(m_incomingScene); }

    /// A node drawn above the running scene in every frame, whatever scene runs (a host puts its
    /// own questions there). Its listeners are asked before the scene's, also during a scene
    /// change, when the scenes get no input. nullptr removes it (it is cleaned up).
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return m_overlay.get(); }

    /// Stops every action and timer; drawing and touches go on.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    Scheduler& getScheduler() { return *m_scheduler; }
    ActionManager& getActionManager() { return *m_actionManager; }
    EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }
    const Scheduler& getScheduler() const { return *m_scheduler; }

    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    void setClearColor(Color4B color) { m_clearColor = color; }

    /// Ends every scene and drops all timers, actions and listeners (shutdown, and between tests).
    void reset();
    /// reset, and forgets the view and the renderer; frame size, design resolution, frame rate,
    /// clear colour and frame count go back to a new director's.
    void restoreDefaults();

private:
    Director();
    ~Director();
    void updateVisibleArea();
    void finishTransition();

    static constexpr Size DEFAULT_FRAME_SIZE{1136, 639};
    static constexpr Size DEFAULT_DESIGN_SIZE{1136, 852};
    static constexpr double DEFAULT_ANIMATION_INTERVAL = 1.0 / 60.0;
    static constexpr Color4B DEFAULT_CLEAR_COLOR{0, 0, 0, 255};

    RefPtr<View> m_view;
    Size m_frameSize = DEFAULT_FRAME_SIZE;
    Size m_designSize = DEFAULT_DESIGN_SIZE;
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    float m_scale = 1;
    Vec2 m_drawOffset;
    Size m_visibleSize{1136, 852};
    Vec2 m_visibleOrigin;

    double m_animationInterval = DEFAULT_ANIMATION_INTERVAL;
    bool m_animating = true;
    bool m_paused = false;
    uint64_t m_totalFrames = 0;

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_incomingScene;
    RefPtr<Node> m_overlay;
    float m_transitionDuration = 0;
    float m_transitionElapsed = 0;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    Renderer* m_renderer = nullptr;
    Color4B m_clearColor = DEFAULT_CLEAR_COLOR;

    struct FrameHook {
        int id;
        std::function<void()> function;
    };
    std::vector<FrameHook> m_frameHooks;
    int m_nextHookId = 1;
};

} // namespace engine
