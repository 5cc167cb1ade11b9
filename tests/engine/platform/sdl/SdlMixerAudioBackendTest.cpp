/*
 * Checks an audio backend with real sound files played through SDL's dummy audio driver, so no
 * sound hardware is needed. Each test builds its own backend, starts effects or music by file path
 * and then asks whether they still play. A started effect is known by its unsigned handle, and 0
 * stands for one that did not start. Effects run in real time, so the tests poll for their end,
 * and captured log lines show that a repeated failure is reported once.
 */
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using engine::SdlMixerAudioBackend;
using zerbtest::LogCapture;

std::string fixture(const std::string& name) {
    return std::string(ZERB_TEST_FIXTURES) + "/engine/audio/" + name;
}

/// Waits (at most two seconds) until `done` holds; the dummy audio driver plays in real time.
template <class Condition>
bool eventually(Condition done) {
    // The condition is tested before the clock, so one that already holds returns at once. The
    // steady clock keeps the limit independent of changes to the wall clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // The test suite sets the dummy driver; so does this, for runs outside CTest.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(SdlMixerAudioBackendTest, PlaysAnMp3EffectUntilItEndsOrIsStopped) {
    SdlMixerAudioBackend audio;
    ASSERT_TRUE(audio.openDevice());
    unsigned once = audio.playEffect(fixture("beep.mp3"), false, 1.0f, 0.0f, 1.0f);
    unsigned loop = audio.playEffect(fixture("beep.mp3"), true, 1.0f, 0.5f, 0.5f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_TRUE(audio.isEffectPlaying(loop));

    // The one-shot beep lasts 0.2 s; the looping one goes on until it is stopped.
    EXPECT_TRUE(eventually([&] { return !audio.isEffectPlaying(once); }));
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.stopEffect(loop);
    EXPECT_FALSE(audio.isEffectPlaying(loop));
}

TEST_F(SdlMixerAudioBackendTest, AStaleHandleNeverStopsTheSoundNowOnItsChannel) {
    SdlMixerAudioBackend audio;
    // No openDevice() call comes first here: starting the effect has to be enough to open the
    // device.
    unsigned finished = audio.playEffect(fixture("beep.mp3"), false, 1.0f, 0.0f, 1.0f);
    ASSERT_NE(finished, 0u);
    ASSERT_TRUE(eventually([&] { return !audio.isEffectPlaying(finished); }));

    // The freed channel is taken by the next effect.
    unsigned playing = audio.playEffect(fixture("beep.mp3"), true, 1.0f, 0.0f, 1.0f);
    audio.stopEffect(finished);
    // 0 is what a failed start returns, so stopping it must leave running sounds alone.
    audio.stopEffect(0);
    EXPECT_TRUE(audio.isEffectPlaying(playing));

    unsigned other = audio.playEffect(fixture("beep.mp3"), true, 1.0f, 0.0f, 1.0f);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(playing));
    EXPECT_FALSE(audio.isEffectPlaying(other));
}

TEST_F(SdlMixerAudioBackendTest, AFileThatCannotPlayIsLoggedOnceAndGivesNoHandle) {
    SdlMixerAudioBackend audio;
    for (const char* name : {"absent.mp3", "not-audio.mp3"}) {
        SCOPED_TRACE(name);
        // A new capture for each name starts the count at zero. The single line expected below
        // covers the preload, three effect attempts and one music attempt together.
        LogCapture log;
        audio.preloadEffect(fixture(name));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(audio.playEffect(fixture(name), false, 1.0f, 0.0f, 1.0f), 0u);
        }
        audio.playBackgroundMusic(fixture(name), true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(SdlMixerAudioBackendTest, MusicPlaysPausesResumesAndStops) {
    SdlMixerAudioBackend audio;
    // Volumes are held between 0 and 1: 1.5 reads back as 1.0 here, and -1 as 0.0 at the end.
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setBackgroundMusicVolume(0.2f);
    audio.preloadBackgroundMusic(fixture("tune.mp3"));
    audio.playBackgroundMusic(fixture("tune.mp3"), true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.setEffectsVolume(-1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
}

TEST_F(SdlMixerAudioBackendTest, PitchOtherThanOneIsLoggedOnceAndStillPlays) {
    SdlMixerAudioBackend audio;
    LogCapture log;
    EXPECT_NE(audio.playEffect(fixture("beep.mp3"), false, 1.5f, 0.0f, 1.0f), 0u);
    // A second, different pitch adds no line, so the report is not made once per value.
    EXPECT_NE(audio.playEffect(fixture("beep.mp3"), false, 0.5f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(log.count("pitch"), 1u);
}

TEST_F(SdlMixerAudioBackendTest, WithoutAnAudioDeviceItLogsOnceAndStaysSilent) {
    // Copied into a string before the change, because the pointer from getenv may not outlive a
    // setenv.
    std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // The last argument must be 1 here, since SetUp has already made sure the variable has a
    // value.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        LogCapture log;
        SdlMixerAudioBackend audio;
        EXPECT_FALSE(audio.openDevice());
        audio.playBackgroundMusic(fixture("tune.mp3"), true);
        EXPECT_EQ(audio.playEffect(fixture("beep.mp3"), false, 1.0f, 0.0f, 1.0f), 0u);
        audio.stopAllEffects();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // Later tests in the process need the old driver back. The block above uses EXPECT alone, as a
    // failed ASSERT would return before this line.
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
}

} // namespace
