/*
 * Carries one run of the game from its options to the exit code. prepareServices sets up the
 * engine's shared services, then runInWindow or runHeadless builds a platform, dialogs and a
 * DesktopHost around an AppDelegate, and endRun lets the services go. The two ways of running
 * differ in audio backend, dialogs and how scripted pad lines arrive. Much of the state lives in
 * singletons, so the order of the steps matters: folders are set before files are opened, and the
 * host is registered before the game starts.
 */
#include "host/desktop/GameSession.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/InputDevice.h"
#include "engine/input/VirtualSticks.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlServices.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Language.h"
#include "engine/text/Translations.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeLauncher.h"
#include "game/online/DataManagerHome.h"
#include "game/online/RankingServer.h"
#include "game/store/GameTexts.h"
#include "host/desktop/DesktopControls.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HeadlessPad.h"
#include "host/desktop/InputScript.h"
#include "host/desktop/LoggingDialogs.h"
#include "host/desktop/ResourceFolder.h"
#include "host/desktop/SaveTrace.h"
#include "host/desktop/SdlDialogs.h"
#include "host/desktop/SdlScriptedPad.h"
#include "host/desktop/StateDump.h"
#include "host/desktop/WindowSettings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

constexpr const char* LOG_TAG = "zerb";
constexpr const char* WINDOW_TITLE = "Zerb";

/// Lets go of what the run left behind while every service still exists: the host, answers
/// still in flight, the HTTP worker and the saved state's file.
void endRun() {
    // The host was a local of the run that has just returned, so the pointer to it must not stay
    // behind.
    NativeLauncher::setHost(nullptr);
    DataManagerHome::deleteInstance();
    engine::HttpClient::instance().shutdown();
    // Closed last, so a write caused by the steps above would still find the store open.
    engine::KeyValueStore::instance().close();
}

} // namespace

GameSession::GameSession(CommandLine options) : m_options(std::move(options)) {}

int GameSession::run() {
    // The one failure in prepareServices comes before any service is installed, so there is
    // nothing for endRun to release.
    if (!prepareServices()) {
        return 1;
    }
    // Both ways of running come back here even when they fail, so endRun also follows a code of 1.
    int code = m_options.headless ? runHeadless() : runInWindow();
    endRun();
    return code;
}

bool GameSession::prepareServices() {
    // Without its resources the game would open on an empty screen: say so and stop instead.
    std::string error;
    std::string resources = ResourceFolder::find(ResourceFolder::forThisGame(m_options.resources), error);
    if (resources.empty()) {
        std::fprintf(stderr, "zerb: %s\n", error.c_str());
        return false;
    }
    engine::log::info(LOG_TAG, "resources from %s", resources.c_str());
    engine::installSdlServices();
    engine::installDesktopServices();
    engine::VirtualSticks::instance().setBindings(DesktopControls::stickBindings());
    // A desktop player starts with the keyboard and the mouse until they touch something else.
    engine::LastInputDevice::setExpected(m_options.device.value_or(engine::InputDevice::Keyboard));
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setResourceRoot(resources);
    // Has to come before getWritablePath is read below; otherwise the saved state would open in
    // the default folder despite --data-dir.
    if (!m_options.dataDir.empty()) {
        files.setWritablePath(m_options.dataDir);
    }
    engine::KeyValueStore::instance().open(
        (std::filesystem::path(files.getWritablePath()) / "save.db").string());
    // Tests whether a seed was given, not its value, so --seed 0 counts.
    if (m_options.seed) {
        engine::Random::seed(*m_options.seed);
    }
    if (!m_options.server.empty()) {
        RankingServer::setBaseUrl(m_options.server);
    }
    // Settled before either run builds its host, so the dialogs and the first screen look up their
    // texts in the chosen language.
    std::string language =
        engine::Language::choose(GameTexts::LANGUAGES, m_options.language, engine::Language::systemLocale());
    engine::Translations::instance().use(language);
    engine::log::info(LOG_TAG, "language %s", language.c_str());
    return true;
}

// Call only after prepareServices, which may move the writable folder. With a folder of "data" the
// result is "data/notifications.json".
std::string GameSession::notificationFile() const {
    return (std::filesystem::path(engine::FileUtils::instance().getWritablePath()) /
            DesktopHost::NOTIFICATION_FILE)
        .string();
}

