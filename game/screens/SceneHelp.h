#pragma once

#include "engine/scene/Scene.h"
#include "game/screens/SceneHelpDelegate.h"
#include "game/screens/ShownControls.h"

namespace engine {
class Button;
class Ref;
class Sprite;
} // namespace engine

/// A full-screen overlay that pages through the five help pictures ("help_1.png" …
/// "help_5.png") with a previous and a next button, laid out by "image/Help_1.json". It swallows
/// every touch while shown, always opens on page 1, whose picture shows the controls of the device
/// the player uses (ShownControls: "help_1.png", "help_1_keys.png" or "help_1_pad.png"), and closes itself
/// with its close button after telling `delegate` (when one is set).
class SceneHelp : public engine::Layer {
public:
    static constexpr int PAGE_COUNT = 5;

    /// nullptr when the layout cannot be read (logged).
    static SceneHelp* create();

    bool init() override;
    /// The handler of the three buttons, told apart by the sender's tag: 2 previous, 3 next,
    /// 4 close.
    void tapBtn(engine::Ref* sender);

    int getCurrentPage() const { return m_currentPage; }

    /// Told when the overlay closes; not owned, may stay empty.
    SceneHelpDelegate* delegate = nullptr;

private:
    void setTouchEvent();
    bool initView();
    void showPage();

    int m_currentPage = 1;
    ShownControls::Kind m_shownControls = ShownControls::Kind::Touch;
    engine::Sprite* m_pagePicture = nullptr;
    engine::Button* m_previousButton = nullptr;
    engine::Button* m_nextButton = nullptr;
};
