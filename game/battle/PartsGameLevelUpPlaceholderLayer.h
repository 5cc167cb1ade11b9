#pragma once

#include "engine/scene/Scene.h"

class PartsGameLevelUpLayerDelegate;

/// A stand-in for the level-up layer until the real one (status allocation) exists: a modal
/// layer that says "LEVEL UP" and closes with an OK button, telling `delegate` first. It swallows
/// every touch while it is in the scene.
class PartsGameLevelUpPlaceholderLayer : public engine::Layer {
public:
    /// Autoreleased; never nullptr in practice (a missing button picture makes the whole layer
    /// the OK button).
    static PartsGameLevelUpPlaceholderLayer* create();

    bool init() override;
    /// What the OK button does: tells the delegate, then the layer removes itself.
    void confirm();

    /// Told when the player confirms; not owned.
    PartsGameLevelUpLayerDelegate* delegate = nullptr;

private:
    bool m_buttonShown = false;
};
