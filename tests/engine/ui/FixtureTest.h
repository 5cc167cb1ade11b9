#pragma once

#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace zerbtest {

/// An engine test whose resource root is tests/fixtures/engine and whose window shows the whole
/// design area (so nothing is culled at the edges). The caches start empty (the engine is reset
/// before every test).
class FixtureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Director::instance().setFrameSize({1136, 852});
        engine::FileUtils::instance().setResourceRoot(ZERB_TEST_FIXTURES "/engine");
    }

    /// Draws the running scene into `recorder`.
    void draw(engine::Renderer& recorder) { engine::Director::instance().drawScene(recorder); }
};

} // namespace zerbtest
