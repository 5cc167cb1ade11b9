/*
 * Forwards the game's requests to a single host pointer, shared by the whole program. Each request
 * asks hostFor for the host, which logs the call's name when there is none, and then calls the
 * host only if one was returned. Nothing comes back from these calls; answers arrive later through
 * NativeCallbacks.
 */
#include "game/app/NativeLauncher.h"

#include "engine/base/Log.h"
#include "game/app/HostApplication.h"

namespace {

// Not owned, and null until setHost is called.
HostApplication* currentHost = nullptr;

/// The host, or nullptr with a log line naming the call that goes nowhere.
HostApplication* hostFor(const char* call) {
    // The name given is the host's own method name, so the log may differ from the launcher's:
    // showBanner is logged as showAdView.
    if (currentHost == nullptr) {
        engine::log::debug("host", "no host application: %s does nothing", call);
    }
    return currentHost;
}

} // namespace

// Only swaps the pointer: the previous host is neither told nor deleted.
void NativeLauncher::setHost(HostApplication* host) {
    currentHost = host;
}

// Unlike hostFor, this logs nothing; a caller that gets nullptr reports it itself, as
// LocalNotification does.
HostApplication* NativeLauncher::getHost() {
    return currentHost;
}

void NativeLauncher::firstRegistration() {
    if (HostApplication* host = hostFor("registration")) {
        host->registration();
    }
}

void NativeLauncher::showBanner() {
    if (HostApplication* host = hostFor("showAdView")) {
        host->showAdView();
    }
}

void NativeLauncher::hideBanner() {
    if (HostApplication* host = hostFor("hideAdView")) {
        host->hideAdView();
    }
}

void NativeLauncher::showGameFeat() {
    if (HostApplication* host = hostFor("showGameFeat")) {
        host->showGameFeat();
    }
}

void NativeLauncher::hideGameFeat() {
    if (HostApplication* host = hostFor("hideGameFeat")) {
        host->hideGameFeat();
    }
}

void NativeLauncher::showAidAd() {
    if (HostApplication* host = hostFor("showAidAd")) {
        host->showAidAd();
    }
}

void NativeLauncher::reviewAlert() {
    if (HostApplication* host = hostFor("reviewAlert")) {
        host->reviewAlert();
    }
}

void NativeLauncher::tweetDialog(int first, int second) {
    if (HostApplication* host = hostFor("tweetDialog")) {
        host->tweetDialog(first, second);
    }
}

void NativeLauncher::showShop() {
    if (HostApplication* host = hostFor("showShop")) {
        host->showShop();
    }
}

void NativeLauncher::showFinish() {
    if (HostApplication* host = hostFor("showFinish")) {
        host->showFinish();
    }
}
