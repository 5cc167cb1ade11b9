#pragma once

class HostApplication;

/// The game's calls into the host application. Without a host every call does nothing (the
/// game still works).
class NativeLauncher {
public:
    /// Chooses the host for the rest of the run; not owned, it must outlive the game's use of it.
    /// nullptr removes it.
    static void setHost(HostApplication* host);
    static HostApplication* getHost();

    /// Asks the host to start the player's registration.
    static void firstRegistration();
    static void showBanner();
    static void hideBanner();
    static void showGameFeat();
    static void hideGameFeat();
    static void showAidAd();
    static void reviewAlert();
    static void tweetDialog(int first, int second);
    static void showShop();
    /// Asks the host whether to quit.
    static void showFinish();
};
