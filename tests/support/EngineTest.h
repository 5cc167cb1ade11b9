#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <vector>

namespace zerbtest {

/// A running scene and a frame clock for engine tests. The test main has reset the engine before
/// the test (engine::resetForTests); each test gets a scene of its own, which ends with it.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director& director = engine::Director::instance();
        director.setDesignResolutionSize(1136, 852, engine::ResolutionPolicy::NoBorder);
        director.setFrameSize({1136, 639});
        scene = engine::Scene::create();
        director.runWithScene(scene);
    }

    // The scene ends while the test's own objects still live.
    void TearDown() override { engine::Director::instance().reset(); }

    /// Runs `count` frames of `dt` seconds.
    void step(int count = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            engine::Director::instance().mainLoop(dt);
        }
    }

    void touch(engine::TouchPhase phase, int id, engine::Vec2 where) {
        engine::Touch& t = touches[id];
        if (phase == engine::TouchPhase::Began) {
            t = engine::Touch(id, where);
        } else {
            t.moveTo(where);
        }
        engine::Director::instance().getEventDispatcher().dispatchTouches(phase, {&t});
    }

    void tap(engine::Vec2 where, int id = 0) {
        touch(engine::TouchPhase::Began, id, where);
        touch(engine::TouchPhase::Ended, id, where);
    }

    engine::Scene* scene = nullptr;
    engine::Touch touches[16];
};

} // namespace zerbtest
