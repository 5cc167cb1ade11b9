#pragma once

#include "game/app/HostApplication.h"
#include "host/desktop/NotificationStore.h"

#include <functional>
#include <string>

class DesktopDialogs;

/// The host application on the desktop. There are no advertisements (each ad call writes one
/// log line); the review prompt, the quit question, the share note and the shop note are
/// questions in the game window, in the player's language (HostTexts); sharing copies a text with both
/// numbers to the clipboard; registration asks for the player's name (unless one was given) and calls the
/// game back with it; local notifications are kept in a file in the data folder.
class DesktopHost : public HostApplication {
public:
    static constexpr const char* NOTIFICATION_FILE = "notifications.json";

    /// `dialogs` must outlive the host. `notificationFile` is the file of the local
    /// notifications; `presetName`, when not empty, is used instead of asking; `quit` ends the
    /// program after the player agreed to quit.
    DesktopHost(DesktopDialogs& dialogs, const std::string& notificationFile, std::string presetName,
                std::function<void()> quit);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The login name of the user running the game; "Player" when the system does not know it.
    static std::string systemUserName();
    /// The text that tweetDialog copies, in the player's language.
    static std::string shareText(int highScore, int bestKills);

    const NotificationStore& getNotifications() const { return m_notifications; }
    /// Asks the quit question, unless it is asked already; `quit` runs when the player agrees.
    void askToQuit();

    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
    /// Collects the name once the first frame is on screen, so the title shows behind the question.
    void registration() override;
    void showAdView() override;
    void hideAdView() override;
    void showGameFeat() override;
    void hideGameFeat() override;
    void showAidAd() override;
    void reviewAlert() override;
    void tweetDialog(int first, int second) override;
    void showShop() override;
    void showFinish() override;

private:
    void completeRegistration();

    DesktopDialogs& m_dialogs;
    NotificationStore m_notifications;
    std::string m_presetName;
    std::function<void()> m_quit;
    /// The frame hook that will run the registration, or 0.
    int m_registrationHook = 0;
    int m_registrationFrames = 0;
    bool m_askingToQuit = false;
};
