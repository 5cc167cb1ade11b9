#include "engine/platform/sdl/SdlScaledCopyCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SdlOffscreenRenderer.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr int PICTURE = 40;

/// A picture with soft edges and colours running across it, so that every stretch shows, and
/// clear margins on its left and bottom, which kept pictures leave out.
std::vector<uint8_t> picturePixels() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < PICTURE; ++y) {
        for (int x = 0; x < PICTURE; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(255 - y * 6),
                         static_cast<uint8_t>((x * y) % 256),
                         static_cast<uint8_t>(x < 8 || y > 33 ? 0 : std::min(255, 40 + (x + y) * 4))});
        }
    }
    return rgba;
}

/// One copy: where it lands (pixels, y down), mirrored or not, its tint and opacity.
struct Copy {
    SDL_Rect destination;
    int flip;
    Color4B color;
};

const Copy COPIES[] = {
    {{10, 10, 24, 24}, SDL_FLIP_NONE, {255, 255, 255, 255}},         // scaled 0.6
    {{50, 10, 28, 28}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}},   // scaled 0.7, mirrored
    {{90, 10, 52, 52}, SDL_FLIP_NONE, {255, 120, 60, 255}},          // scaled up, tinted
    {{150, 10, 40, 40}, SDL_FLIP_VERTICAL, {255, 255, 255, 128}},    // mirrored only, faded
    {{200, 30, 27, 27}, SDL_FLIP_HORIZONTAL, {90, 200, 255, 200}},   // everything
    {{-9, 100, 30, 30}, SDL_FLIP_NONE, {255, 255, 255, 255}},        // crossing the left edge
    {{300, 225, 33, 33}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}}, // crossing two edges
};

/// The engine's quad for a copy of the whole picture (design points: y up, one point a pixel).
Quad quadFor(const Copy& copy) {
    const SDL_Rect& d = copy.destination;
    float left = static_cast<float>(d.x);
    float right = static_cast<float>(d.x + d.w);
    float top = static_cast<float>(HEIGHT - d.y);
    float bottom = static_cast<float>(HEIGHT - d.y - d.h);
    float u0 = (copy.flip & SDL_FLIP_HORIZONTAL) ? 1.0f : 0.0f;
    float v0 = (copy.flip & SDL_FLIP_VERTICAL) ? 1.0f : 0.0f;
    Quad quad;
    quad.corners[0] = {{left, bottom}, {u0, 1 - v0}, copy.color};
    quad.corners[1] = {{right, bottom}, {1 - u0, 1 - v0}, copy.color};
    quad.corners[2] = {{left, top}, {u0, v0}, copy.color};
    quad.corners[3] = {{right, top}, {1 - u0, v0}, copy.color};
    return quad;
}

class SdlScaledCopyCacheTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(SdlScaledCopyCacheTest, KeptPicturesGiveThePixelsOfSdlsOwnCopies) {
    auto engineTarget = SdlOffscreenRenderer::create(WIDTH, HEIGHT);
    auto rawTarget = SdlOffscreenRenderer::create(WIDTH, HEIGHT);
    ASSERT_TRUE(engineTarget && rawTarget);

    // SDL's own copies, one call each.
    SDL_Renderer* raw = rawTarget->getRenderer().getSdlRenderer();
    std::vector<uint8_t> argb(PICTURE * PICTURE * 4);
    std::vector<uint8_t> rgba = picturePixels();
    SDL_ConvertPixels(PICTURE, PICTURE, SDL_PIXELFORMAT_RGBA32, rgba.data(), PICTURE * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), PICTURE * 4);
    SdlTextureHandle picture(
        SDL_CreateTexture(raw, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, PICTURE, PICTURE));
    SDL_UpdateTexture(picture.get(), nullptr, argb.data(), PICTURE * 4);
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.get(), SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(raw, 30, 60, 90, 255);
    SDL_RenderClear(raw);
    for (const Copy& copy : COPIES) {
        SDL_SetTextureColorMod(picture.get(), copy.color.r, copy.color.g, copy.color.b);
        SDL_SetTextureAlphaMod(picture.get(), copy.color.a);
        SDL_RenderCopyEx(raw, picture.get(), nullptr, &copy.destination, 0, nullptr,
                         static_cast<SDL_RendererFlip>(copy.flip));
    }
    SDL_RenderFlush(raw);
    RgbaImage expected = rawTarget->getRenderer().readPixels();

    // The engine's, three times: the first frame makes the pictures and tints them as they are
    // drawn, the second makes the tinted pictures of steady tints, the third draws them again.
    // Blending a tinted picture plainly rounds soft edges by a shade or two differently from
    // SDL's tinted blending.
    SdlRenderer& renderer = engineTarget->getRenderer();
    Texture* texture = Texture::createFromPixels(PICTURE, PICTURE, picturePixels());
    AffineTransform toPixels = AffineTransform::identity();
    toPixels.d = -1;
    toPixels.ty = HEIGHT;
    renderer.setDesignToPixelTransform(toPixels);
    for (int frame = 0; frame < 3; ++frame) {
        renderer.beginFrame({30, 60, 90, 255});
        for (const Copy& copy : COPIES) {
            renderer.drawQuad(texture, quadFor(copy));
        }
        RgbaImage drawn = renderer.readPixels();
        renderer.endFrame();
        ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
        int largestDifference = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i) {
            largestDifference = std::max(largestDifference, std::abs(drawn.pixels[i] - expected.pixels[i]));
        }
        EXPECT_LE(largestDifference, frame == 0 ? 0 : 2) << "frame " << frame;
    }
}

