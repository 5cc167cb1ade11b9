// The game in a web page: the browser's services and canvas, the desktop host's behaviour with
// the browser's dialogs, and a few functions the page (and its tests) call.

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/InputDevice.h"
#include "engine/input/VirtualSticks.h"
#include "engine/label/SystemLabel.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/web/ResourcePacks.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebServices.h"
#include "engine/text/Language.h"
#include "engine/text/Translations.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeLauncher.h"
#include "game/online/RankingServer.h"
#include "game/store/GameTexts.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopControls.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/StateDump.h"
#include "host/web/BrowserDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* LOG_TAG = "zerb";
/// Where the page's data package puts the game's files, and where the host keeps its own.
constexpr const char* RESOURCE_ROOT = "/Resources";
constexpr const char* DATA_FOLDER = "/data";
/// The option the page adds for its tests: frames run only when the page asks.
constexpr const char* MANUAL_FRAMES = "--manual-frames";
/// Where the page keeps the packs of the game's files that not every player needs (make_packs.py).
constexpr const char* PACK_FOLDER = "packs/";
/// The whole system font and the fallback fonts for letters of other scripts.
constexpr const char* FONTS_PACK = "fonts";

// A phone's or a tablet's browser points with a finger; a desktop's with a mouse.
EM_JS(int, pointsWithAFinger, (), { return window.matchMedia('(pointer: coarse)').matches ? 1 : 0; });
/// The browser's preferred language ("en-US"; malloc'ed UTF-8, freed by the caller).
EM_JS(char*, browserLanguageText, (), {
    var language = (typeof navigator != "undefined" && navigator.language) ? navigator.language : "";
    var size = lengthBytesUTF8(language) + 1;
    var text = _malloc(size);
    stringToUTF8(language, text, size);
    return text;
});

EM_JS(void, tellPageTheGameStarted, (), {
    if (Module['zerbStarted'])
        Module['zerbStarted']();
});

/// The page says that some letters (of other players' names) cannot be shown.
EM_JS(void, tellPageLettersAreMissing, (), {
    if (Module['zerbNotice'])
        Module['zerbNotice']('letters');
});

EM_JS(void, tellPageTheGameEnded, (), {
    if (Module['zerbEnded'])
        Module['zerbEnded']();
});

/// Everything the page's game needs for as long as the page lives.
struct WebSession {
    BrowserDialogs dialogs;
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<engine::WebPlatform> platform;
    AppDelegate app;
};

WebSession* session = nullptr;

std::string packUrl(const std::string& name) {
    return PACK_FOLDER + name + ".pack";
}

/// The packs this player needs besides the page's own data: the pictures of the density the game
/// will choose for this canvas, and those of the language at that density.
std::vector<std::string> packsForScreenAndLanguage(const std::string& language) {
    engine::Director::instance().setDesignResolutionSize(
        AppDelegate::DESIGN_WIDTH, AppDelegate::DESIGN_HEIGHT, engine::ResolutionPolicy::NoBorder);
    std::string density = std::to_string(engine::FileUtils::instance().getPictureDensity()) + "x";
    return {packUrl(density), packUrl(language + "-" + density)};
}

/// The page's first system font holds the letters of the game's own texts and the common ones of
/// names; the first text with a letter beyond them (a name in another script) fetches the whole
/// fonts, once, and the labels are drawn again with them.
void fetchFontsForMissingLetters() {
    static bool requested = false;
    engine::SystemLabel::setMissingLetterHandler([] {
        if (requested) {
            return;
        }
        requested = true;
        engine::log::info(LOG_TAG, "a text has letters beyond the first font; fetching the whole fonts");
        engine::ResourcePacks::load({packUrl(FONTS_PACK)}, RESOURCE_ROOT,
                                    [](bool loaded, const std::string&) {
                                        if (loaded) {
                                            engine::SystemLabel::fontFilesChanged();
                                        } else {
                                            tellPageLettersAreMissing();
                                        }
                                    });
    });
}

/// Launches the game once its files are in.
void startGame() {
    if (!session->platform->run(session->app)) {
        engine::log::error(LOG_TAG, "the game did not start");
        return;
    }
    tellPageTheGameStarted();
}

/// The browser's preferred language ("en-US"), or "" when it tells none.
std::string browserLanguage() {
    char* text = browserLanguageText();
    std::string language = text != nullptr ? text : "";
    std::free(text);
    return language;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto manual = std::find(arguments.begin(), arguments.end(), MANUAL_FRAMES);
    engine::WebPlatformOptions platformOptions;
    platformOptions.manualFrames = manual != arguments.end();
    if (manual != arguments.end()) {
        arguments.erase(manual);
    }
    std::string error;
    std::optional<CommandLine> options = CommandLine::parse(arguments, error);
    if (!options) {
        engine::log::error(LOG_TAG, "the page passed a wrong option: %s", error.c_str());
        return 1;
    }

    engine::installWebServices();
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setResourceRoot(RESOURCE_ROOT);
    files.setWritablePath(DATA_FOLDER);
    if (options->seed) {
        engine::Random::seed(*options->seed);
    }
    if (!options->server.empty()) {
        RankingServer::setBaseUrl(options->server);
    }
    // The page's --lang, else the browser's language.
    std::string language =
        engine::Language::choose(GameTexts::LANGUAGES, options->language, browserLanguage());
    engine::Translations::instance().use(language);
    engine::log::info(LOG_TAG, "language %s", language.c_str());
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::WebAudioBackend>());
    engine::VirtualSticks::instance().setBindings(DesktopControls::stickBindings());
    // Until the player touches something, a desktop browser's player has the keyboard and the
    // mouse in hand, a phone's their fingers.
    engine::LastInputDevice::setExpected(options->device.value_or(
        pointsWithAFinger() ? engine::InputDevice::Touch : engine::InputDevice::Keyboard));

    session = new WebSession();
    session->platform = std::make_unique<engine::WebPlatform>(platformOptions);
    // A page cannot close its tab: quitting stops the game and the page says so.
    session->host = std::make_unique<DesktopHost>(
        session->dialogs, std::string(DATA_FOLDER) + "/" + DesktopHost::NOTIFICATION_FILE, options->name, [] {
            emscripten_cancel_main_loop();
            tellPageTheGameEnded();
        });
    NativeLauncher::setHost(session->host.get());
    if (!session->platform->open()) {
        return 1;
    }
    fetchFontsForMissingLetters();
    engine::ResourcePacks::load(packsForScreenAndLanguage(language), RESOURCE_ROOT,
                                [](bool loaded, const std::string&) {
                                    if (loaded) {
                                        startGame();
                                    } else {
                                        engine::WebPlatform::reportToPage("download");
                                    }
                                });
    // The page's frames go on once the packs are in; the session lives as long as the page.
    return 0;
}

extern "C" {

/// Runs that many frames at once (pages opened with --manual-frames); returns the frames run.
EMSCRIPTEN_KEEPALIVE int zerb_step(int frames) {
    return session ? session->platform->step(frames) : 0;
}

/// The frames run so far.
EMSCRIPTEN_KEEPALIVE double zerb_frame() {
    return static_cast<double>(engine::Director::instance().getTotalFrames());
}

/// The state as the desktop's --dump writes it: the scene's node tree, the battle and the saved
/// state, as JSON text. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zerb_state_json() {
    static std::string text;
    text = StateDump::build(engine::Director::instance().getTotalFrames())
               .dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    return text.c_str();
}
}
