/*
 * Prepares a headless game for the title and application tests, with recorders in place of the
 * platform and the sound. SetUp installs the recorders but starts nothing, so a test can still
 * change saved values or the host before it calls launch.
 */
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeLauncher.h"
#include "game/store/FreshSaveState.h"
#include "host/recording/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>

/// A headless engine with fresh saved state, the game's resources, a recording host and a
/// recording audio backend; `launch` starts the application object as the platform would.
class TitleTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move, because the audio engine owns the backend afterwards. The pointer
        // stays valid only while that backend is installed.
        audio = backend.get();
        engine::AudioEngine::instance().setBackend(std::move(backend));
        NativeLauncher::setHost(&host);
    }
    // The host is a member and ends with the fixture, so the launcher has to let go of it first.
    void TearDown() override { NativeLauncher::setHost(nullptr); }

    // Returns void because ASSERT_TRUE can be used only in such functions.
    void launch() { ASSERT_TRUE(runner.launch(app)); }
    // Both phases are sent without a frame between them. The default point is the middle of the
    // window.
    void tap(engine::Vec2 point = {568, 426}, int finger = 0) {
        runner.touch(engine::TouchPhase::Began, finger, point);
        runner.touch(engine::TouchPhase::Ended, finger, point);
    }
    size_t startSounds() const {
        size_t count = 0;
        for (const std::string& file : audio->playedEffects()) {
            count += file == "sound/start.mp3" ? 1 : 0;
        }
        return count;
    }

    FreshSaveState saveState;
    RecordingHost host;
    engine::RecordingAudioBackend* audio = nullptr;
    engine::HeadlessRunner runner;
    AppDelegate app;
};
