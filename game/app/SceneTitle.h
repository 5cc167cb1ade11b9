#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "game/screens/PopUpLayerDelegate.h"

/// The first screen: the title picture. The first touch, or the first key other than the back
/// key, leads into a battle (help never finished) or home; the back key (Escape) asks the host
/// whether to quit. When the saved state
/// cannot be written on this device, a pop-up says so before the first touch.
class SceneTitle : public engine::Layer, public PopUpLayerDelegate {
public:
    /// Tag of the pop-up that says progress will not be kept.
    static constexpr int TAG_SAVE_WARNING = 1;
    /// The call to start on the title picture: "title_call_tap.png", or "title_call_keys.png" where
    /// the platform expects a keyboard.
    static constexpr int TAG_CALL = 2;

    static engine::Scene* scene();
    static SceneTitle* create();

    SceneTitle();
    bool init() override;

    /// Shows the banner 0.8 s after the title appears.
    void initAd();
    /// Asks the host to register a player who has no user id yet.
    static void initData();
    void initView();
    /// Tells the player once, at the start, that nothing can be saved on this device.
    void initSaveWarning();

    /// The save warning's OK closes it.
    void tapPositiveButton(engine::Layer* layer) override;
    void tapNegativeButton(engine::Layer* layer) override;

    bool isAcceptingTouches() const { return m_acceptingTouches; }

private:
    void setTouchEvent();
    /// Leads on to the battle or home, once; false when it did already.
    bool start();
    void onKeyReleased(engine::KeyCode key);

    /// The title reacts to one touch only; later touches during the fade are declined.
    bool m_acceptingTouches = true;
};