int GameSession::runInWindow() {
    if (!m_options.screenshots.empty()) {
        engine::log::warn(LOG_TAG, "--screenshot works with --headless only; ignored");
    }
    // Without --input the script stays empty, so the code below needs no special case for it.
    InputScript script = m_options.inputFile.empty() ? InputScript() : InputScript::load(m_options.inputFile);
    if (size_t others = script.countOtherThanPad(); others > 0) {
        engine::log::warn(LOG_TAG,
                          "in a window, --input plays its pad lines only; %zu touch, key, mouse and app "
                          "lines are skipped",
                          others);
    }
    engine::SdlPlatformOptions platformOptions;
    platformOptions.title = WINDOW_TITLE;
    platformOptions.forceSoftwareRenderer = m_options.software;
    // The window comes back as the player left it; a size given on the command line wins.
    platformOptions.windowWidth = m_options.width;
    platformOptions.windowHeight = m_options.height;
    WindowSettings::applyTo(platformOptions);
    // The saved placement was applied over the command line's size, so a given size is put back.
    // With 1600x900 saved, no option opens 1600x900 and --size 800x600 opens 800x600.
    if (m_options.sizeGiven) {
        platformOptions.windowWidth = m_options.width;
        platformOptions.windowHeight = m_options.height;
    }
    // --fullscreen can only add to the saved choice. A window left in fullscreen starts that way
    // again, with --size or without.
    platformOptions.startFullscreen = platformOptions.startFullscreen || m_options.fullscreen;
    engine::SdlPlatform platform(platformOptions);
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::SdlMixerAudioBackend>());

    // Passed as getters because the window and renderer do not exist until platform.open() below.
    SdlDialogs dialogs([&platform] { return platform.getWindow(); },
                       [&platform] { return platform.getRenderer(); });
    // Runs once the player has agreed to quit. The dump is written before the quit request, while
    // the game is still there to describe. The lambda refers to the platform, which is declared
    // earlier and so outlives the host.
    DesktopHost host(dialogs, notificationFile(), m_options.name, [&] {
        if (!m_options.dumpFile.empty()) {
            StateDump::write(m_options.dumpFile, engine::Director::instance().getTotalFrames());
        }
        platform.requestQuit();
    });
    // Closing the window asks the same question as the game's own quit request.
    platform.setCloseRequestHandler([&host] {
        // The player's answer may come later, so the handler returns at once with false; the
        // actual end comes from the host's quit callback.
        host.askToQuit();
        return false;
    });
    NativeLauncher::setHost(&host);
    // The window exists before launch, so the first dialogs have a parent.
    if (!platform.open()) {
        return 1;
    }
    // The script's pad is one of SDL's virtual joysticks, so its input takes a real pad's way.
    SdlScriptedPad pad;
    // The handler keeps references to script and pad, so both must live until platform.run
    // returns.
    platform.setFrameStartHandler([&script, &pad](uint64_t frame) { script.deliverPadLinesDue(frame, pad); });
    AppDelegate app;
    int code = platform.run(app);
    // Read while the platform still exists. A failed open() returns earlier and leaves the saved
    // settings as they were.
    WindowSettings::save(platform.getWindowPlacement());
    return code;
}

int GameSession::runHeadless() {
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    LoggingDialogs dialogs;
    // The host's quit callback only sets this flag; the frame loop looks at it before each frame.
    bool quitRequested = false;
    DesktopHost host(dialogs, notificationFile(), m_options.name, [&quitRequested] { quitRequested = true; });
    NativeLauncher::setHost(&host);

    engine::HeadlessRunner runner(
        {static_cast<float>(m_options.width), static_cast<float>(m_options.height)});
    // Requested before the launch, so that shots of the earliest frames are not missed.
    for (const CommandLine::Screenshot& shot : m_options.screenshots) {
        runner.requestScreenshot(shot.frame, shot.file);
    }
    InputScript script = m_options.inputFile.empty() ? InputScript() : InputScript::load(m_options.inputFile);
    HeadlessPad pad(runner.getGamepad());
    std::optional<SaveTrace> trace;
    // Entry 0 is the state before the game launches. Later entries carry the number of frames
    // done, so the state after the loop's frame 0 is recorded as 1.
    if (!m_options.saveTraceFile.empty()) {
        trace.emplace(m_options.saveTraceFile);
        trace->recordIfChanged(0);
    }
    AppDelegate app;
    if (!runner.launch(app)) {
        engine::log::error(LOG_TAG, "the game did not start");
        return 1;
    }
    // The script counts frames itself: the runner's count stands still while in the background.
    for (uint64_t frame = 0; frame < static_cast<uint64_t>(m_options.frames) && !quitRequested; ++frame) {
        // Delivered before the step, so input marked for frame 30 already acts in that frame.
        script.deliverDue(frame, runner, pad);
        runner.step(1);
        if (trace) {
            trace->recordIfChanged(frame + 1);
        }
    }
    // Uses the runner's own count, which falls behind the loop's when the script sends the game to
    // the background. A dump that could not be written makes the exit code 1, so a calling script
    // notices.
    if (!m_options.dumpFile.empty() && !StateDump::write(m_options.dumpFile, runner.getFrame())) {
        return 1;
    }
    return 0;
}
