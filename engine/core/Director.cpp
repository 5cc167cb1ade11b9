/*
 * Drives the frame loop and the change from one scene to the next, and works out how design points
 * map to pixels. Each frame advances actions, timers and a running fade, calls the hooks, draws,
 * and drains the autorelease pool last. During a fade two scenes are held, the outgoing one as
 * running and the new one as incoming; finishTransition makes the second the first. Scale, visible
 * size and origin are derived from frame size, design size and policy, so a change to one of these
 * has to be followed by updateVisibleArea.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {
namespace {

/// Above this many pixels per design point, pictures come from the set made at twice the density.
constexpr float DENSE_PICTURES_ABOVE_SCALE = 1.5f;

} // namespace

Director& Director::instance() {
    // Never destroyed: nodes released during process exit still find their services.
    static Director* director = new Director();
    return *director;
}

// The defaults already give a usable area: a 1136x639 frame over a 1136x852 design has scale
// max(1, 0.75) = 1, a visible size of 1136x639 and a visible origin of (0, 106.5).
Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    updateVisibleArea();
}

// Defined here because the unique_ptr members need the complete service types to delete them.
Director::~Director() = default;

// Takes the view's size once; a later change of size has to come in through setFrameSize. A null
// view leaves the last frame size in force.
void Director::setView(View* view) {
    m_view = view;
    if (view) {
        setFrameSize(view->getFrameSize());
    }
}

void Director::setFrameSize(const Size& pixels) {
    m_frameSize = pixels;
    updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = {width, height};
    m_policy = policy;
    updateVisibleArea();
}

void Director::updateVisibleArea() {
    // With an empty frame or design the last valid scale stays, which keeps zero out of the
    // divisions here and in the transforms.
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0 || m_designSize.width <= 0 ||
        m_designSize.height <= 0) {
        return;
    }
    float scaleX = m_frameSize.width / m_designSize.width;
    float scaleY = m_frameSize.height / m_designSize.height;
    if (m_policy == ResolutionPolicy::NoBorder) {
        m_scale = std::max(scaleX, scaleY);
        m_visibleSize = {m_frameSize.width / m_scale, m_frameSize.height / m_scale};
        m_visibleOrigin = {(m_designSize.width - m_visibleSize.width) * 0.5f,
                           (m_designSize.height - m_visibleSize.height) * 0.5f};
    } else {
        // The smaller scale shows the whole design: 1136x639 pixels over 1136x852 points gives
        // 0.75, so the picture is 852 pixels wide with a bar of 142 on either side.
        m_scale = std::min(scaleX, scaleY);
        m_visibleSize = m_designSize;
        m_visibleOrigin = {};
    }
    // Screens that show more than 1.5 pixels per point get the pictures made at twice the density.
    FileUtils::instance().setPictureDensity(m_scale > DENSE_PICTURES_ABOVE_SCALE ? 2 : 1);
}

// With the default sizes the scale is 1, offsetY is 319.5 - 426 = -106.5 and ty is 745.5. Design y
// 106.5, the visible bottom, then lands on pixel 639, and y 745.5 on pixel 0.
AffineTransform Director::getDesignToPixelTransform() const {
    // Centre the design area in the frame, then flip y (pixels grow downwards).
    float offsetX = m_frameSize.width * 0.5f - m_designSize.width * 0.5f * m_scale;
    float offsetY = m_frameSize.height * 0.5f - m_designSize.height * 0.5f * m_scale;
    AffineTransform t;
    t.a = m_scale;
    t.d = -m_scale;
    t.tx = offsetX;
    t.ty = m_frameSize.height - offsetY;
    return t;
}

// Leaves out the draw offset, so a touch during a shake is matched with where nodes are, not where
// they are drawn.
Vec2 Director::convertToDesign(const Vec2& pixel) const {
    return getDesignToPixelTransform().inverted().apply(pixel);
}

void Director::mainLoop(float dt) {
    if (!m_paused) {
        m_actionManager->update(dt);
        m_scheduler->update(dt);
    }
    // Outside the pause check, so a fade goes on and ends while the director is paused. It may
    // finish before drawing: a 1 second fade in steps of 0.25 is drawn at 0.25, 0.5 and 0.75, and
    // the fourth frame shows the new scene alone.
    if (m_incomingScene) {
        m_transitionElapsed += dt;
        if (m_transitionElapsed >= m_transitionDuration) {
            finishTransition();
        }
    }
    // Hooks may remove themselves (or others) while running.
    std::vector<FrameHook> hooks = m_frameHooks;
    // Runs over the copy, so a hook removed by an earlier one still runs in this frame, and a hook
    // added now first runs in the next.
    for (const FrameHook& hook : hooks) {
        hook.function();
    }
    if (m_renderer) {
        drawScene(*m_renderer);
    }
    ++m_totalFrames;
    // Last, so that objects autoreleased during the frame live until it has been drawn.
    AutoreleasePool::instance().drain();
}

void Director::drawScene(Renderer& renderer) {
    renderer.setDesignToPixelTransform(getDesignToPixelTransform());
    renderer.setGlobalOpacity(1.0f);
    renderer.beginFrame(m_clearColor);
    AffineTransform world = AffineTransform::identity();
    world.tx = m_drawOffset.x;
    world.ty = m_drawOffset.y;
    if (m_incomingScene) {
        // Cross-fade: the new scene below, the old one on top, fading out.
        m_incomingScene->visit(renderer, world);
        if (m_runningScene) {
            // The duration is above zero here, because replaceScene ends a fade of zero seconds
            // before it returns.
            float progress = std::clamp(m_transitionElapsed / m_transitionDuration, 0.0f, 1.0f);
            renderer.setGlobalOpacity(1.0f - progress);
            m_runningScene->visit(renderer, world);
            renderer.setGlobalOpacity(1.0f);
        }
    } else if (m_runningScene) {
        m_runningScene->visit(renderer, world);
    }
    // Drawn after the global opacity is back at 1 and with the identity transform, so neither the
    // fade nor the draw offset affects the overlay.
    if (m_overlay) {
        m_overlay->visit(renderer, AffineTransform::identity());
    }
    renderer.endFrame();
}

// Ids count up from 1 and go on counting after a reset, so an id kept from before it does not
// match a newer hook.
int Director::addFrameHook(std::function<void()> hook) {
    int id = m_nextHookId++;
    m_frameHooks.push_back({id, std::move(hook)});
    return id;
}

void Director::removeFrameHook(int id) {
    std::erase_if(m_frameHooks, [id](const FrameHook& hook) { return hook.id == id; });
}

void Director::runWithScene(Scene* scene) {
    ZERB_ASSERT(scene != nullptr, "runWithScene: scene is null");
    ZERB_ASSERT(!m_runningScene, "runWithScene: a scene already runs; use replaceScene");
    // Set before the callbacks, so that getRunningScene already returns the scene inside its
    // onEnter.
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, float seconds) {
    ZERB_ASSERT(scene != nullptr, "replaceScene: scene is null");
    // The first scene has nothing to fade from: it starts at once and `seconds` is ignored.
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    if (m_incomingScene) {
        // A second replacement during a fade: the first one ends at once.
        finishTransition();
    }
    m_incomingScene = scene;
    m_transitionDuration = std::max(seconds, 0.0f);
    m_transitionElapsed = 0;
    // Input goes off before either scene hears of the change; finishTransition turns it on again.
    m_eventDispatcher->setEnabled(false);
    m_runningScene->onExitTransitionDidStart();
    scene->onEnter();
    // Without a fade the swap is complete when the call returns: the old scene has exited and been
    // cleaned up.
    if (m_transitionDuration == 0) {
        finishTransition();
    }
}

void Director::setOverlay(Node* overlay) {
    if (overlay == m_overlay.get()) {
        return;
    }
    // Holds the old overlay until its exit callbacks have returned; getOverlay already gives the
    // new one while they run.
    RefPtr<Node> old = m_overlay;
    m_overlay = overlay;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    if (overlay) {
        overlay->onEnter();
        overlay->onEnterTransitionDidFinish();
    }
}

// Needs an incoming scene, which the callers make sure of. Both members are swapped before any
// callback, so the outgoing scene's onExit sees the new scene as running and no transition. The
// local reference keeps the outgoing scene alive until the function ends.
void Director::finishTransition() {
    RefPtr<Scene> outgoing = m_runningScene;
    m_runningScene = m_incomingScene;
    m_incomingScene = nullptr;
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    m_eventDispatcher->setEnabled(true);
    m_runningScene->onEnterTransitionDidFinish();
}

void Director::reset() {
    // The locals keep both scenes alive while the members are already empty, so exit callbacks
    // find no running scene. In a fade both scenes are ended.
    RefPtr<Scene> running = m_runningScene;
    RefPtr<Scene> incoming = m_incomingScene;
    m_runningScene = nullptr;
    m_incomingScene = nullptr;
    for (Scene* scene : {running.get(), incoming.get()}) {
        if (scene && scene->isRunning()) {
            scene->onExit();
        }
        if (scene) {
            scene->cleanup();
        }
    }
    // Lets go of the scenes before the actions, timers and listeners are cleared, so nodes that
    // die here still find those services filled.
    running = nullptr;
    incoming = nullptr;
    m_drawOffset = {};
    setOverlay(nullptr);
    m_frameHooks.clear();
    m_actionManager->clear();
    m_scheduler->clear();
    m_eventDispatcher->removeAll();
    // A fade cut short by the reset has left input disabled.
    m_eventDispatcher->setEnabled(true);
    m_paused = false;
    m_animating = true;
    AutoreleasePool::instance().drain();
}

void Director::restoreDefaults() {
    reset();
    m_view = nullptr;
    m_renderer = nullptr;
    m_frameSize = DEFAULT_FRAME_SIZE;
    m_designSize = DEFAULT_DESIGN_SIZE;
    m_policy = ResolutionPolicy::NoBorder;
    m_animationInterval = DEFAULT_ANIMATION_INTERVAL;
    m_clearColor = DEFAULT_CLEAR_COLOR;
    m_totalFrames = 0;
    // The sizes and policy were assigned directly, so scale, visible area and picture density are
    // recomputed once, from the complete set of defaults.
    updateVisibleArea();
}

} // namespace engine
