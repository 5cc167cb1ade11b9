// A sprite that follows a finger: the engine's smallest complete program.
//
//   follow_finger              opens a window; press the mouse and drag the disc around
//   follow_finger --headless   drags a pretend finger across the screen for two seconds, prints
//                              where the disc ended up and saves the last frame as a PNG
//
// It shows the object model (nodes made by `create`, owned by their parent, kept alive by the
// scene), a touch listener, an action, and how a program picks its backend.

#include "engine/actions/Action.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlServices.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr float WIDTH = 800;
constexpr float HEIGHT = 600;

/// A disc drawn in code, so that the sample needs no picture file.
engine::Texture* makeDisc(int size, engine::Color4B color) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float distance = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            // One pixel of soft edge, so the disc looks round when it moves.
            float coverage = std::fmin(std::fmax(radius - distance, 0.0f), 1.0f);
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = static_cast<uint8_t>(color.a * coverage);
        }
    }
    return engine::Texture::createFromPixels(size, size, std::move(rgba));
}

class FollowFinger : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director& director = engine::Director::instance();
        director.setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);

        // `create` returns an autoreleased object: it lives on because the scene holds it.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({30, 40, 60, 255}));
        m_disc = engine::Sprite::createWithTexture(makeDisc(64, {255, 170, 0, 255}));
        m_disc->setPosition(WIDTH / 2, HEIGHT / 2);
        scene->addChild(m_disc);

        // A touch that begins anywhere glides the disc to the finger; dragging moves it along.
        auto* listener = engine::TouchOneByOneListener::create();
        listener->onTouchBegan = [this](engine::Touch* touch) {
            m_disc->stopAllActions();
            m_disc->runAction(engine::MoveTo::create(0.2f, touch->getLocation()));
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch) {
            m_disc->stopAllActions();
            m_disc->setPosition(touch->getLocation());
        };
        director.getEventDispatcher().addListener(listener, scene);

        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }

    engine::Vec2 discPosition() const { return m_disc->getPosition(); }

private:
    engine::Sprite* m_disc = nullptr; // owned by the scene
};

int runHeadless(FollowFinger& app) {
    engine::HeadlessRunner runner({WIDTH, HEIGHT});
    if (!runner.launch(app)) {
        return 1;
    }
    runner.touch(engine::TouchPhase::Began, 0, {100, 100});
    runner.step(30);
    for (int frame = 0; frame <= 90; ++frame) {
        runner.touch(engine::TouchPhase::Moved, 0, {100 + frame * 6.0f, 100 + frame * 4.0f});
        runner.step();
    }
    runner.touch(engine::TouchPhase::Ended, 0, {640, 460});
    engine::Vec2 disc = app.discPosition();
    std::printf("the disc ended at (%.0f, %.0f)\n", disc.x, disc.y);
    return runner.renderFrameToPng("follow_finger.png") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The desktop's backends: SDL for pictures, fonts and the window, SQLite and libcurl for
    // saved state and requests (unused here, but every desktop program installs them).
    engine::installSdlServices();
    engine::installDesktopServices();
    FollowFinger app;
    if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) {
        return runHeadless(app);
    }
    engine::SdlPlatformOptions options;
    options.title = "Follow the finger";
    options.windowWidth = static_cast<int>(WIDTH);
    options.windowHeight = static_cast<int>(HEIGHT);
    engine::SdlPlatform platform(options);
    return platform.run(app);
}
