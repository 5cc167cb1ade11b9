#pragma once

#include "engine/scene/Scene.h"
#include "game/screens/ScreenFit.h"

namespace engine {
class Node;
class Ref;
} // namespace engine

/// The mission list: a modal overlay, laid out by "image/Mission_1.json", with a vertically
/// scrolling row per mission of "data/mission.plist" (title, award, cleared mark) and a close
/// button. It reads the cleared list when it opens and does not refresh while open.
class SceneMission : public engine::Layer {
public:
    /// nullptr when the layout cannot be read (logged): without its close button the overlay
    /// would block the home screen for good.
    static SceneMission* create();

    bool init() override;

    void setTouchEvent();
    bool initView();
    /// Fills the list with one row per mission under the layout's frame (tag 4).
    void setScrollView();
    /// True when the saved cleared list holds `index`.
    bool checkClear(int index) const;
    /// Handler of the close button (tag 3).
    void tapBtn(engine::Ref* sender);

    engine::Node* getLayoutRoot() const { return m_layoutRoot; }
    engine::Layer* getListContainer() const { return m_listContainer; }
    float getLayoutLift() const { return m_fit.getLift(); }
    const ScreenFit& getLayoutFit() const { return m_fit; }

private:
    engine::Node* m_layoutRoot = nullptr;
    engine::Layer* m_listContainer = nullptr;
    ScreenFit m_fit;
};
