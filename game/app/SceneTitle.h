#pragma once

#include "engine/scene/Scene.h"

/// The first screen: the title picture. The first touch leads into a battle (help never
/// finished) or home; any released key asks the host whether to quit.
class SceneTitle : public engine::Layer {
public:
    static engine::Scene* scene();
    static SceneTitle* create();

    SceneTitle();
    bool init() override;

    /// Shows the banner 0.8 s after the title appears.
    void initAd();
    /// Asks the host to register a player who has no user id yet.
    static void initData();
    void initView();

    bool isAcceptingTouches() const { return m_acceptingTouches; }

private:
    void setTouchEvent();

    /// The title reacts to one touch only; later touches during the fade are declined.
    bool m_acceptingTouches = true;
};
