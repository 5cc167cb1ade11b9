#pragma once

#include "engine/scene/Scene.h"

#include <string>

/// Stands in for the battle and home scenes until they exist: a layer that shows the name of
/// the scene it replaces. Any key released asks the host whether to quit, as the home screen
/// does.
class PlaceholderScene : public engine::Layer {
public:
    static engine::Scene* scene(const std::string& name);
    static PlaceholderScene* create(const std::string& name);

    bool init(const std::string& name);
    const std::string& getSceneName() const { return m_sceneName; }

private:
    std::string m_sceneName;
};
