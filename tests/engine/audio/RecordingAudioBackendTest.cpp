/*
 * Checks the audio backend that records calls, and the AudioEngine that passes the game's calls on
 * to a backend. The RecordingAudioBackend tests each build their own backend and read its list of
 * calls and its state directly. The AudioEngine tests share AudioEngine::instance(), so a backend
 * or a volume set by one test is still there for the next. They reach the recorder by casting the
 * engine's current backend, which throws std::bad_cast if it is of another type.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::RecordingAudioBackend;
using Operation = AudioCall::Operation;

TEST(RecordingAudioBackendTest, RecordsEveryCallInOrderWithItsArguments) {
    RecordingAudioBackend audio;
    audio.preloadEffect("sound/coin.mp3");
    // The arguments after the file are loop, pitch, pan and gain, each with a different value so
    // that two swapped ones would show below.
    unsigned roll = audio.playEffect("sound/ball_roll.mp3", true, 0.5f, -1.0f, 0.25f);
    audio.setEffectsVolume(1.5f);
    audio.stopEffect(roll);

    // Fatal on purpose: the lines below index calls 0 to 3.
    ASSERT_EQ(audio.calls.size(), 4u);
    EXPECT_EQ(audio.calls[0].operation, Operation::PreloadEffect);
    EXPECT_EQ(audio.calls[0].file, "sound/coin.mp3");
    const AudioCall& play = audio.calls[1];
    EXPECT_EQ(play.operation, Operation::PlayEffect);
    EXPECT_EQ(play.file, "sound/ball_roll.mp3");
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.pitch, 0.5f);
    EXPECT_EQ(play.pan, -1.0f);
    EXPECT_EQ(play.gain, 0.25f);
    // The handle given to the caller is also the one recorded, which lets a later StopEffect be
    // matched to its play.
    EXPECT_EQ(play.handle, roll);
    EXPECT_EQ(audio.calls[2].operation, Operation::SetEffectsVolume);
    EXPECT_EQ(audio.calls[2].volume, 1.5f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.5f) << "out-of-range volumes are kept as given";
    EXPECT_EQ(audio.calls[3].operation, Operation::StopEffect);
    EXPECT_EQ(audio.calls[3].handle, roll);

    audio.clearCalls();
    EXPECT_TRUE(audio.calls.empty());
}

// The list may grow to twice KEPT_CALLS but never drops below KEPT_CALLS once that many were made.
// Five times the limit plus seven forces it to be trimmed and ends away from a round multiple.
TEST(RecordingAudioBackendTest, AnEndlessRunKeepsOnlyTheRecentCalls) {
    RecordingAudioBackend audio;
    const size_t played = 5 * RecordingAudioBackend::KEPT_CALLS + 7;
    unsigned last = 0;
    for (size_t i = 0; i < played; ++i) {
        last = audio.playEffect("sound/coin.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    ASSERT_GE(audio.calls.size(), RecordingAudioBackend::KEPT_CALLS);
    EXPECT_LE(audio.calls.size(), 2 * RecordingAudioBackend::KEPT_CALLS);
    // The most recent calls, in order and without a gap.
    bool consecutive = true;
    for (size_t i = 0; i < audio.calls.size(); ++i) {
        // Handles rise by one per play, so the kept ones must end at the last. With last = 507 and
        // 107 calls kept, index 0 must hold 507 - 106 = 401 and index 106 must hold 507.
        consecutive = consecutive && audio.calls[i].handle == last - (audio.calls.size() - 1 - i);
    }
    EXPECT_TRUE(consecutive);
}

TEST(RecordingAudioBackendTest, LoopingEffectsPlayUntilStoppedAndHandlesAreDistinct) {
    RecordingAudioBackend audio;
    unsigned once = audio.playEffect("sound/pi.mp3", false, 1, 0, 1);
    unsigned first = audio.playEffect("sound/ball_roll.mp3", true, 1, 0, 1);
    unsigned second = audio.playEffect("sound/ball_roll.mp3", true, 1, 0, 1);
    // Zero is not a handle of a played effect.
    EXPECT_NE(once, 0u);
    EXPECT_NE(first, once);
    EXPECT_NE(second, first);
    // An effect that does not loop counts as over at once, since the recorder has no playing time
    // to wait for.
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPlaying(first));

    // Stops by handle, not by file: the second loop of the same file must go on.
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    // The history keeps repeats and effects that were stopped since, in the order they were
    // played.
    EXPECT_EQ(audio.playedEffects(),
              (std::vector<std::string>{"sound/pi.mp3", "sound/ball_roll.mp3", "sound/ball_roll.mp3"}));
}

TEST(RecordingAudioBackendTest, TracksTheMusicState) {
    RecordingAudioBackend audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // A pause without music must not be remembered, or the backend would report paused music that
    // was never started.
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPaused()) << "nothing to pause";

    // Set before any music plays; the last volume check shows that it outlasts play, pause, a
    // change of music and stop.
    audio.setBackgroundMusicVolume(0.2f);
    audio.playBackgroundMusic("sound/bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), "sound/bgm.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/menu_bgm.mp3", true);
    EXPECT_EQ(audio.getCurrentMusic(), "sound/menu_bgm.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), "");
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
    // Two plays and not three: resuming is not recorded as another PlayMusic.
    EXPECT_EQ(audio.callsOf(Operation::PlayMusic).size(), 2u);
}

TEST(AudioEngineTest, StartsWithARecordingBackendAndForwardsTheGamesDefaults) {
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(std::make_unique<RecordingAudioBackend>());
    auto& recording = dynamic_cast<RecordingAudioBackend&>(audio.backend());

    audio.playEffect("sound/coin.mp3");
    audio.playBackgroundMusic("sound/bgm.mp3");
    ASSERT_EQ(recording.calls.size(), 2u);
    const AudioCall& effect = recording.calls[0];
    EXPECT_FALSE(effect.loop);
    EXPECT_EQ(effect.pitch, 1.0f);
    EXPECT_EQ(effect.pan, 0.0f);
    EXPECT_EQ(effect.gain, 1.0f);
    EXPECT_TRUE(recording.calls[1].loop);

    // A null backend is refused with a single log line and the current one stays, so the reference
    // taken above remains valid.
    zerbtest::LogCapture log;
    audio.setBackend(nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(&audio.backend(), &recording);
}

} // namespace

TEST(AudioEngineTest, ThePlayersLevelsScaleTheGamesVolumesAndStayWithANewBackend) {
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackgroundMusicVolume(0.2f);
    audio.setMusicLevel(0.5f);
    audio.setEffectsLevel(1.5f);
    auto& first = dynamic_cast<RecordingAudioBackend&>(audio.backend());
    // The backend gets the game's volume times the player's level: 0.2 * 0.5 = 0.1. The effects
    // level 1.5 is first cut to 1.
    EXPECT_FLOAT_EQ(first.getBackgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(first.getEffectsVolume(), 1.0f) << "levels are held within 0 … 1";
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f) << "the game still sees its own volume";

    audio.setEffectsLevel(0);
    // The new backend must be given the current products without the game setting its volumes
    // again. The engine owns its backend, so `first` must not be used after this line.
    audio.setBackend(std::make_unique<RecordingAudioBackend>());
    auto& second = dynamic_cast<RecordingAudioBackend&>(audio.backend());
    EXPECT_FLOAT_EQ(second.getBackgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(second.getEffectsVolume(), 0.0f);
    // The engine outlives the test, and an effects level of 0 would mute the tests that follow.
    audio.restoreDefaults();
    EXPECT_FLOAT_EQ(audio.getMusicLevel(), 1.0f);
}
