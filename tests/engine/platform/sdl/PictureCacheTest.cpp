/*
 * Draws the same small scene off screen twice, once directly and once with its background kept as
 * a picture, and requires every pixel to be equal. A stage is built on a scene, a list of changes
 * is applied to it one after another, and some frames are rendered after each. Besides the pixels,
 * the tests ask the background whether its last frame came from the picture, since equal images
 * alone would not show that a picture was used. The director is shared by all stages, so one stage
 * must be finished and the director reset before the next one starts.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr Color4B CLEAR{20, 40, 60, 255};

/// Colours running across the picture and a soft, partly clear edge, so that every change of
/// filtering, blending or position shows in the pixels.
Texture* makeSoftTexture() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Three bands of alpha from left to right: columns 0 to 2 are clear, 3 to 5 have alpha
            // 90 and 6 to 15 are opaque.
            auto alpha = static_cast<uint8_t>(x < 3 ? 0 : (x < 6 ? 90 : 255));
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(255 - y * 16),
                                     static_cast<uint8_t>(x * y), alpha});
        }
    }
    return Texture::createFromPixels(16, 16, std::move(rgba));
}

/// A background of scaled, overlapping sprites (the node that may be kept as a picture) and a
/// sprite in front of it.
struct Stage {
    // The scene graph holds the nodes; these pointers are only good while the stage's scene is
    // there.
    Node* background = nullptr;
    Sprite* tile = nullptr;
    Sprite* front = nullptr;
};

Stage buildStage(Scene* scene, bool cached) {
    Stage stage;
    stage.background = Node::create();
    stage.background->setPosition(10.3f, 7.6f);
    for (int i = 0; i < 6; ++i) {
        Sprite* sprite = Sprite::createWithTexture(makeSoftTexture());
        // The steps of 41.7 and 13.1 points and the odd scales put the sprites between whole
        // pixels, where a picture drawn with a slight offset would differ from direct drawing.
        sprite->setPosition(30.0f + 41.7f * static_cast<float>(i), 60.0f + 13.1f * static_cast<float>(i));
        sprite->setScale(3.37f + 0.4f * static_cast<float>(i));
        sprite->setFlippedX(i % 2 == 1);
        stage.background->addChild(sprite);
        // Ends as the last sprite added, the one with i = 5. Each sprite has a texture of its own,
        // so changing this one's pixels leaves the others alone.
        stage.tile = sprite;
    }
    stage.background->setCachedAsPicture(cached);
    scene->addChild(stage.background);
    stage.front = Sprite::createWithTexture(makeSoftTexture());
    stage.front->setPosition(160, 120);
    stage.front->setScale(2.5f);
    scene->addChild(stage.front);
    return stage;
}

/// What happens to the stage before a frame is drawn.
struct Change {
    std::string name;
    std::function<void(Stage&)> apply;
};

// The functions take the stage as an argument, so one list serves both the direct and the kept
// stage. Changes add up: the tint is still there when the background fades. The names are more
// than labels, as the first test takes a name containing "front" to mean that the background
// stayed the same.
std::vector<Change> changes() {
    return {
        {"nothing", [](Stage&) {}},
        {"the background moves half a point", [](Stage& s) { s.background->setPositionX(10.8f); }},
        {"the background is tinted",
         [](Stage& s) {
             s.background->setColor({200, 120, 255});
         }},
        {"the background fades", [](Stage& s) { s.background->setOpacity(150); }},
        {"a sprite in it is scaled", [](Stage& s) { s.tile->setScale(2.9f); }},
        {"its picture changes",
         [](Stage& s) {
             std::vector<uint8_t> rgba(16 * 16 * 4, 255);
             rgba[0] = 0;
             // The texture object and its size stay the same and only its content changes, so a
             // kept picture cannot be judged by pointers or sizes alone.
             s.tile->getTexture()->updatePixels(16, 16, std::move(rgba));
         }},
        {"a child is added",
         [](Stage& s) {
             Sprite* sprite = Sprite::createWithTexture(makeSoftTexture());
             sprite->setPosition(200, 40);
             s.background->addChild(sprite);
         }},
        {"the sprite in front moves", [](Stage& s) { s.front->setPositionY(90); }},
    };
}

class PictureCacheTest : public ::testing::TestWithParam<SdlRenderer::DrawPath> {
protected:
    void SetUp() override {
        Director& director = Director::instance();
        // The design is 160 × 120 points on 320 × 240 pixels, so a point is two pixels and the
        // half-point move in the list of changes shifts the background by one pixel.
        director.setDesignResolutionSize(WIDTH / 2.0f, HEIGHT / 2.0f, ResolutionPolicy::NoBorder);
        director.setFrameSize({WIDTH, HEIGHT});
        director.setClearColor(CLEAR);
        m_output = makeOutput(WIDTH, HEIGHT);
        ASSERT_NE(m_output, nullptr);
    }

    void TearDown() override {
        Director::instance().reset();
        AutoreleasePool::instance().drain();
    }

    // Gives null when no off-screen renderer can be made, which the callers check. The draw path
    // is set here, before the first frame, so that all frames of an output take the path under
    // test.
    std::unique_ptr<SdlOffscreenRenderer> makeOutput(int width, int height) const {
        std::unique_ptr<SdlOffscreenRenderer> output = SdlOffscreenRenderer::create(width, height);
        if (output) {
            output->getRenderer().setDrawPath(GetParam());
        }
        return output;
    }

    Stage startStage(bool cached) {
        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        return buildStage(scene, cached);
    }

    /// FRAMES frames after each change, drawn directly. (The software renderer's pictures of
    /// scaled copies take steady tints in a change's second frame: frames are compared in step.)
    std::vector<std::vector<RgbaImage>> directFrames() {
        // The result is indexed by change and then by frame, as in frames[3][0] for the first
        // frame after the fade.
        Stage stage = startStage(false);
        std::vector<std::vector<RgbaImage>> frames;
        for (const Change& change : changes()) {
            change.apply(stage);
            frames.emplace_back();
            for (int frame = 0; frame < FRAMES; ++frame) {
                frames.back().push_back(m_output->renderFrame());
            }
        }
        return frames;
    }

    // The first frame follows the change and the other two repeat it, so a picture is both made
    // and used again within one step.
    static constexpr int FRAMES = 3;

    std::unique_ptr<SdlOffscreenRenderer> m_output;
};

TEST_P(PictureCacheTest, KeptPicturesMatchDirectDrawingThroughEveryChange) {
    std::vector<std::vector<RgbaImage>> expected = directFrames();
    // The direct frames are complete by now; the kept stage starts from a new scene, as it must go
    // through the same changes from the same beginning.
    Director::instance().reset();
    Stage stage = startStage(true);
    std::vector<Change> steps = changes();
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].apply(stage);
        // The first step changes nothing, but no picture exists yet, so it counts as a change. In
        // the last step only the front sprite moves, and even frame 0 has to come from the
        // picture.
        bool backgroundChanged = i == 0 || steps[i].name.find("front") == std::string::npos;
        // A change is drawn directly first; the still background is then copied from its picture.
        for (int frame = 0; frame < FRAMES; ++frame) {
            RgbaImage image = m_output->renderFrame();
            EXPECT_TRUE(image.pixels == expected[i][frame].pixels) << steps[i].name << ", frame " << frame;
            bool fromPicture = frame > 0 || !backgroundChanged;
            EXPECT_EQ(stage.background->wasDrawnFromPicture(), fromPicture)
                << steps[i].name << ", frame " << frame;
        }
    }
}

TEST_P(PictureCacheTest, DrawsDirectlyOverWhatIsAlreadyDrawn) {
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    Sprite* under = Sprite::createWithTexture(makeSoftTexture());
    under->setPosition(80, 60);
    under->setScale(6);
    scene->addChild(under);
    // The background joins the scene after the sprite under it and is therefore drawn over it.
    Stage stage = buildStage(scene, true);
    m_output->renderFrame();
    // The second frame of an unchanged background is the one that would come from a picture if
    // nothing lay beneath.
    RgbaImage kept = m_output->renderFrame();
    // A picture over the clear colour would hide the sprite under it.
    EXPECT_FALSE(stage.background->wasDrawnFromPicture());
    stage.background->setCachedAsPicture(false);
    EXPECT_TRUE(kept.pixels == m_output->renderFrame().pixels);
}

TEST_P(PictureCacheTest, FollowsTheOutputToAnotherRendererAndSize) {
    Stage stage = startStage(true);
    m_output->renderFrame();
    m_output->renderFrame();
    ASSERT_TRUE(stage.background->wasDrawnFromPicture());
    // The renderer that made the picture goes; a larger one draws next.
    m_output.reset();
    // The design size stays, so a point is now four pixels and a picture made for the old size
    // would no longer fit.
    Director::instance().setFrameSize({WIDTH * 2, HEIGHT * 2});
    std::unique_ptr<SdlOffscreenRenderer> larger = makeOutput(WIDTH * 2, HEIGHT * 2);
    ASSERT_NE(larger, nullptr);
    RgbaImage fromPicture;
    // The first frame draws directly in the new renderer and the second can use a picture made
    // there; the check below looks at the second.
    for (int frame = 0; frame < 2; ++frame) {
        fromPicture = larger->renderFrame();
    }
    EXPECT_TRUE(stage.background->wasDrawnFromPicture());
    stage.background->setCachedAsPicture(false);
    EXPECT_TRUE(fromPicture.pixels == larger->renderFrame().pixels);
}

// Runs each test once per draw path; the function at the end gives the runs readable names, which
// GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(DrawPaths, PictureCacheTest,
                         ::testing::Values(SdlRenderer::DrawPath::Copies, SdlRenderer::DrawPath::Geometry),
                         [](const auto& paramInfo) {
                             return paramInfo.param == SdlRenderer::DrawPath::Copies ? "Copies" : "Geometry";
                         });

} // namespace
} // namespace engine
