/*
 * Answers the game's requests to its host with dialogs, log lines and the notification store.
 * Answers that matter to the game go back through NativeCallbacks, while an agreed quit goes to
 * the m_quit callback. Registration waits in a director frame hook before it asks.
 * m_registrationHook and m_askingToQuit keep a repeated request from opening a second question
 * while the first is pending.
 */
#include "host/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/text/Translations.h"
#include "game/app/NativeCallbacks.h"
#include "game/store/Utility.h"
#include "host/desktop/DesktopDialogs.h"
#include "host/desktop/HostTexts.h"

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char* LOG_TAG = "host";

// Wall-clock time, because a steady clock's values mean nothing to a later run that reads them
// from the file.
int64_t secondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

DesktopHost::DesktopHost(DesktopDialogs& dialogs, const std::string& notificationFile, std::string presetName,
                         std::function<void()> quit)
    : m_dialogs(dialogs), m_notifications(notificationFile), m_presetName(std::move(presetName)),
      m_quit(std::move(quit)) {}

// The hook captures this, so one still waiting must go before the host does.
DesktopHost::~DesktopHost() {
    if (m_registrationHook != 0) {
        engine::Director::instance().removeFrameHook(m_registrationHook);
    }
}

// Tries the password database, then USER, skipping empty names. The result is never empty, which
// completeRegistration relies on for its last fallback.
std::string DesktopHost::systemUserName() {
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_name != nullptr && *entry->pw_name) {
        return entry->pw_name;
    }
    if (const char* user = std::getenv("USER"); user != nullptr && *user) {
        return user;
    }
    return "Player";
}

std::string DesktopHost::shareText(int highScore, int bestKills) {
    return engine::trFormat(HostTexts::SHARE_TEXT, Utility::putComma(highScore),
                            Utility::putComma(bestKills));
}

// The delay counts from the moment of this call, so the store is given the current time along with
// it.
void DesktopHost::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    m_notifications.show(id, text, delaySeconds, secondsSinceEpoch());
    engine::log::info(LOG_TAG, "notification %d kept for %d s from now: %s", id, delaySeconds, text.c_str());
}

void DesktopHost::cancelLocalNotification(int id) {
    m_notifications.cancel(id);
}

void DesktopHost::registration() {
    if (m_registrationHook != 0) {
        return; // Already asked; one answer is enough.
    }
    // The hook first runs in the frame being prepared; on its second run that frame is on
    // screen, so the title shows behind the question. (The director runs copies of its hooks,
    // so the count lives here.)
    m_registrationFrames = 0;
    m_registrationHook = engine::Director::instance().addFrameHook([this] {
        // The first run counts to 1 and returns; the second reaches 2 and goes on.
        if (++m_registrationFrames < 2) {
            return;
        }
        // The hook is removed and its id cleared before the question, so it cannot ask twice, and
        // a later registration() is free to start again.
        engine::Director::instance().removeFrameHook(m_registrationHook);
        m_registrationHook = 0;
        completeRegistration();
    });
}

// The preset name wins and skips the dialog; otherwise the player is asked, with the login name as
// the proposal.
void DesktopHost::completeRegistration() {
    std::string name = m_presetName;
    if (name.empty()) {
        name = m_dialogs.askForName(systemUserName());
    }
    // An empty answer from the dialog falls back to the login name, so the game gets a name in
    // every case.
    if (name.empty()) {
        name = systemUserName();
    }
    engine::log::info(LOG_TAG, "registering the player as \"%s\"", name.c_str());
    NativeCallbacks::firstRegistration(name);
}

void DesktopHost::showAdView() {
    engine::log::info(LOG_TAG, "showAdView: no advertisements on the desktop");
}
void DesktopHost::hideAdView() {
    engine::log::info(LOG_TAG, "hideAdView: no advertisements on the desktop");
}
void DesktopHost::showGameFeat() {
    engine::log::info(LOG_TAG, "showGameFeat: no advertisements on the desktop");
}
void DesktopHost::hideGameFeat() {
    engine::log::info(LOG_TAG, "hideGameFeat: no advertisements on the desktop");
}
void DesktopHost::showAidAd() {
    engine::log::info(LOG_TAG, "showAidAd: no advertisements on the desktop");
}

// Only a yes is passed on to the game; with the other answer nothing changes here.
void DesktopHost::reviewAlert() {
    m_dialogs.askYesNo(engine::tr(HostTexts::REVIEW_QUESTION), engine::tr(HostTexts::REVIEW_DONE),
                       engine::tr(HostTexts::REVIEW_LATER), [](bool reviewed) {
                           if (reviewed) {
                               NativeCallbacks::setReviewComp();
                           }
                       });
}

// The note includes the text in both cases, so the player can still read it when the clipboard
// fails.
void DesktopHost::tweetDialog(int first, int second) {
    std::string text = shareText(first, second);
    if (m_dialogs.copyToClipboard(text)) {
        m_dialogs.tell(engine::trFormat(HostTexts::COPIED_TO_CLIPBOARD, text));
    } else {
        m_dialogs.tell(engine::trFormat(HostTexts::NO_CLIPBOARD, text));
    }
}

void DesktopHost::showShop() {
    m_dialogs.tell(engine::tr(HostTexts::SHOP_NOTE));
}

void DesktopHost::showFinish() {
    askToQuit();
}

void DesktopHost::askToQuit() {
    if (m_askingToQuit) {
        return; // The question is on screen already; one answer is enough.
    }
    // Set before asking, because the dialogs may answer at once. Set afterwards, it would
    // overwrite the reset in the callback and block every later quit question.
    m_askingToQuit = true;
    m_dialogs.askYesNo(engine::tr(HostTexts::QUIT_QUESTION), engine::tr(HostTexts::YES),
                       engine::tr(HostTexts::NO), [this](bool quit) {
                           // Reset on either answer, so a player who said no can be asked again.
                           // The answer may come later, and the host has to be alive then.
                           m_askingToQuit = false;
                           if (quit && m_quit) {
                               m_quit();
                           }
                       });
}
