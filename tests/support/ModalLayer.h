#pragma once

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"

namespace zerbtest {

/// A full-window layer on `parent` that swallows every touch, as the game's pop-ups do.
inline engine::Layer* addModalLayer(engine::Node* parent, int z = 10) {
    engine::Layer* layer = engine::Layer::create();
    auto* modal = engine::TouchOneByOneListener::create();
    modal->setSwallowTouches(true);
    modal->onTouchBegan = [](engine::Touch*) { return true; };
    engine::Director::instance().getEventDispatcher().addListener(modal, layer);
    parent->addChild(layer, z);
    return layer;
}

} // namespace zerbtest