class CacheOnSoftwareRenderer : public SdlScaledCopyCacheTest {
protected:
    void SetUp() override {
        m_target = SdlOffscreenRenderer::create(WIDTH, HEIGHT);
        ASSERT_TRUE(m_target);
        m_sdl = m_target->getRenderer().getSdlRenderer();
        m_source.reset(SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64));
        ASSERT_TRUE(m_source);
    }
    void TearDown() override {
        m_source.reset();
        SdlScaledCopyCacheTest::TearDown();
    }

    SdlScaledCopyCache::Key key(int width, Color3B tint = {255, 255, 255}) const {
        return {m_source.get(), {0, 0, 64, 64}, width, width, 0, tint};
    }
    static size_t bytes(int width) { return static_cast<size_t>(width) * width * 4; }

    std::unique_ptr<SdlOffscreenRenderer> m_target;
    SDL_Renderer* m_sdl = nullptr;
    SdlTextureHandle m_source;
};

TEST_F(CacheOnSoftwareRenderer, KeepsWithinItsBudgetDroppingTheLeastRecentlyDrawn) {
    SdlScaledCopyCache cache(m_sdl, bytes(31) + bytes(32));
    const SdlScaledCopyCache::Picture* first = cache.find(key(30));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.find(key(30)), first);
    cache.endFrame();
    cache.find(key(31));
    cache.find(key(32));
    EXPECT_EQ(cache.getBytes(), bytes(30) + bytes(31) + bytes(32));
    cache.endFrame();
    // The picture of size 30 was drawn a frame earlier than the others.
    EXPECT_EQ(cache.getPictureCount(), 2u);
    EXPECT_EQ(cache.getBytes(), bytes(31) + bytes(32));
}

TEST_F(CacheOnSoftwareRenderer, DropsIdlePicturesAndThoseOfAForgottenTexture) {
    SdlScaledCopyCache cache(m_sdl, 1u << 20);
    cache.find(key(30));
    for (uint64_t frame = 0; frame <= SdlScaledCopyCache::IDLE_FRAMES * 2; ++frame) {
        cache.find(key(40));
        cache.endFrame();
    }
    EXPECT_EQ(cache.getPictureCount(), 1u);
    cache.forget(m_source.get());
    EXPECT_EQ(cache.getPictureCount(), 0u);
    EXPECT_EQ(cache.getBytes(), 0u);
    // Pictures too large to be worth keeping are not made, unless the screen is as large.
    EXPECT_EQ(cache.find(key(1000)), nullptr);
    cache.setOutputPixels(1000 * 1000);
    EXPECT_NE(cache.find(key(1000)), nullptr);
}

TEST_F(CacheOnSoftwareRenderer, TintsOnlyPicturesOfSteadyTints) {
    SdlScaledCopyCache cache(m_sdl, 1u << 20);
    const Color3B steady{200, 40, 60};
    EXPECT_EQ(cache.find(key(30, steady)), nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        // A fade: another tint every frame.
        uint8_t fading = static_cast<uint8_t>(100 + frame);
        EXPECT_EQ(cache.find(key(30, {255, fading, fading})), nullptr) << "frame " << frame;
        cache.endFrame();
    }
    EXPECT_EQ(cache.getPictureCount(), 0u);
    // Asked for again in the next frame, the tint is steady.
    EXPECT_EQ(cache.find(key(30, steady)), nullptr);
    cache.endFrame();
    const SdlScaledCopyCache::Picture* tinted = cache.find(key(30, steady));
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(cache.find(key(30, steady)), tinted);
    EXPECT_NE(cache.find(key(30)), tinted);
    EXPECT_EQ(cache.getPictureCount(), 2u);
}

} // namespace
} // namespace engine
