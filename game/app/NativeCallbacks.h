#pragma once

#include <string>

/// The three functions the host application calls back, on the main thread.
class NativeCallbacks {
public:
    /// The name the host collected for the registration (UTF-8): registers the player at the
    /// ranking server.
    static void firstRegistration(const std::string& name);
    /// The player has reviewed the game.
    static void setReviewComp();
    /// Reward coins from the host: added to the balance, then the home screen is told.
    static void addRewardResult(int amount);
};
