#pragma once

#include "engine/label/BitmapFont.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "support/EngineTest.h"

#include <string>

namespace zerbtest {

/// An engine test whose resource root is tests/fixtures/engine, with every resource cache empty,
/// and whose window shows the whole design area (so nothing is culled at the edges).
class FixtureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Director::instance().setFrameSize({1136, 852});
        m_previousRoot = engine::FileUtils::instance().getResourceRoot();
        engine::FileUtils::instance().setResourceRoot(ZERB_TEST_FIXTURES "/engine");
        clearCaches();
    }

    void TearDown() override {
        EngineTest::TearDown();
        clearCaches();
        engine::FileUtils::instance().setResourceRoot(m_previousRoot);
        engine::Director::instance().setFrameSize({1136, 639});
    }

    /// Draws the running scene into `recorder`.
    void draw(engine::Renderer& recorder) { engine::Director::instance().drawScene(recorder); }

private:
    static void clearCaches() {
        engine::BitmapFont::clearCache();
        engine::EmitterConfig::clearCache();
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
    }

    std::string m_previousRoot;
};

} // namespace zerbtest
