#pragma once

#include <string>

/// The host application around the game: the phone's activity, the desktop's window host or a
/// recording host in tests. One is chosen at start with NativeLauncher::setHost; the game
/// reaches it only through NativeLauncher and LocalNotification. Every call is fire-and-forget
/// and made on the main thread. The names are the host's own method names.
class HostApplication {
public:
    virtual ~HostApplication() = default;

    /// Schedules a notification `delaySeconds` from now under `id`.
    virtual void showLocalNotification(const std::string& text, int delaySeconds, int id) = 0;
    virtual void cancelLocalNotification(int id) = 0;
    /// Starts the player's registration; the host calls NativeCallbacks::firstRegistration.
    virtual void registration() = 0;
    virtual void showAdView() = 0;
    virtual void hideAdView() = 0;
    virtual void showGameFeat() = 0;
    virtual void hideGameFeat() = 0;
    virtual void showAidAd() = 0;
    /// Asks for a review; when the player did review, the host calls NativeCallbacks::setReviewComp.
    virtual void reviewAlert() = 0;
    /// Offers to share the two record values.
    virtual void tweetDialog(int first, int second) = 0;
    virtual void showShop() = 0;
    /// Asks the player whether to quit.
    virtual void showFinish() = 0;
};
