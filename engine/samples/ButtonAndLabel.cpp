// A button and a label: a click counter.
//
//   button_and_label              opens a window; click the button
//   button_and_label --headless   taps the button three times, prints the label's text and
//                                 saves the last frame as a PNG
//
// It shows how resources are found (every file name is relative to the resource root), a
// button's pictures and its click callback, a system-font label, and a button whose caption is
// a child that takes the button's tint.

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/label/SystemLabel.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlServices.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr float WIDTH = 800;
constexpr float HEIGHT = 600;
constexpr engine::Vec2 BUTTON_PLACE{WIDTH / 2, HEIGHT / 2 - 60};

std::string clickText(int clicks) {
    return "Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
}

class ButtonAndLabel : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director& director = engine::Director::instance();
        director.setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({245, 240, 225, 255}));

        // "sans" is not a font file of the resources, so the label falls back to an installed font.
        m_label = engine::SystemLabel::create(clickText(0), "sans", 40);
        m_label->setTextColor({40, 40, 40, 255});
        m_label->setPosition(WIDTH / 2, HEIGHT / 2 + 60);
        scene->addChild(m_label);

        // Picture files are found below the resource root (main sets it to the samples' folder).
        engine::Button* button =
            engine::Button::create("button.png", "button_pressed.png", "", engine::TextureSource::File);
        button->setPosition(BUTTON_PLACE);
        engine::SystemLabel* caption = engine::SystemLabel::create("Click me", "sans", 28);
        caption->setTextColor({255, 255, 255, 255});
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption);
        // Called once for every tap that ends on the button.
        button->addClickEventListener([this](engine::Ref*) { m_label->setString(clickText(++m_clicks)); });
        scene->addChild(button);

        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }

    std::string labelText() const { return m_label->getString(); }

private:
    engine::SystemLabel* m_label = nullptr; // owned by the scene
    int m_clicks = 0;
};

int runHeadless(ButtonAndLabel& app) {
    engine::HeadlessRunner runner({WIDTH, HEIGHT});
    if (!runner.launch(app)) {
        return 1;
    }
    for (int tap = 0; tap < 3; ++tap) {
        runner.touch(engine::TouchPhase::Began, 0, BUTTON_PLACE);
        runner.step(5);
        runner.touch(engine::TouchPhase::Ended, 0, BUTTON_PLACE);
        runner.step(5);
    }
    // A tap that ends off the button is no click.
    runner.touch(engine::TouchPhase::Began, 0, BUTTON_PLACE);
    runner.touch(engine::TouchPhase::Ended, 0, {10, 10});
    runner.step();
    std::printf("the label says \"%s\"\n", app.labelText().c_str());
    return runner.renderFrameToPng("button_and_label.png") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    engine::installSdlServices();
    engine::installDesktopServices();
    engine::FileUtils::instance().setResourceRoot(ZERB_SAMPLE_RESOURCES);
    ButtonAndLabel app;
    if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) {
        return runHeadless(app);
    }
    engine::SdlPlatformOptions options;
    options.title = "A button and a label";
    options.windowWidth = static_cast<int>(WIDTH);
    options.windowHeight = static_cast<int>(HEIGHT);
    engine::SdlPlatform platform(options);
    return platform.run(app);
}
