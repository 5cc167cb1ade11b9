/*
 * Checks the small helpers the game shares: number formatting, splitting, angles, positions, hit
 * boxes and volume. They are static calls that take input and return a result, so tables of cases
 * cover them. The volume setters return nothing; their effect is read from a recording backend
 * placed in the AudioEngine for the test.
 */
#include "game/store/Utility.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The sign must not count as a digit, or -100 would become "-,100". INT_MIN is the hard case,
// since its positive counterpart does not fit an int and cannot be formed by plain negation.
TEST(Utility, PutComma) {
    struct Case {
        int value;
        std::string text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {-100, "-100"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {123456, "123,456"},
        {1000000, "1,000,000"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::putComma(c.value), c.text) << c.value;
    }
}

TEST(Utility, SplitFollowsTheSettingsStoreRule) {
    EXPECT_EQ(Utility::split("1,,3", ","), (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(Utility::split("1,", ","), (std::vector<std::string>{"1", ""}));
    EXPECT_TRUE(Utility::split("", ",").empty());
}

// Angles run counter-clockwise from the positive x axis and lie in the range from 0 up to, but not
// including, 360. `atan2` gives -90 for (0, -1), which must become 270. For (1, -1e-30f), adding
// 360 in float rounds to exactly 360, which is why 0 is expected there.
TEST(Utility, GetAngle) {
    struct Case {
        engine::Vec2 vector;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0}, 0},       {{0, 1}, 90},    {{-1, 0}, 180}, {{0, -1}, 270},     {{0, 0}, 0},
        {{1, 1}, 45},      {{-1, -1}, 225}, {{1, -1}, 315}, {{-1, -0.0f}, 180}, // y = -0 stays in range
        {{1, -1e-30f}, 0}, // a tiny negative angle does not round up to 360
    };
    for (const Case& c : cases) {
        float angle = Utility::getAngle(c.vector);
        EXPECT_NEAR(angle, c.degrees, 1e-4) << c.vector.x << ", " << c.vector.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
}

// The factor 0.8 applies to the finished y, the start included, and not just to the step. From (5,
// 5) by 10 at 180 degrees, x is 5 - 10 = -5 and y is (5 + 0) * 0.8 = 4.
TEST(Utility, GetPositionDeltaSquashesY) {
    struct Case {
        engine::Vec2 from;
        float distance;
        float angle;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {{0, 0}, 10, 90, {0, 8}},
        {{0, 0}, 10, 0, {10, 0}},
        {{0, 0}, 10, 270, {0, -8}},
        {{5, 5}, 10, 180, {-5, 4}},
        {{0, 0}, 2, 45, {std::sqrt(2.0f), std::sqrt(2.0f) * 0.8f}},
    };
    for (const Case& c : cases) {
        engine::Vec2 p = Utility::getPositionDelta(c.from, c.distance, c.angle);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.angle;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.angle;
    }
}

TEST(Utility, SpriteRectangles) {
    engine::RefPtr<engine::Node> sprite = engine::Node::create();
    // The RefPtr holds its own reference, so the node outlives the pool giving up the one from
    // create().
    engine::AutoreleasePool::instance().drain();
    sprite->setPosition(100, 50);
    sprite->setContentSize({40, 20});
    sprite->setScale(2);
    // The position is the centre and the scale counts: 40 x 20 at scale 2 is 80 x 40, so the
    // corner is at 100 - 40 = 60 and 50 - 20 = 30. Divisor 2 halves the size around the same
    // centre, giving the corner (80, 40). A move shifts the corner and leaves the size alone.
    EXPECT_EQ(Utility::getSpriteRect(sprite.get()), engine::Rect(60, 30, 80, 40));
    EXPECT_EQ(Utility::getSpriteRectSplit(sprite.get(), 2), engine::Rect(80, 40, 40, 20));
    EXPECT_EQ(Utility::getSpriteRectAfterMove(sprite.get(), {3, -4}), engine::Rect(63, 26, 80, 40));

    // With divisor 1 the hit box is the picture's rectangle, also for odd sizes and scales.
    sprite->setPosition(33.3f, 71.9f);
    sprite->setContentSize({37, 53});
    sprite->setScale(0.7f);
    EXPECT_EQ(Utility::getSpriteRectSplit(sprite.get(), 1), Utility::getSpriteRect(sprite.get()));
}

class UtilityVolumeTest : public ::testing::Test {
protected:
    // Take the raw pointer before the move, which leaves `backend` empty. The engine owns the
    // backend from then on, so `recording` must not be used once TearDown has put another in its
    // place.
    void SetUp() override {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        recording = backend.get();
        engine::AudioEngine::instance().setBackend(std::move(backend));
    }
    void TearDown() override {
        engine::AudioEngine::instance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    }

    engine::RecordingAudioBackend* recording = nullptr;
};

// NaN compares false with everything, so a check for "below 0 or above 1" would let it through;
// only a check that the volume lies inside the range refuses it.
TEST_F(UtilityVolumeTest, OnlyVolumesFromZeroToOneAreApplied) {
    struct Case {
        float volume;
        bool applied;
    };
    const Case cases[] = {
        {0.0f, true},  {0.5f, true},   {1.0f, true},
        {1.5f, false}, {-0.1f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        recording->clearCalls();
        Utility::setVolumeSE(c.volume);
        Utility::setVolumeBGM(c.volume);
        auto effects = recording->callsOf(engine::AudioCall::Operation::SetEffectsVolume);
        auto music = recording->callsOf(engine::AudioCall::Operation::SetMusicVolume);
        // Stops the test on a wrong count, because the lines below index element 0.
        ASSERT_EQ(effects.size(), c.applied ? 1u : 0u) << c.volume;
        ASSERT_EQ(music.size(), c.applied ? 1u : 0u) << c.volume;
        if (c.applied) {
            EXPECT_FLOAT_EQ(effects[0].volume, c.volume);
            EXPECT_FLOAT_EQ(music[0].volume, c.volume);
        }
    }
}

} // namespace
