#pragma once

#include "game/app/HostApplication.h"

#include <map>
#include <string>
#include <vector>

/// One call that reached the RecordingHost: the host method's name and its arguments as text.
struct HostCall {
    std::string name;
    std::vector<std::string> arguments;

    bool operator==(const HostCall&) const = default;
};

/// A host for tests and headless runs: shows nothing and records every call in order. It also
/// keeps the notifications that would be pending: each show adds one, each cancel removes every
/// one of that id, so a game that forgets to cancel ends up with two of an id.
class RecordingHost : public HostApplication {
public:
    /// Every call so far, oldest first; tests read and clear it freely.
    std::vector<HostCall> calls;

    /// How many calls of the host method `name` were recorded.
    size_t count(const std::string& name) const;
    /// The recorded calls of `name`, oldest first.
    std::vector<HostCall> callsOf(const std::string& name) const;
    /// Pending notification texts by id, in the order they were shown.
    const std::map<int, std::vector<std::string>>& getPendingNotifications() const { return m_pending; }

    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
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
    void record(std::string name, std::vector<std::string> arguments = {});

    std::map<int, std::vector<std::string>> m_pending;
};
