/*
 * Runs particle systems inside a live scene and checks what they hold and what they draw. Systems
 * come either from plist files or from a config built in code; they join the fixture's scene,
 * frames of 1/60 s are stepped, and then counts, activity, log lines or recorded quads are
 * compared. Expected counts follow from rate times elapsed time, less the particles whose life has
 * run out and limited by the maximum. The random source is global, so it is put back after each
 * test.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleBatchNode.h"

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using zerbtest::boundsOf;
using zerbtest::QuadRecorder;

namespace {

class ParticleSystemTest : public zerbtest::FixtureTest {
protected:
    void TearDown() override {
        // The source is shared by the whole process, and one test installs a source that refers to
        // a counter on its own stack. Replacing it here, before the fixture's own clean-up, keeps
        // later code from drawing through it.
        Random::setSource({});
        FixtureTest::TearDown();
    }

    /// Still particles that live long: one every 0.1 s, 8 points wide, born where the emitter is.
    static std::shared_ptr<EmitterConfig> stillConfig() {
        // Each call makes a new object, so a test can change its config without touching another
        // test's. Systems that are handed the same pointer do share it.
        auto config = std::make_shared<EmitterConfig>();
        config->maxParticles = 100;
        config->emissionRate = 10;
        // Longer than the time these tests run it, so unless a test shortens the life no particle
        // dies and the count equals the births: 1 s gives 10, 1.5 s gives 15.
        config->life = 10;
        // Without speed a particle keeps its birthplace, which lets a test compare the centre of
        // its quad with an exact position.
        config->speed = 0;
        config->startSize = 8;
        return config;
    }

    /// Runs frames of 1/60 s until `seconds` have passed.
    void run(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

    // Draws the current state into a new recorder, so the result holds the calls of this one
    // drawing and nothing from earlier ones. No frame is stepped here, so a test can move a node
    // and see the effect of the move alone.
    std::vector<QuadRecorder::Call> drawCalls() {
        QuadRecorder recorder;
        draw(recorder);
        return recorder.calls;
    }
};

} // namespace

TEST_F(ParticleSystemTest, ReadsTheDocumentedKeysAndDefaults) {
    ParticleSystem* burst = ParticleSystem::create("particles/burst.plist");
    ASSERT_NE(burst, nullptr);
    const EmitterConfig& c = burst->getConfig();
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.emissionRate, 20);
    EXPECT_EQ(c.startSize, 8);
    EXPECT_EQ(c.endSize, 4);
    EXPECT_EQ(c.startColor.g, 0.5f);
    EXPECT_EQ(burst->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(burst->getPositionType(), ParticleSystem::PositionType::Free);
    // Compares pointers: the system must use the very texture the cache holds under that key.
    EXPECT_EQ(burst->getTexture(), TextureCache::instance().getTextureForKey("particles/spark.png"));

    ParticleSystem* fountain = ParticleSystem::create("particles/fountain.plist");
    ASSERT_NE(fountain, nullptr);
    // A duration of −1 means emission without end; a later test sets it by hand and finds the
    // system still active after 3 s.
    EXPECT_EQ(fountain->getDuration(), -1);
    EXPECT_EQ(fountain->getEmissionRate(), 15) << "maxParticles / life";
    EXPECT_EQ(fountain->getConfig().endSize, -1);
    EXPECT_EQ(fountain->getConfig().gravity, Vec2(0, -50));
    EXPECT_EQ(fountain->getPositionType(), ParticleSystem::PositionType::Relative);
    EXPECT_EQ(fountain->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_EQ(fountain->getBlendMode(), BlendMode::Alpha);
}

TEST_F(ParticleSystemTest, EmitsForItsDurationThenTheParticlesDieAndItRemovesItself) {
    ParticleSystem* burst = ParticleSystem::create("particles/burst.plist");
    // Without this the node would stay in its parent after finishing, as the next test shows.
    burst->setAutoRemoveOnFinish(true);
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(burst);

    struct Moment {
        float untilSeconds;
        size_t particles;
        bool active;
    };
    // 20 per second for 0.5 s; each lives 1 s.
    const Moment moments[] = {
        {0.1f, 2, true}, {0.45f, 9, true}, {0.55f, 10, false}, {1.0f, 10, false}, {1.3f, 4, false}};
    float now = 0;
    for (const Moment& m : moments) {
        // The moments are absolute times while run() takes a length, so the difference is passed:
        // from 0.1 to 0.45 is 0.35 s, or 21 frames.
        run(m.untilSeconds - now);
        now = m.untilSeconds;
        SCOPED_TRACE(now);
        // One particle of slack, because a birth or death may fall just before or just after a
        // frame boundary. At 0.45 s 20 × 0.45 gives 9; at 1.3 s those born in the first 0.3 s,
        // about 6 of 10, are dead and 4 are left.
        EXPECT_NEAR(static_cast<double>(burst->getParticleCount()), static_cast<double>(m.particles), 1.0);
        EXPECT_EQ(burst->isActive(), m.active);
        EXPECT_EQ(parent->getChildrenCount(), 1u);
    }
    // Reaches 1.6 s. The last particle is born by 0.5 s and dead by 1.5 s, so the system has had
    // time to remove itself. Only the parent is asked from here on, since the burst may be
    // destroyed along with its removal.
    run(0.3f);
    EXPECT_EQ(parent->getChildrenCount(), 0u) << "removed after the last particle died";
}

TEST_F(ParticleSystemTest, DurationCanChangeAfterLoadingAndStopResetWork) {
    ParticleSystem* fountain = ParticleSystem::create("particles/fountain.plist");
    fountain->setDuration(1.5f);
    scene->addChild(fountain);
    // 15 per second for 1.4 s makes 21 particles, still 0.1 s short of the new duration.
    run(1.4f);
    EXPECT_TRUE(fountain->isActive());
    EXPECT_EQ(fountain->getParticleCount(), 21u);
    run(0.2f);
    EXPECT_FALSE(fountain->isActive());
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "without auto-remove it stays";

    // Restarts a system that had already finished: it emits again, and the particles left from the
    // first run are dropped at once.
    fountain->resetSystem();
    EXPECT_TRUE(fountain->isActive());
    EXPECT_EQ(fountain->getParticleCount(), 0u);
    fountain->setDuration(-1);
    run(3);
    EXPECT_TRUE(fountain->isActive());
    fountain->stopSystem();
    // Taken right after the stop, which ends the births but leaves the living particles alone.
    // From here the count can only fall, so it is the upper bound for the check after the next
    // run.
    size_t alive = fountain->getParticleCount();
    EXPECT_GT(alive, 20u);
    run(0.2f);
    EXPECT_FALSE(fountain->isActive());
    EXPECT_LE(fountain->getParticleCount(), alive);

    auto small = stillConfig();
    // At 10 per second, 2 s would give 20 particles, and none dies within that time, so only the
    // limit can hold the count at 5.
    small->maxParticles = 5;
    ParticleSystem* capped = ParticleSystem::createWithConfig(small);
    scene->addChild(capped);
    run(2);
    EXPECT_EQ(capped->getParticleCount(), 5u) << "never more than maxParticles";
}

TEST_F(ParticleSystemTest, PausesWithTheEngineAndOnlyRunsInTheScene) {
    // Held by a RefPtr because the system has no parent to keep it alive while the first second of
    // frames runs.
    RefPtr<ParticleSystem> system = ParticleSystem::createWithConfig(stillConfig());
    run(1);
    EXPECT_EQ(system->getParticleCount(), 0u) << "not in the scene: no simulation";
    scene->addChild(system.get());
    run(1);
    EXPECT_EQ(system->getParticleCount(), 10u);
    Director::instance().pause();
    run(1);
    EXPECT_EQ(system->getParticleCount(), 10u);
    Director::instance().resume();
    // Half a second adds 5 to the 10 from before the pause; the paused second is not made up for.
    run(0.5f);
    EXPECT_EQ(system->getParticleCount(), 15u);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornRelativeOnesFollow) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        ParticleSystem* system = ParticleSystem::createWithConfig(stillConfig());
        system->setPositionType(type);
        system->setPosition(100, 100);
        scene->addChild(system);
        run(0.1f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Moved after the birth and drawn without another frame, so the position type alone
        // decides where the particle appears.
        system->setPosition(300, 150);
        std::vector<QuadRecorder::Call> calls = drawCalls();
        ASSERT_EQ(calls.size(), 1u);
        Rect bounds = boundsOf(calls[0].quads[0]);
        Vec2 center(bounds.getMidX(), bounds.getMidY());
        EXPECT_EQ(center, type == ParticleSystem::PositionType::Free ? Vec2(100, 100) : Vec2(300, 150));
        // The next round expects exactly one draw call, which a system left in the scene would
        // break.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, DrawsOneCallWithItsBlendScaleAndZOrder) {
    ParticleSystem* burst = ParticleSystem::create("particles/burst.plist");
    burst->setPosition(200, 200);
    burst->setScale(2);
    scene->addChild(burst, 2);
    ParticleSystem* below = ParticleSystem::createWithConfig(stillConfig());
    // Added second but with the lower z, so the expected order of calls can only come from the z
    // order, not from the order of adding.
    scene->addChild(below, -1);
    step();
    run(0.2f);
    std::vector<QuadRecorder::Call> calls = drawCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, ParticleSystem::defaultTexture()) << "z −1 is drawn first";
    EXPECT_EQ(calls[1].texture, burst->getTexture());
    EXPECT_EQ(calls[1].blend, BlendMode::Additive);
    EXPECT_EQ(calls[1].quads.size(), burst->getParticleCount());
    // The newest particle: about 8 points wide at birth, doubled by the scale; moving right.
    Rect newest = boundsOf(calls[1].quads.back());
    // Quads come in order of birth, the newest last. Births are 0.05 s apart and the size goes
    // from 8 to 4 over a life of 1 s, so the newest is at least about 7.8 points wide, or 15.6
    // after doubling, which is within the tolerance.
    EXPECT_NEAR(newest.size.width, 16, 0.5);
    EXPECT_GT(newest.getMidX(), 200);
    EXPECT_NEAR(newest.getMidY(), 200, 0.01);
    // Start colour (1, 0.5, 0, 1), fading.
    Color4B color = calls[1].quads.back().corners[0].color;
    EXPECT_EQ(color.r, 255);
    EXPECT_NEAR(color.g, 128, 2);
    EXPECT_GT(color.a, 200);
}

TEST_F(ParticleSystemTest, TheSameRandomDrawsGiveTheSameEffect) {
    auto runOnce = [&] {
        // Starts from the same number in every call, so both runs draw the same sequence. The
        // source refers to this local, which is why all simulation and drawing happens before the
        // lambda returns.
        uint32_t counter = 12345;
        Random::setSource([&counter] { return counter = counter * 1664525u + 1013904223u; });
        ParticleSystem* system = ParticleSystem::create("particles/fountain.plist");
        scene->addChild(system);
        run(1);
        std::vector<QuadRecorder::Call> calls = drawCalls();
        // Otherwise the second run would find the first system's quads in its drawing too.
        system->removeFromParent();
        // An empty list stands for "nothing drawn", so the size check below fails instead of an
        // index running past the end.
        return calls.empty() ? std::vector<Quad>() : calls[0].quads;
    };
    std::vector<Quad> first = runOnce();
    std::vector<Quad> second = runOnce();
    // 15 per second for 1 s. The fixed number also keeps two empty results from passing as equal.
    ASSERT_EQ(first.size(), 15u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(first[i].corners[k].position, second[i].corners[k].position);
            EXPECT_EQ(first[i].corners[k].color, second[i].corners[k].color);
        }
    }
}

TEST_F(ParticleSystemTest, TheDefaultPictureIsASoftWhiteDisc) {
    Texture* disc = ParticleSystem::defaultTexture();
    ASSERT_NE(disc, nullptr);
    int size = disc->getPixelsWide();
    EXPECT_EQ(disc->getPixelsHigh(), size);
    const std::vector<uint8_t>& pixels = disc->getPixels();
    // Four bytes per pixel with alpha last, rows one after another. In a picture 8 pixels wide,
    // (1, 2) would be at (2 × 8 + 1) × 4 + 3 = 71.
    auto alphaAt = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(size / 2, size / 2), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);
    // The first byte of the leftmost pixel in the middle row: the colour stays at full strength at
    // the rim, and the softness comes from alpha alone.
    EXPECT_EQ(pixels[(static_cast<size_t>(size / 2) * size) * 4], 255) << "white";
}

TEST_F(ParticleSystemTest, UnreadableFilesGiveNothingAndAMissingPictureTheDisc) {
    for (const char* file : {"particles/garbage.plist", "particles/truncated.plist", "particles/array.plist",
                             "particles/none.plist"}) {
        SCOPED_TRACE(file);
        zerbtest::LogCapture log;
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        EXPECT_GE(log.count(file), 1u);
        // Asked a second time so that a failed load can't leave something behind that a later call
        // would take for a usable config.
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
    }
    zerbtest::LogCapture log;
    ParticleSystem* system = ParticleSystem::create("particles/missing_texture.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_GE(log.count("not_here.png"), 1u);
}

TEST_F(ParticleSystemTest, AbsurdOrNonFiniteNumbersTakeTheirDefaultsWithALogLine) {
    zerbtest::LogCapture log;
    ParticleSystem* system = ParticleSystem::create("particles/absurd.plist");
    ASSERT_NE(system, nullptr);
    const EmitterConfig& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 100);
    EXPECT_EQ(c.life, 1);
    EXPECT_EQ(c.speed, 1e30f) << "a fast particle is only far away, not large";
    EXPECT_EQ(c.startSize, 16);
    EXPECT_EQ(c.startSizeVariance, 0);
    EXPECT_EQ(c.endSize, -1);
    EXPECT_EQ(c.sourceVariance.x, 0);
    EXPECT_EQ(c.startColor.g, 1);
    // The quotes are part of the search text; without them "startSize" would also match the line
    // about "startSizeVariance" and the count of 1 would fail.
    for (const char* key : {"\"maxParticles\"", "\"life\"", "\"startSize\"", "\"startSizeVariance\"",
                            "\"endSize\"", "\"sourceVarianceX\"", "\"startColor\""}) {
        EXPECT_EQ(log.count(key), 1u) << key;
    }
    // Seven keys, one line each, so the total shows that nothing else was reported, the huge but
    // accepted speed included.
    EXPECT_EQ(log.lines.size(), 7u);
}

TEST_F(ParticleSystemTest, ABatchDrawsItsSystemsTogetherAndTheyStillRemoveThemselves) {
    ParticleBatchNode* batch = ParticleBatchNode::create("particles/spark.png", 500);
    ASSERT_NE(batch, nullptr);
    scene->addChild(batch);
    auto additive = stillConfig();
    additive->blend = BlendMode::Additive;
    // Emission ends at 0.3 s and each particle lives 0.5 s, so both systems are finished by about
    // 0.8 s.
    additive->duration = 0.3f;
    additive->life = 0.5f;
    ParticleSystem* first = ParticleSystem::createWithConfig(additive);
    ParticleSystem* second = ParticleSystem::createWithConfig(additive);
    second->setPosition(50, 0);
    first->setAutoRemoveOnFinish(true);
    second->setAutoRemoveOnFinish(true);
    batch->addChild(first);
    batch->addChild(second);
    EXPECT_EQ(first->getTexture(), batch->getTexture()) << "systems take the batch's picture";
    run(0.25f);

    std::vector<QuadRecorder::Call> calls = drawCalls();
    // Two systems with the same picture and blend mode share one call, whose quads are those of
    // both together.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].quads.size(), first->getParticleCount() + second->getParticleCount());
    EXPECT_EQ(calls[0].blend, BlendMode::Additive);

    ParticleSystem* alpha = ParticleSystem::createWithConfig(stillConfig());
    batch->addChild(alpha, 1);
    // Now at 0.45 s: the additive systems no longer emit but still have living particles, so their
    // call is still there, followed by the one for the system at z 1.
    run(0.2f);
    calls = drawCalls();
    ASSERT_EQ(calls.size(), 2u) << "a different blend mode needs its own call";
    EXPECT_EQ(calls[1].blend, BlendMode::Alpha);

    // At 1.45 s both additive systems are gone and only the endless one remains. Their pointers
    // are not used after this.
    run(1);
    EXPECT_EQ(batch->getChildrenCount(), 1u) << "the finished systems removed themselves";

    zerbtest::LogCapture log;
    EXPECT_EQ(ParticleBatchNode::create("particles/none.png"), nullptr);
    EXPECT_GE(log.count("none.png"), 1u);
}
